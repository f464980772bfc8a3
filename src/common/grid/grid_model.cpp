/*
 * Stores every grid cell as UTF-16 text packed into shared blocks, with a table of cell end
 * offsets per row, and serves it to views as a Qt table model whose rows are grid rows 1 onward.
 * Writing a row goes through setRowCells, which asks placeRow for fresh room at the tail of the
 * last block and then records the cell ends. The old text stays behind as waste, and
 * compactIfWasteful reclaims it by rewriting every row. Whole-grid replacements run inside one
 * model reset, through Batch or the setters, so views never see a half-filled grid. A change of
 * column count goes through refit, which copies every row out and back in at the new width.
 */
#include "common/grid/grid_model.h"

#include "common/db.h"
#include "common/numbers.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace {
// Maps an alignment code to Qt flags, always centred vertically: 3 to 5 centre, 6 to 8 right,
// anything else left. So 4 gives AlignHCenter and 1 or 0 give AlignLeft; data() handles code 9
// apart and never passes it here.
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

namespace {
// Blocks start small (most grids hold a few rows) and grow to a megabyte each.
constexpr quint32 kFirstBlockChars = 256;
constexpr quint32 kLargestBlockChars = 1u << 19;
} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The header row exists from the start, so Rows() is at least 1 and rowCount() at least 0.
    rows_.emplace_back();
}

void GridModel::clearStorage()
{
    // cols_ and alignments_ are kept; callers that change the width set cols_ themselves
    // afterwards.
    rows_.clear();
    endChunks_.clear();
    endRows_ = 0;
    blocks_.clear();
    blockUsed_.clear();
    blockSize_.clear();
    liveChars_ = 0;
    usedChars_ = 0;
}

// A row's length is the end of its last cell; with no columns there is no ends table to read.
quint32 GridModel::rowLength(size_t row) const { return cols_ > 0 ? endsOf(row)[cols_ - 1] : 0; }

void GridModel::resizeEnds(size_t rows)
{
    if (cols_ == 0) {
        endRows_ = rows;
        return;
    }
    // Rounds up to whole chunks: 1000 rows at 512 per chunk need 2 chunks, and row 700 sits in
    // chunk 1 at slot 188.
    const size_t chunks = (rows + kChunkRows - 1) / kChunkRows;
    while (endChunks_.size() < chunks)
        endChunks_.push_back(std::unique_ptr<quint32[]>(new quint32[kChunkRows * size_t(cols_)]));
    endChunks_.resize(chunks);
    // Only rows beyond the old endRows_ are zeroed, which is why setRows lowers endRows_ first:
    // rows that come back later start empty rather than with stale ends.
    for (size_t r = endRows_; r < rows; ++r)
        std::fill_n(endsOf(r), cols_, 0u);
    endRows_ = rows;
}

char16_t* GridModel::placeRow(size_t row, quint32 length)
{
    // The old length is read from the ends table, so this must run before setRowCells overwrites
    // the row's ends.
    liveChars_ -= rowLength(row);
    liveChars_ += length;
    // An empty row takes no block space; cellView never dereferences its place because each of its
    // cells has equal start and end.
    if (length == 0) {
        rows_[row] = RowPlace{};
        return nullptr;
    }
    // A row never spans blocks: a tail too small is left unused and a new block started. Sizes
    // double from 256 up to the cap; after a 1024 block, a 3000-character row gets max(2048, 3000)
    // = 3000.
    if (blocks_.empty() || blockSize_.back() - blockUsed_.back() < length) {
        const quint32 grown = blockSize_.empty() ? kFirstBlockChars : std::min(kLargestBlockChars, blockSize_.back() * 2);
        const quint32 size = std::max(grown, length);
        blocks_.push_back(std::unique_ptr<char16_t[]>(new char16_t[size]));
        blockSize_.push_back(size);
        blockUsed_.push_back(0);
    }
    const quint32 block = quint32(blocks_.size() - 1);
    const quint32 offset = blockUsed_.back();
    blockUsed_.back() += length;
    // usedChars_ counts every character placed since the last clear, superseded text included;
    // liveChars_ only the current text.
    usedChars_ += length;
    rows_[row] = RowPlace{block, offset};
    return blocks_.back().get() + offset;
}

