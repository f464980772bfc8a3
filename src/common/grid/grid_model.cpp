#include "common/grid/grid_model.h"

#include "common/db.h"
#include "common/numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace {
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
    rowText_.emplace_back();
}

void GridModel::setRowCells(size_t row, const QStringList& cells)
{
    const int n = std::min(int(cells.size()), cols_);
    qsizetype length = 0;
    for (int c = 0; c < n; ++c)
        length += cells.at(c).size();
    QString text;
    if (length > 0) {
        text.reserve(length);
        for (int c = 0; c < n; ++c)
            text.append(cells.at(c));
    }
    quint32* ends = ends_.data() + row * size_t(cols_);
    quint32 at = 0;
    for (int c = 0; c < cols_; ++c) {
        if (c < n)
            at += quint32(cells.at(c).size());
        ends[c] = at;
    }
    rowText_[row] = std::move(text);
}

void GridModel::appendRow(const QStringList& cells)
{
    rowText_.emplace_back();
    ends_.resize(ends_.size() + size_t(cols_), 0);
    setRowCells(rowText_.size() - 1, cells);
}

// Gives every row the new number of columns, keeping the cells that still fit.
void GridModel::refit(int cols)
{
    if (cols == cols_)
        return;
    std::vector<QStringList> rows;
    rows.reserve(rowText_.size());
    for (int r = 0; r < Rows(); ++r)
        rows.push_back(rowTexts(r));
    cols_ = cols;
    ends_.assign(rowText_.size() * size_t(cols_), 0);
    for (size_t r = 0; r < rows.size(); ++r)
        setRowCells(r, rows[r]);
}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    beginResetModel();
    rowText_.resize(size_t(rows));
    ends_.resize(size_t(rows) * size_t(cols_), 0);
    endResetModel();
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    beginResetModel();
    refit(cols);
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

QStringView GridModel::cellView(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return {};
    const size_t base = size_t(row) * size_t(cols_);
    const quint32 from = col == 0 ? 0 : ends_[base + size_t(col) - 1];
    const quint32 to = ends_[base + size_t(col)];
    return QStringView(rowText_[size_t(row)]).mid(qsizetype(from), qsizetype(to - from));
}

QString GridModel::TextMatrix(int row, int col) const { return cellView(row, col).toString(); }

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return;
    const size_t base = size_t(row) * size_t(cols_);
    const quint32 from = col == 0 ? 0 : ends_[base + size_t(col) - 1];
    const quint32 to = ends_[base + size_t(col)];
    rowText_[size_t(row)].replace(qsizetype(from), qsizetype(to - from), text);
    const qint64 delta = qint64(text.size()) - qint64(to - from);
    for (int c = col; c < cols_; ++c)
        ends_[base + size_t(c)] = quint32(qint64(ends_[base + size_t(c)]) + delta);
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

QStringList GridModel::rowTexts(int row) const
{
    if (row < 0 || row >= Rows())
        return {};
    QStringList out;
    out.reserve(cols_);
    for (int c = 0; c < cols_; ++c)
        out << cellView(row, c).toString();
    return out;
}

void GridModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    cols_ = int(headers.size());
    rowText_.assign(1, QString());
    ends_.assign(size_t(cols_), 0);
    setRowCells(0, headers);
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

void GridModel::setDataRows(std::vector<QStringList> rows)
{
    beginResetModel();
    rowText_.resize(1);
    ends_.resize(size_t(cols_));
    rowText_.reserve(rows.size() + 1);
    ends_.reserve((rows.size() + 1) * size_t(cols_));
    for (const QStringList& r : rows)
        appendRow(r);
    endResetModel();
}

GridModel::Batch::Batch(GridModel& model, const QStringList& headers) : model_(model)
{
    model_.beginResetModel();
    model_.cols_ = int(headers.size());
    model_.alignments_.assign(size_t(model_.cols_), 9);
    model_.rowText_.assign(1, QString());
    model_.rowText_.shrink_to_fit();
    model_.ends_.assign(size_t(model_.cols_), 0);
    model_.ends_.shrink_to_fit();
    model_.setRowCells(0, headers);
}

GridModel::Batch::~Batch() { model_.endResetModel(); }

void GridModel::Batch::reserve(size_t rows)
{
    model_.rowText_.reserve(rows + 1);
    model_.ends_.reserve((rows + 1) * size_t(model_.cols_));
}

void GridModel::Batch::append(const QStringList& cells) { model_.appendRow(cells); }

void GridModel::fillFromQuery(Db& db, const QString& sql, const QVariantList& binds)
{
    // A statement that fails does so here, before the grid changes.
    QSqlQuery q = db.exec(sql, binds);
    const QSqlRecord rec = q.record();
    QStringList headers;
    for (int i = 0; i < rec.count(); ++i)
        headers << rec.fieldName(i);
    const auto types = columnTypes(q);
    Batch batch(*this, headers);
    while (q.next())
        batch.append(currentTextRow(q, types));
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
        return cellView(index.row() + 1, index.column()).toString();
    if (role == Qt::TextAlignmentRole) {
        const int code = alignments_[size_t(index.column())];
        if (code == 9) {
            // General: numbers to the right, text to the left, as the old grids showed them.
            const QString t = cellView(index.row() + 1, index.column()).toString();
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
        return cellView(0, section).toString();
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}
