#pragma once

#include "common/grid/grid_model.h"

#include <QTableView>
#include <vector>

class FrozenPane;

// The one grid of the program: a read-only table view over GridModel with the old grid's API.
// Widths are in twips (15 twips = 1 pixel): -1 never set, 0 a hidden column.
// Tab and Shift+Tab leave the grid, and any editor laid over its cells, for the control after or
// before it (they never walk the cells); arrow keys move the current cell.
// FixedRows (counting the header row) and FixedCols leading rows and columns stay in view while
// the rest scrolls: panes laid over the grid show them as fixed cells.
class GridWidget : public QTableView {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;

    explicit GridWidget(QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }

    int Rows() const { return model_->Rows(); }
    int Cols() const { return model_->Cols(); }
    void setRows(int rows);
    void setCols(int cols);
    QString TextMatrix(int row, int col) const { return model_->TextMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { model_->setTextMatrix(row, col, text); }

    void setHeaders(const QStringList& headers);
    void setDataRows(std::vector<QStringList> rows);
    void fillFromQuery(Db& db, const QString& sql, const QVariantList& binds = {});

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const { return model_->ColAlignment(col); }
    void setColAlignment(int col, int code) { model_->setColAlignment(col, code); }

    // Code columns (goods code, voucher number) export as text whatever their alignment.
    void setTextColumn(int col, bool isText = true);
    bool isTextColumn(int col) const;

    // Current cell in grid coordinates (row 0 is the header row).
    int Row() const;
    int Col() const;
    int RowSel() const;
    void setCurrentCell(int row, int col);

    // For a grid edited through editors laid over its cells: Enter, F2 or a typed character on a
    // cell emits editKeyPressed instead of searching the rows.
    void setEditsByKey(bool on);

    // The header row and the rows after it up to FixedRows-1, and columns 0..FixedCols-1, stay in
    // view. A grid starts with its header row alone fixed and no fixed column.
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // Scrolls so that the cell is in view and not under the fixed rows or columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A click or double-click, in grid coordinates; a header click reports row 0.
    void gridClicked(int row, int col);
    void gridDoubleClicked(int row, int col);
    // Enter or F2 (typed empty) or a typed character on a cell, in grid coordinates.
    void editKeyPressed(int row, int col, const QString& typed);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class FrozenPane;
    // What the grid and its frozen panes share: no editing, whole-row selection, row heights,
    // the look and clicks of the header.
    static void setUpView(QTableView& view);

    // The control that Tab (next) or Shift+Tab reaches from the grid, skipping the editors on it.
    QWidget* controlBeside(bool next) const;
    bool emitEditKey(const QString& typed);

    void resetColumnState();
    void applyWidth(int col);

    void reportClick(const QModelIndex& index);
    void reportHeaderClick(int col);
    void reportDoubleClick(const QModelIndex& index);

    // Model rows and columns that are frozen.
    int frozenRows() const;
    int frozenCols() const;
    int frozenWidth() const;
    int frozenHeight() const;
    void updateFrozenPanes();
    FrozenPane* makePane(bool withHeader, Qt::Orientations follows);
    // The pane takes the grid's column widths, hidden columns and hidden rows.
    void syncPane(FrozenPane* pane);
    void syncPaneColumn(FrozenPane* pane, int col);
    void followColumn(int col);
    void placeFrozenPanes();

    GridModel* model_;
    std::vector<int> widths_; // twips, -1 never set
    std::vector<bool> textColumns_;
    int headerRow_ = -1;      // set after a header click until the next cell click
    bool applying_ = false;   // while the grid sizes its own columns or its panes' columns
    bool editsByKey_ = false;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    FrozenPane* topPane_ = nullptr;    // the frozen rows, scrolling sideways with the grid
    FrozenPane* leftPane_ = nullptr;   // the frozen columns with their captions, scrolling up and down
    FrozenPane* cornerPane_ = nullptr; // where both meet
};
