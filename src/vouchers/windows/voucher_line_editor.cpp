/*
 * Drives the line grid of a voucher window together with three helpers: the text cell editor
 * Text2, the unit list Combo2 and the goods pick list MSF1. Grid row 0 is the header and lines
 * start at row 1; column 0 holds the line number and is never edited. The event filter turns an
 * Enter released in a helper into cellEditorEnter, takeUnit or pickGoods. Each of these writes a
 * cell and opens the next editor, in the usual order code → lookup → pick → unit → quantity →
 * price → amount → next line. stored_ keeps, per grid row, the full quantity and price behind
 * their rounded display, and setCell drops a row's stored value whenever that cell is rewritten.
 */
#include "vouchers/windows/voucher_line_editor.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "vouchers/goods_pick.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <set>

namespace {
// The lengths below are in twips and are turned into pixels by integer division.
constexpr int kTwips = GridWidget::kTwipsPerPixel;
// The cell editor is a little lower than its cell: less when the program places it than when a
// click does.
constexpr int kPlacedHeightCut = 53 / kTwips;
constexpr int kClickedHeightCut = 70 / kTwips;
// The pick list opens a little right of and below the goods cell, at its own fixed size.
const QPoint kPickListOffset(800 / kTwips, 100 / kTwips);
const QSize kPickListSize(6855 / kTwips, 4215 / kTwips);
// Widths of the first four pick list columns, reapplied after every lookup.
constexpr int kPickListWidths[4] = {1500, 2500, 800, 500};
constexpr int kLineGridLayoutTimeout = 300000;

// Only valid for key events; the filter checks the event type before calling it.
bool isEnterKey(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Login parameters are text; a value that is not numeric counts as whatever numericValue gives for
// it.
double parameterValue(const QString& text) { return numericValue(text); }
double priceRequired() { return parameterValue(loginState().PriceRequired); }
// Unit conversion is on only when the parameter reads exactly 1.
bool unitConversion() { return parameterValue(loginState().UnitConversion) == 1; }

// Characters, not UTF-16 units: one Chinese character counts one.
int characterCount(const QString& text) { return int(text.toUcs4().size()); }

// Eight captions, one per line column, in column order from the line number to the amount.
const QStringList& lineCaptions()
{
    static const QStringList captions{QStringLiteral("序号"),   QStringLiteral("编码"), QStringLiteral("商品名称"),
                                      QStringLiteral("规格型号"), QStringLiteral("单位"), QStringLiteral("数量"),
                                      QStringLiteral("单价"),   QStringLiteral("金额")};
    return captions;
}
} // namespace

// The window is passed in as parent so the grid and pick list become its children and the editor
// object is destroyed with it.
VoucherLineEditor::VoucherLineEditor(VoucherKind kind, QWidget* window)
    : QObject(window), kind_(kind), window_(window)
{
    MSH1 = new GridWidget(window);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    // A block of lines can be selected for 删 行.
    MSH1->setSelectionMode(QAbstractItemView::ContiguousSelection);

    // Child of the viewport, so the viewport cell positions from columnViewportPosition place it
    // directly.
    Text2 = new QLineEdit(MSH1->viewport());
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFrame(false);
    Text2->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(highlight); }"));
    // The editors are reached through the grid's keys and clicks; Tab from outside goes to the grid.
    Text2->setFocusPolicy(Qt::ClickFocus);
    Text2->hide();

    Combo2 = new QComboBox(MSH1->viewport());
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setCompleter(nullptr);
    Combo2->setFocusPolicy(Qt::ClickFocus);
    Combo2->lineEdit()->setFocusPolicy(Qt::ClickFocus);
    Combo2->hide();

    // The pick list is a child of the window, not the grid, so it can extend past the grid's
    // edges.
    MSF1 = new GridWidget(window);
    MSF1->setObjectName(QStringLiteral("MSF1"));
    MSF1->setFixedSize(kPickListSize);
    MSF1->setFrameShape(QFrame::Box);
    MSF1->hide();

    // All five widgets go through eventFilter, which handles the grid's focus, Escape in the pick
    // list and Enter in the three helpers.
    Text2->installEventFilter(this);
    Combo2->installEventFilter(this);
    // An editable list's keys reach its inner line edit, so that gets the filter too.
    Combo2->lineEdit()->installEventFilter(this);
    MSF1->installEventFilter(this);
    MSH1->installEventFilter(this);

