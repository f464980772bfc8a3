#pragma once

#include "vouchers/stored_line_values.h"
#include "vouchers/voucher_kind.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

class GridWidget;
class QComboBox;
class QLineEdit;
class QWidget;

// The line grid of a voucher entry window with its editors: the grid MSH1 is never typed into;
// the cell editor Text2, the unit editor Combo2 and the goods pick list MSF1 are laid over it
// where they are needed, and Enter carries the user through each line: goods code (or name),
// then unit, quantity, price, then the next line. Enter, F2 or a typed character on a cell opens
// its editor as a click does; an editor always opens with its text selected; Escape closes the
// pick list and gives the typed text back to the cell editor. The same editor serves receipts,
// issues and transfers; a transfer looks goods up by code alone and never takes a price from the
// pick.
class VoucherLineEditor : public QObject {
    Q_OBJECT
public:
    // The columns of MSH1.
    enum Column { LineNo = 0, Code, Name, Model, Unit, Quantity, Price, Amount, ColumnCount };

    // Creates the grid, the editors and the pick list as children of the window.
    VoucherLineEditor(VoucherKind kind, QWidget* window);

    GridWidget* MSH1;
    QLineEdit* Text2;  // cell editor
    QComboBox* Combo2; // unit editor
    GridWidget* MSF1;  // goods pick list

    // Builds the empty grid (captions, alignments, one empty line) and applies the user's saved
    // column widths.
    void InitLineGrid();
    void ShowCellEditor();
    void ShowUnitEditor();
    void ShowGoodsLookup();

    void setUnits(const QStringList& units);
    // The grid back to its caption row and one empty line.
    void clearLines();
    // The same for another voucher: the cell and unit editors, which hold the shown voucher's
    // text, go as well.
    void startOver();
    // A saved voucher's lines as the reader gives them (quantity, price and amount rounded),
    // with the stored values of each line by line number. A voucher without lines still leaves
    // one empty line. The cell and unit editors go, as with startOver().
    void showStoredLines(const std::vector<QStringList>& lines, const std::map<QString, StoredLineValues>& stored);
    // Grid rows 1 onward for the save: the cells as shown, except that a quantity or price still
    // showing its rounded stored value is given as stored.
    std::vector<QStringList> linesForSave() const;
    // The save's rule when prices are not required: the price cells of the first lines read "0".
    void zeroPrices(int lineCount);
    // 删 行: removes the selected block of lines, moving the lines below it up.
    void deleteSelectedLines();
    void hidePickList();

    // Makes a cell current (grid coordinates; row 0 is the caption row).
    void setCurrentCell(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridClicked(int row, int col);
    void keyOnCell(int row, int col, const QString& typed);
    void gridFocused();
    void closePickList();
    void cellEditorEnter();
    void quantityEnter(const QString& typed);
    void priceEnter(const QString& typed);
    void lookUpGoods(const QString& typed);
    void pickGoods();
    void takeUnit(bool byEnter);
    void nextLine();
    void hideEditors();
    void placeCellEditor(int heightCut);
    // Brings the cell into view and gives its rectangle in the grid's viewport, where the
    // editors live; a hidden column gives a rectangle of no width at the column's place.
    QRect cellRect(int row, int col);
    QRect cellGeometry(int row, int col) const;
    // Lays an open editor again over the cell it edits, after the grid scrolled or a column
    // changed its width.
    void layCellEditor();
    void layUnitEditor();
    void followGrid();
    // The pick list wide enough for its columns and a vertical scroll bar, never narrower than
    // its own size.
    void fitPickList();

    bool isGoodsColumn(int col) const;
    bool opensCellEditor(int col) const;
    // The cell's text, or its stored value where the shown text rounded it.
    QString editingText(int row, int col) const;
    QString valueText(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    void setRowCount(int rows);

    struct EditedCell {
        int row = 0;
        int col = 0;
        int heightCut = 0;
    };

    VoucherKind kind_;
    QWidget* window_;
    EditedCell cellEditorAt_;
    EditedCell unitEditorAt_;
    // The editor or list in which Enter went down: only there does its release act, so that Enter
    // opening an editor from the grid does not act in it at once.
    QObject* enterPressedOn_ = nullptr;
    // Per grid row: the stored quantity and price behind a rounded shown value, empty when the
    // cell holds what was typed.
    std::vector<std::array<QString, 2>> stored_;
};