void GridModel::compactIfWasteful()
{
    // Compacts only when waste is at least 4096 characters and at least the live text: 5000 waste
    // over 3000 live rewrites, 5000 over 6000 does not.
    const size_t waste = usedChars_ - liveChars_;
    if (waste < 4096 || waste < liveChars_)
        return;
    // Rows are copied out as strings before clearStorage frees the blocks; afterwards usedChars_
    // equals liveChars_.
    std::vector<QStringList> rows;
    rows.reserve(rows_.size());
    for (int r = 0; r < Rows(); ++r)
        rows.push_back(rowTexts(r));
    const int cols = cols_;
    clearStorage();
    cols_ = cols;
    rows_.resize(rows.size());
    resizeEnds(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        setRowCells(r, rows[r]);
}

void GridModel::setRowCells(size_t row, const QStringList& cells)
{
    // Extra cells are dropped and missing ones stay empty: with 3 columns, {"ab","","cde"} gives
    // ends {2,2,5}, and {"x"} gives {1,1,1}.
    const int n = std::min(int(cells.size()), cols_);
    quint32 length = 0;
    for (int c = 0; c < n; ++c)
        length += quint32(cells.at(c).size());
    char16_t* text = placeRow(row, length);
    // With no columns the loop below does not run, so a null ends is never written through.
    quint32* ends = cols_ > 0 ? endsOf(row) : nullptr;
    quint32 at = 0;
    for (int c = 0; c < cols_; ++c) {
        if (c < n) {
            const QString& cell = cells.at(c);
            if (!cell.isEmpty())
                std::copy_n(reinterpret_cast<const char16_t*>(cell.constData()), cell.size(), text + at);
            at += quint32(cell.size());
        }
        ends[c] = at;
    }
}

void GridModel::appendRow(const QStringList& cells)
{
    rows_.emplace_back();
    resizeEnds(rows_.size());
    setRowCells(rows_.size() - 1, cells);
}

// Gives every row the new number of columns, keeping the cells that still fit.
void GridModel::refit(int cols)
{
    if (cols == cols_)
        return;
    // Same copy-out as compaction; cells past the new width are dropped by setRowCells and new
    // columns come up empty.
    std::vector<QStringList> rows;
    rows.reserve(rows_.size());
    for (int r = 0; r < Rows(); ++r)
        rows.push_back(rowTexts(r));
    clearStorage();
    cols_ = cols;
    rows_.resize(rows.size());
    resizeEnds(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        setRowCells(r, rows[r]);
}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 1);
    beginResetModel();
    // Live counts of dropped rows are taken off while their ends are still readable; their text
    // becomes waste.
    for (size_t r = size_t(rows); r < rows_.size(); ++r)
        liveChars_ -= rowLength(r);
    rows_.resize(size_t(rows));
    if (size_t(rows) < endRows_)
        endRows_ = size_t(rows);
    resizeEnds(size_t(rows));
    compactIfWasteful();
    endResetModel();
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    beginResetModel();
    refit(cols);
    // New columns get general alignment, 9; removed columns lose their code.
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

QStringView GridModel::cellView(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return {};
    const quint32* ends = endsOf(size_t(row));
    // Ends {3,3,7} give column 0 characters 0..3, column 1 empty and column 2 characters 3..7 of
    // the row's text.
    const quint32 from = col == 0 ? 0 : ends[col - 1];
    const quint32 to = ends[col];
    if (to == from)
        return {};
    const RowPlace& place = rows_[size_t(row)];
    return QStringView(blocks_[place.block].get() + place.offset + from, qsizetype(to - from));
}

QString GridModel::TextMatrix(int row, int col) const { return cellView(row, col).toString(); }

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        return;
    // A row's cells lie together, so the whole row is written anew with one cell changed; the old
    // text becomes waste.
    QStringList cells = rowTexts(row);
    cells[col] = text;
    setRowCells(size_t(row), cells);
    compactIfWasteful();
    // Grid row 0 is the view's header; grid row r is view row r-1.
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
    clearStorage();
    cols_ = int(headers.size());
    appendRow(headers);
    alignments_.resize(size_t(cols_), 9);
    endResetModel();
}

void GridModel::setDataRows(std::vector<QStringList> rows)
{
    beginResetModel();
    // The captions are copied out before clearStorage, which keeps cols_, so each appended row is
    // cut or padded to the existing width.
    const QStringList headers = rowTexts(0);
    clearStorage();
    rows_.reserve(rows.size() + 1);
    appendRow(headers);
    for (const QStringList& r : rows)
        appendRow(r);
    endResetModel();
}

GridModel::Batch::Batch(GridModel& model, const QStringList& headers) : model_(model)
{
    model_.beginResetModel();
    model_.clearStorage();
    // Releases the capacity of the old row table, which may be large; reserve can then size it for
    // the new rows.
    model_.rows_.shrink_to_fit();
    model_.cols_ = int(headers.size());
    // assign, unlike resize elsewhere, puts every column back to general alignment.
    model_.alignments_.assign(size_t(model_.cols_), 9);
    model_.appendRow(headers);
}

GridModel::Batch::~Batch() { model_.endResetModel(); }

void GridModel::Batch::reserve(size_t rows)
{
    model_.rows_.reserve(rows + 1);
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
    // The reset begins only once the query and its column layout are read; the Batch destructor
    // ends it after the loop, whether it finishes or throws.
    Batch batch(*this, headers);
    while (q.next())
        batch.append(currentTextRow(q, types));
}

int GridModel::ColAlignment(int col) const
{
    // Out-of-range columns read as general, 9.
    return col >= 0 && col < cols_ ? alignments_[size_t(col)] : 9;
}

void GridModel::setColAlignment(int col, int code)
{
    if (col < 0 || col >= cols_)
        return;
    alignments_[size_t(col)] = code;
    // With only the header row there is no view row to report; otherwise view rows 0 to Rows()-2
    // are covered.
    if (Rows() > 1)
        emit dataChanged(index(0, col), index(Rows() - 2, col), {Qt::TextAlignmentRole});
}

// The header row is not a view row, hence Rows() - 1.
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