    connect(MSH1, &GridWidget::gridClicked, this, &VoucherLineEditor::gridClicked);
    // A printable key on a cell reaches keyOnCell with the typed text, so typing starts an edit
    // just as a click does.
    MSH1->setEditsByKey(true);
    connect(MSH1, &GridWidget::editKeyPressed, this, &VoucherLineEditor::keyOnCell);
    connect(MSF1, &GridWidget::gridClicked, this, [this](int row, int) {
        // Row 0 is the pick list's header; clicks there pick nothing.
        if (row >= 1)
            pickGoods();
    });
    // A mouse choice in the unit list; Enter in it goes through the filter as takeUnit(true)
    // instead.
    connect(Combo2, &QComboBox::activated, this, [this] { takeUnit(false); });
    // Scrolling or resizing a column moves any visible editor back over its cell.
    connect(MSH1->verticalScrollBar(), &QScrollBar::valueChanged, this, &VoucherLineEditor::followGrid);
    connect(MSH1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &VoucherLineEditor::followGrid);
    connect(MSH1->horizontalHeader(), &QHeaderView::sectionResized, this, &VoucherLineEditor::followGrid);
}

// Sets up the line grid as a header row and one empty line, with the column alignments and the
// layout saved for the kind.
void VoucherLineEditor::InitLineGrid()
{
    MSH1->setHeaders(lineCaptions());
    setRowCount(2);
    MSH1->setColAlignment(LineNo, 4);
    for (int c : {Code, Name, Model})
        MSH1->setColAlignment(c, 1);
    MSH1->setTextColumn(Code);
    LoadGridLayout(*MSH1, voucherKindInfo(kind_).layoutCode, kLineGridLayoutTimeout);
}

void VoucherLineEditor::setUnits(const QStringList& units)
{
    Combo2->clear();
    Combo2->addItems(units);
}

// Keeps stored_ the same length as the grid's rows; kept rows keep their values and new rows get
// none.
void VoucherLineEditor::setRowCount(int rows)
{
    MSH1->setRows(rows);
    stored_.resize(size_t(MSH1->Rows()));
}

void VoucherLineEditor::setCurrentCell(int row, int col) { MSH1->setCurrentCell(row, col); }

// stored_ slot 0 is the quantity and 1 the price. Rewriting either cell drops its full value, so
// later reads take the text just written.
void VoucherLineEditor::setCell(int row, int col, const QString& text)
{
    MSH1->setTextMatrix(row, col, text);
    if ((col == Quantity || col == Price) && row >= 0 && size_t(row) < stored_.size())
        stored_[size_t(row)][size_t(col - Quantity)].clear();
}

// Returns the full stored value when there is one, else the displayed text. For example, shown
// "1.23" over stored "1.2345" gives "1.2345".
QString VoucherLineEditor::valueText(int row, int col) const
{
    if ((col == Quantity || col == Price) && row >= 0 && size_t(row) < stored_.size()) {
        const QString& stored = stored_[size_t(row)][size_t(col - Quantity)];
        if (!stored.isEmpty())
            return stored;
    }
    return MSH1->TextMatrix(row, col);
}

// Shown "1.23" over stored "1.2345" parse differently, so the editor gets "1.2345". Shown "1.23"
// over stored "1.230" parse equal, so it keeps "1.23".
QString VoucherLineEditor::editingText(int row, int col) const
{
    const QString shown = MSH1->TextMatrix(row, col);
    const QString value = valueText(row, col);
    // Only where the rounding hid digits does the editor show the stored value.
    return parseNumber(shown) == parseNumber(value) ? shown : value;
}

// Leaves the header row and one empty line; the line is emptied through setCell so its stored
// values go too.
void VoucherLineEditor::clearLines()
{
    setRowCount(2);
    for (int c = 0; c < ColumnCount; ++c)
        setCell(1, c, QString());
}

void VoucherLineEditor::startOver()
{
    clearLines();
    hideEditors();
}

void VoucherLineEditor::hideEditors()
{
    // Hidden only once the lines are replaced: an editor leaving the focus may hand it to the
    // grid, whose focus rule looks at the lines.
    Text2->hide();
    Combo2->hide();
}

// An empty voucher gets one empty line. Otherwise data line i sits at grid row i+1 and takes the
// stored values filed under its line number text. A line with no entry keeps only its displayed
// numbers.
void VoucherLineEditor::showStoredLines(const std::vector<QStringList>& lines,
                                        const std::map<QString, StoredLineValues>& stored)
{
    if (lines.empty()) {
        startOver();
        return;
    }
    MSH1->setDataRows(lines);
    // Every row's stored values are dropped first, so nothing of the previous voucher survives.
    stored_.assign(size_t(MSH1->Rows()), {});
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto it = stored.find(lines[i].value(LineNo));
        if (it != stored.end())
            stored_[i + 1] = {it->second.quantity, it->second.price};
    }
    hideEditors();
}

