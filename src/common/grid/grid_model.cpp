#include "common/grid/grid_model.h"

#include "common/db.h"
#include "common/numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace {
void fit(QStringList& row, int cols)
{
    while (row.size() < cols)
        row.append(QString());
    if (row.size() > cols)
        row.resize(cols);
}

Qt::Alignment alignmentFor(int code)
{
    Qt::Alignment h = Qt::AlignLeft;
    if (code >= 3 && code <= 5)
        h = Qt::AlignHCenter;
    else if (code >= 6 && code <= 8)
        h = Qt::AlignRight;
    return h | Qt::AlignVCenter;
}
} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    cells_.emplace_back();
}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    beginResetModel();
    cells_.resize(size_t(rows));
    for (auto& r : cells_)
        fit(r, cols_);
    endResetModel();
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    beginResetModel();
    cols_ = cols;
    for (auto& r : cells_)
        fit(r, cols_);
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

QString GridModel::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return QString();
    return cells_[size_t(row)].at(col);
}

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return;
    cells_[size_t(row)][col] = text;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

QStringList GridModel::rowTexts(int row) const
{
    if (row < 0 || row >= Rows())
        return {};
    return cells_[size_t(row)];
}

void GridModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    cols_ = int(headers.size());
    cells_.assign(1, headers);
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

void GridModel::setDataRows(std::vector<QStringList> rows)
{
    beginResetModel();
    cells_.resize(1);
    cells_.reserve(rows.size() + 1);
    for (auto& r : rows) {
        fit(r, cols_);
        cells_.push_back(std::move(r));
    }
    endResetModel();
}

void GridModel::fillFromQuery(Db& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db.exec(sql, binds);
    const QSqlRecord rec = q.record();
    QStringList headers;
    for (int i = 0; i < rec.count(); ++i)
        headers << rec.fieldName(i);
    const auto types = columnTypes(q);
    std::vector<QStringList> rows;
    while (q.next())
        rows.push_back(currentTextRow(q, types));
    beginResetModel();
    cols_ = int(headers.size());
    alignments_.assign(size_t(cols_), 9);
    cells_.clear();
    cells_.reserve(rows.size() + 1);
    cells_.push_back(headers);
    for (auto& r : rows)
        cells_.push_back(std::move(r));
    endResetModel();
}

int GridModel::ColAlignment(int col) const
{
    return col >= 0 && col < cols_ ? alignments_[size_t(col)] : 9;
}

void GridModel::setColAlignment(int col, int code)
{
    if (col < 0 || col >= cols_)
        return;
    alignments_[size_t(col)] = code;
    if (Rows() > 1)
        emit dataChanged(index(0, col), index(Rows() - 2, col), {Qt::TextAlignmentRole});
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cells_[size_t(index.row() + 1)].at(index.column());
    if (role == Qt::TextAlignmentRole) {
        const int code = alignments_[size_t(index.column())];
        if (code == 9) {
            // General: numbers to the right, text to the left, as the old grids showed them.
            const QString& t = cells_[size_t(index.row() + 1)].at(index.column());
            return QVariant::fromValue(readsAsNumber(t) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                        : (Qt::AlignLeft | Qt::AlignVCenter));
        }
        return QVariant::fromValue(alignmentFor(code));
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < cols_)
        return cells_[0].at(section);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}
