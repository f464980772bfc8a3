#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

class Db;

// The text cells behind every grid. Grid row 0 is the header row; the view shows grid rows
// 1..Rows()-1 as its rows and row 0 as its column headers.
//
// A grid may hold a whole history (10^6 rows of twenty columns), so the cells are not kept as one
// string object each: a row's cells lie end to end in large shared text blocks, with the end of
// each cell beside it. A changed row is written anew at the end of the last block; the blocks are
// rewritten once the space left behind outgrows the live text.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int Rows() const { return int(rows_.size()); }
    int Cols() const { return cols_; }
    void setRows(int rows);
    void setCols(int cols);
    QString TextMatrix(int row, int col) const;
    // The same cell without a copy; valid until the row changes.
    QStringView cellView(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QStringList rowTexts(int row) const;

    // Empties the grid to a header row of the given captions.
    void setHeaders(const QStringList& headers);
    // Replaces the data rows in one batch; each row is cut or padded to Cols().
    void setDataRows(std::vector<QStringList> rows);
    // Fills from a query in one batch: one column per result column, header from the names.
    void fillFromQuery(Db& db, const QString& sql, const QVariantList& binds = {});

    // Replaces the whole grid in one batch: the header row of the given captions, then the rows
    // appended, each cut or padded to the header's width. Views see the new content when the
    // batch ends, also when the work that appends rows stops with an exception.
    class Batch {
    public:
        Batch(GridModel& model, const QStringList& headers);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void reserve(size_t rows);
        void append(const QStringList& cells);

    private:
        GridModel& model_;
    };

    // Alignment code per column (MSHFlexGrid codes: 1 left, 4 centre, 7 right, 9 general).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct RowPlace {
        quint32 block = 0;
        quint32 offset = 0;
    };

    void appendRow(const QStringList& cells);
    void setRowCells(size_t row, const QStringList& cells);
    void refit(int cols);
    // Empties every row and block, leaving no row at all.
    void clearStorage();
    quint32 rowLength(size_t row) const;
    // Room for a row's new text of the given length; the old text is left behind as waste.
    char16_t* placeRow(size_t row, quint32 length);
    // Rewrites the blocks when the space left behind by changed rows outgrows the live text.
    void compactIfWasteful();

    std::vector<RowPlace> rows_;        // rows_[0] is the header row
    // Where cell c of row r ends in the row's text: endsOf(r)[c]. Kept in chunks of rows so that a
    // growing grid never copies what it holds.
    quint32* endsOf(size_t row) { return endChunks_[row / kChunkRows].get() + (row % kChunkRows) * size_t(cols_); }
    const quint32* endsOf(size_t row) const
    {
        return endChunks_[row / kChunkRows].get() + (row % kChunkRows) * size_t(cols_);
    }
    // Makes room for the ends of rows rows; rows added get empty cells.
    void resizeEnds(size_t rows);
    static constexpr size_t kChunkRows = 512;
    std::vector<std::unique_ptr<quint32[]>> endChunks_;
    size_t endRows_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::vector<quint32> blockUsed_;
    std::vector<quint32> blockSize_;
    size_t liveChars_ = 0;
    size_t usedChars_ = 0;
    int cols_ = 0;
    std::vector<int> alignments_;
};