// Returns every row from 1, trailing empty line included, with quantity and price taken at full
// precision.
std::vector<QStringList> VoucherLineEditor::linesForSave() const
{
    std::vector<QStringList> out;
    for (int r = 1; r < MSH1->Rows(); ++r) {
        QStringList row = MSH1->gridModel()->rowTexts(r);
        row[Quantity] = valueText(r, Quantity);
        row[Price] = valueText(r, Price);
        out.push_back(row);
    }
    return out;
}

// Only the price cell is zeroed, for rows 1 to lineCount, clipped to the rows the grid has; the
// amount is left as it is.
void VoucherLineEditor::zeroPrices(int lineCount)
{
    for (int r = 1; r <= lineCount && r < MSH1->Rows(); ++r)
        setCell(r, Price, QStringLiteral("0"));
}

void VoucherLineEditor::hidePickList() { MSF1->hide(); }

bool VoucherLineEditor::isGoodsColumn(int col) const
{
    // The name column acts as a goods column only for kinds whose pick matches names.
    return col == Code || (col == Name && pickMatchesName(kind_));
}

bool VoucherLineEditor::opensCellEditor(int col) const
{
    // The price is editable only when the PriceRequired parameter is 1.
    return isGoodsColumn(col) || col == Quantity || (col == Price && priceRequired() == 1);
}

// The header row or the line number column hides the editor instead. The recorded position lets
// followGrid and closePickList find the cell again.
void VoucherLineEditor::placeCellEditor(int heightCut)
{
    const int row = MSH1->Row();
    const int col = MSH1->Col();
    if (row <= 0 || col <= 0) {
        Text2->hide();
        return;
    }
    cellRect(row, col);
    cellEditorAt_ = {row, col, heightCut};
    layCellEditor();
    Text2->setText(editingText(row, col));
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    // Typing replaces what the cell holds.
    Text2->selectAll();
}

// Model row is grid row minus 1, because grid row 0 is the header. The layout is forced first so
// the positions read afterwards are current.
QRect VoucherLineEditor::cellRect(int row, int col)
{
    // The editors go where the user can see them: the grid first brings the cell into view.
    const QModelIndex index = MSH1->gridModel()->index(row - 1, col);
    MSH1->doItemsLayout();
    MSH1->scrollTo(index);
    return cellGeometry(row, col);
}

QRect VoucherLineEditor::cellGeometry(int row, int col) const
{
    return {MSH1->columnViewportPosition(col), MSH1->rowViewportPosition(row - 1), MSH1->columnWidth(col),
            MSH1->rowHeight(row - 1)};
}

void VoucherLineEditor::layCellEditor()
{
    const QRect cell = cellGeometry(cellEditorAt_.row, cellEditorAt_.col);
    // The editor is shorter than its cell by the cut, but never below zero height.
    Text2->setGeometry(cell.x(), cell.y(), cell.width(), std::max(0, cell.height() - cellEditorAt_.heightCut));
}

void VoucherLineEditor::layUnitEditor()
{
    const QRect cell = cellGeometry(unitEditorAt_.row, unitEditorAt_.col);
    // An all but hidden unit column leaves the editor at the width it had.
    const int width = cell.width() * kTwips >= 10 ? cell.width() : Combo2->width();
    Combo2->setGeometry(cell.x(), cell.y(), width, cell.height());
}

// Only a visible editor whose row still exists is moved, since deleting lines can leave it past
// the last row.
void VoucherLineEditor::followGrid()
{
    if (!Text2->isHidden() && cellEditorAt_.row < MSH1->Rows())
        layCellEditor();
    if (!Combo2->isHidden() && unitEditorAt_.row < MSH1->Rows())
        layUnitEditor();
}

void VoucherLineEditor::ShowCellEditor() { placeCellEditor(kPlacedHeightCut); }

// Works like the cell editor but at the cell's full height, starting from the cell's displayed
// unit.
void VoucherLineEditor::ShowUnitEditor()
{
    const int row = MSH1->Row();
    const int col = MSH1->Col();
    if (row <= 0 || col <= 0) {
        Combo2->hide();
        return;
    }
    cellRect(row, col);
    unitEditorAt_ = {row, col, 0};
    layUnitEditor();
    Combo2->setEditText(MSH1->TextMatrix(row, col));
    Combo2->show();
    Combo2->raise();
    Combo2->setFocus();
    Combo2->lineEdit()->selectAll();
}

