#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStringView>
#include <vector>

class Db;

// The text cells behind every grid. Grid row 0 is the header row; the view shows grid rows
// 1..Rows()-1 as its rows and row 0 as its column headers.
//
// A grid may hold a whole history (10^6 rows of twenty columns), so a row is kept as one string
// of its cells laid end to end, with the end of each cell beside it, rather than as one string
// object per cell.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int Rows() const { return int(rowText_.size()); }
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
    void appendRow(const QStringList& cells);
    void setRowCells(size_t row, const QStringList& cells);
    void refit(int cols);

    // rowText_[r] holds the cells of row r end to end; ends_[r * cols_ + c] is where cell c of
    // row r ends in it (the cell starts where cell c - 1 ends, cell 0 at 0).
    std::vector<QString> rowText_;
    std::vector<quint32> ends_;
    int cols_ = 0;
    std::vector<int> alignments_;
};
