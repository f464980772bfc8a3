#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class Db;

// The text cells behind every grid. Grid row 0 is the header row; the view shows grid rows
// 1..Rows()-1 as its rows and row 0 as its column headers.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int Rows() const { return int(cells_.size()); }
    int Cols() const { return cols_; }
    void setRows(int rows);
    void setCols(int cols);
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QStringList rowTexts(int row) const;

    // Empties the grid to a header row of the given captions.
    void setHeaders(const QStringList& headers);
    // Replaces the data rows in one batch; each row is cut or padded to Cols().
    void setDataRows(std::vector<QStringList> rows);
    // Fills from a query in one batch: one column per result column, header from the names.
    void fillFromQuery(Db& db, const QString& sql, const QVariantList& binds = {});

    // Alignment code per column (MSHFlexGrid codes: 1 left, 4 centre, 7 right, 9 general).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<QStringList> cells_; // cells_[0] is the header row
    int cols_ = 0;
    std::vector<int> alignments_;
};