// The list's corner is the cell's corner in window coordinates plus the offset. It flips above the
// cell when it would cross the bottom and fits above, then is clamped to the window. The first
// result is made current so Enter can pick it at once.
void VoucherLineEditor::ShowGoodsLookup()
{
    const int row = MSH1->Row();
    const int col = MSH1->Col();
    if (row <= 0 || col <= 0) {
        MSF1->hide();
        return;
    }
    const QRect cell = cellRect(row, col);
    const QPoint corner = MSH1->viewport()->mapTo(window_, cell.topLeft());
    QPoint at = corner + kPickListOffset;
    // Near the bottom of the window the list opens above the cell; it always stays inside.
    if (at.y() + MSF1->height() > window_->height() && corner.y() - MSF1->height() >= 0)
        at.setY(corner.y() - MSF1->height());
    at.setX(std::max(0, std::min(at.x(), window_->width() - MSF1->width())));
    at.setY(std::max(0, std::min(at.y(), window_->height() - MSF1->height())));
    MSF1->move(at);
    if (MSF1->Rows() > 1)
        MSF1->setCurrentCell(1, 0);
    MSF1->show();
    MSF1->raise();
    MSF1->setFocus();
}

// The cell editor, the unit list and the pick list are each decided separately: a click on the
// unit column can hide Text2 and open Combo2 at once. A header click (row 0) closes both editors.
void VoucherLineEditor::gridClicked(int row, int col)
{
    if (row >= 1)
        setCurrentCell(row, col);
    if (row >= 1 && opensCellEditor(col))
        placeCellEditor(kClickedHeightCut);
    else
        Text2->hide();

    const int cellTwips = MSH1->columnWidth(col) * kTwips;
    // The unit list opens only with unit conversion on, on a visible unit column wider than 10
    // twips.
    if (row >= 1 && unitConversion() && col == Unit && !MSH1->isColumnHidden(col) && cellTwips > 10)
        ShowUnitEditor();
    else
        Combo2->hide();

    if (!isGoodsColumn(col))
        MSF1->hide();
}

// A key acts as a click on the cell. The typed character then replaces the editor's text, but only
// if an editor opened on that very cell.
void VoucherLineEditor::keyOnCell(int row, int col, const QString& typed)
{
    gridClicked(row, col);
    if (typed.isEmpty())
        return;
    if (Text2->isVisible() && cellEditorAt_.row == row && cellEditorAt_.col == col)
        Text2->setText(typed);
    else if (Combo2->isVisible() && unitEditorAt_.row == row && unitEditorAt_.col == col)
        Combo2->setEditText(typed);
}

// Escape in the pick list returns to the cell editor it was opened from, with the typed text and
// the cursor at its end. If that cell is no longer valid, the focus goes to the grid.
void VoucherLineEditor::closePickList()
{
    const int row = cellEditorAt_.row;
    const int col = cellEditorAt_.col;
    if (row >= 1 && row < MSH1->Rows() && col >= 1) {
        // Back to the cell the lookup started from, the typed text still in the editor.
        setCurrentCell(row, col);
        cellRect(row, col);
        layCellEditor();
        Text2->show();
        Text2->raise();
        Text2->setFocus();
        Text2->end(false);
    } else {
        MSH1->setFocus();
    }
    MSF1->hide();
}

// From row 3 down, entering the grid sends the user to the first earlier line missing a code or
// name. For example, with the current row 5 and row 2 lacking its name, the editor opens on row
// 2's code.
void VoucherLineEditor::gridFocused()
{
    const int current = MSH1->Row();
    if (current < 3)
        return;
    for (int r = 1; r < current; ++r) {
        if (MSH1->TextMatrix(r, Code).isEmpty() || MSH1->TextMatrix(r, Name).isEmpty()) {
            setCurrentCell(r, Code);
            ShowCellEditor();
            return;
        }
    }
}

// Enter in the cell editor. A goods column looks up only once the typed text has at least
// GoodsCodeDigits characters; with 4 required, "12" does nothing. Other columns ignore Enter.
void VoucherLineEditor::cellEditorEnter()
{
    const int col = MSH1->Col();
    const QString typed = Text2->text();
    if (isGoodsColumn(col)) {
        if (characterCount(typed) >= parameterValue(loginState().GoodsCodeDigits))
            lookUpGoods(typed);
    } else if (col == Quantity) {
        quantityEnter(typed);
    } else if (col == Price) {
        priceEnter(typed);
    }
}

// Opens its own connection for the lookup. A database error is shown and leaves the pick list as
// it was.
void VoucherLineEditor::lookUpGoods(const QString& typed)
{
    std::vector<QStringList> rows;
    try {
        Db db;
        rows = findGoodsForPick(db, kind_, typed);
    } catch (const DbError& e) {
        Prompt::failure(e.description(), window_);
        return;
    }
    MSF1->setHeaders(goodsPickCaptions(kind_));
    MSF1->setDataRows(std::move(rows));
    for (int c = 0; c < 4; ++c)
        MSF1->setColWidth(c, kPickListWidths[c]);
    fitPickList();
    ShowGoodsLookup();
    // The editor is hidden but keeps its text, which closePickList shows again on Escape.
    Text2->hide();
}

// The list grows wide enough for all its columns plus frame and scroll bar, but never narrower
// than its fixed size; its height does not change.
void VoucherLineEditor::fitPickList()
{
    int columns = 0;
    for (int c = 0; c < MSF1->Cols(); ++c)
        columns += MSF1->columnWidth(c);
    const int needed = columns + 2 * MSF1->frameWidth() + MSF1->verticalScrollBar()->sizeHint().width();
    MSF1->setFixedWidth(std::max(kPickListSize.width(), needed));
}

// An empty entry takes the DefaultQuantity parameter. A non-number leaves the editor open, and
// zero is written and stops there. Without a code the user goes back to the code. Then
// PriceRequired 1 moves to the price, 0 writes zero price and amount and moves on, and any other
// value stays on the quantity.
void VoucherLineEditor::quantityEnter(const QString& typed)
{
    QString text = typed;
    if (text.isEmpty()) {
        text = loginState().DefaultQuantity;
        Text2->setText(text);
    }
    const auto value = parseNumber(text);
    if (!value)
        return;
    const int row = MSH1->Row();
    setCell(row, Quantity, plainNumber(*value));
    if (*value == 0)
        return;
    if (MSH1->TextMatrix(row, Code).isEmpty()) {
        setCurrentCell(row, Code);
        ShowCellEditor();
        return;
    }
    const double prices = priceRequired();
    if (prices == 1) {
        setCurrentCell(row, Price);
        ShowCellEditor();
        // On a transfer a price already standing in the line is taken at once.
        if (kind_ == VoucherKind::Transfer && readsAsNumber(Text2->text()))
            priceEnter(Text2->text());
    } else if (prices == 0) {
        setCell(row, Price, QStringLiteral("0"));
        setCell(row, Amount, QStringLiteral("0"));
        nextLine();
    }
}

// A non-number does nothing. The amount uses the full stored quantity: a price of 2.5 over a
// quantity stored as 4 writes 10 as plain number text.
void VoucherLineEditor::priceEnter(const QString& typed)
{
    const auto price = parseNumber(typed);
    if (!price)
        return;
    const int row = MSH1->Row();
    setCell(row, Price, plainNumber(*price));
    if (MSH1->TextMatrix(row, Code).isEmpty()) {
        setCurrentCell(row, Code);
        ShowCellEditor();
        return;
    }
    // A missing or non-numeric quantity sends the user back to it before any amount is written.
    const auto quantity = parseNumber(valueText(row, Quantity));
    if (!quantity) {
        setCurrentCell(row, Quantity);
        ShowCellEditor();
        return;
    }
    setCell(row, Amount, plainNumber(*price * *quantity));
    nextLine();
}

// On the last row the grid grows by one. For example, row 3 of 4 rows makes 5 rows, then row 4
// gets line number "4" and the code editor.
void VoucherLineEditor::nextLine()
{
    const int row = MSH1->Row();
    if (row == MSH1->Rows() - 1)
        setRowCount(MSH1->Rows() + 1);
    setCurrentCell(row + 1, Code);
    setCell(row + 1, LineNo, QString::number(row + 1));
    ShowCellEditor();
}

// Copies the first four pick list columns into the code column and the three after it, and numbers
// the line. The fifth column is taken as the price only when the pick matches names and prices are
// required.
void VoucherLineEditor::pickGoods()
{
    const int pick = MSF1->Row();
    const int row = MSH1->Row();
    // Stops if the pick list's current row is its header or past its end, or if the grid is on its
    // header.
    if (pick < 1 || pick >= MSF1->Rows() || row < 1)
        return;
    for (int c = 0; c < 4; ++c)
        setCell(row, Code + c, MSF1->TextMatrix(pick, c));
    setCell(row, LineNo, QString::number(row));
    if (pickMatchesName(kind_) && priceRequired() == 1)
        setCell(row, Price, MSF1->TextMatrix(pick, 4));
    if (unitConversion()) {
        setCurrentCell(row, Unit);
        ShowUnitEditor();
    } else {
        setCurrentCell(row, Quantity);
        ShowCellEditor();
    }
    MSF1->hide();
}

// With unit conversion on, an empty unit is refused and the list keeps the focus.
void VoucherLineEditor::takeUnit(bool byEnter)
{
    const QString unit = Combo2->currentText();
    if (unitConversion() && unit.isEmpty()) {
        Prompt::info(QStringLiteral("必须选择计量单位！！"), QStringLiteral("提示！！"), window_);
        Combo2->setFocus();
        return;
    }
    const int row = MSH1->Row();
    setCell(row, Unit, unit);
    // Enter, or a line that already has goods, moves on to the quantity. A mouse choice on a line
    // without goods returns to the code and leaves the unit list visible.
    if (byEnter || !MSH1->TextMatrix(row, Code).isEmpty()) {
        setCurrentCell(row, Quantity);
        ShowCellEditor();
        Combo2->hide();
    } else {
        setCurrentCell(row, Code);
        ShowCellEditor();
    }
}

// Removes the span from the lowest to the highest of the current row and the selected rows,
// shifting the lines below it up. Example: 6 rows with 2 and 3 selected turns rows 4 and 5 into 2
// and 3, leaving 4 rows.
void VoucherLineEditor::deleteSelectedLines()
{
    // With fewer than 3 rows there is only one line, and it is never deleted.
    if (MSH1->Rows() < 3)
        return;
    MSF1->hide();
    // stored_ is made to match the grid before its rows are moved along with the cells.
    stored_.resize(size_t(MSH1->Rows()));
    std::set<int> rows;
    if (MSH1->Row() >= 1)
        rows.insert(MSH1->Row());
    for (const QModelIndex& i : MSH1->selectionModel()->selectedIndexes())
        rows.insert(i.row() + 1);
    if (rows.empty())
        return;
    const int first = *rows.begin();
    const int last = *rows.rbegin();
    const int height = last - first + 1;
    const int current = MSH1->Row();
    const int currentCol = MSH1->Col();
    for (int r = last + 1; r < MSH1->Rows(); ++r) {
        // The line number column is not copied, so each position keeps its old number.
        for (int c = Code; c < ColumnCount; ++c)
            MSH1->setTextMatrix(r - height, c, MSH1->TextMatrix(r, c));
        stored_[size_t(r - height)] = stored_[size_t(r)];
    }
    const int remaining = MSH1->Rows() - height;
    // Fewer than 2 rows left would mean no lines at all.
    if (remaining < 2) {
        // Every line was selected: the grid keeps one empty line.
        clearLines();
    } else {
        setRowCount(remaining);
    }
    // The cursor stays on its row, or the last row if that one is gone.
    if (current >= 1)
        setCurrentCell(std::min(current, MSH1->Rows() - 1), currentCol);
}

// Focus into the grid checks for incomplete earlier lines and is passed on. Escape in the pick
// list closes it. Enter in the three helpers is consumed: its press only records the control, and
// the release there runs that control's action.
bool VoucherLineEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn && watched == MSH1) {
        gridFocused();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    if (watched == MSF1 && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closePickList();
        return true;
    }
    if (!isEnterKey(event))
        return QObject::eventFilter(watched, event);
    // Keys in the list arrive at its inner line edit but are counted as the list's.
    QObject* control = watched == Combo2->lineEdit() ? Combo2 : watched;
    if (control != Text2 && control != Combo2 && control != MSF1)
        return QObject::eventFilter(watched, event);
    // Enter acts when it is released in the control it went down in; its press is kept from the
    // controls (an editable list would otherwise take the text as a choice).
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        enterPressedOn_ = control;
        return true;
    }
    // An auto-repeated release, or one in a different control from the press, is swallowed without
    // acting.
    if (key->isAutoRepeat() || enterPressedOn_ != control)
        return true;
    enterPressedOn_ = nullptr;
    if (control == Text2)
        cellEditorEnter();
    else if (control == Combo2)
        takeUnit(true);
    else
        pickGoods();
    return true;
}
