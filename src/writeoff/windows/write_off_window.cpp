/*
 * Runs the 借出归还核销 window. Picking a customer reads that customer's open issue lines into MSH1[0]
 * and receipt lines into MSH1[1]. A row is ticked through one floating check box per grid, laid
 * over the 选择 cell, and the tick is stored as "1" in column C::Tick. 自动核销 and 核销 pass both row
 * lists to WriteOffSelectedPairs and show the lists again. 红蓝对冲 passes one side's list to
 * OffsetRedBluePair. The history frame is laid over the grids; the event filter follows its
 * showing and hiding and turns Space into a tick.
 */
#include "writeoff/windows/write_off_window.h"

#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "writeoff/matching_engine.h"
#include "writeoff/red_blue_offset.h"
#include "writeoff/windows/history_frame.h"
#include "writeoff/writeoff_history.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <iterator>

namespace C = OpenLineColumn;

namespace {
const QString kCaption = QStringLiteral("借出归还核销");
// Index i pairs with MSH1[i], both when the layout is loaded and when it is saved.
const QString kLayoutCodes[2] = {QStringLiteral("fywwlhxmsh1"), QStringLiteral("fywwlhxmsh2")};
constexpr int kUnsetWidth = 1000;
const QString kRefusalTitle = QStringLiteral("提示！");
} // namespace

Fywwlhx::Fywwlhx(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fywwlhx"));
    setWindowTitle(kCaption);
    QFont f = font();
    // The listed families are tried in order, and the current family is kept as the last choice.
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), f.family()});
    f.setPointSizeF(10.5);
    setFont(f);

    Label1 = new QLabel(QStringLiteral("客商名称"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSizeF(12);
    Label1->setFont(big);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(260);
    Check3 = new QCheckBox(QStringLiteral("严格按照核销号匹配核销"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Command11 = makeNamedButton(this, QStringLiteral("导出"), QStringLiteral("Command11"));

    for (int i = 0; i < 2; ++i) {
        MSH1[i] = new GridWidget(this);
        MSH1[i]->setObjectName(QStringLiteral("MSH1(%1)").arg(i));
        for (int c : {C::Number, C::Reference, C::GoodsCode})
            MSH1[i]->setTextColumn(c);
        // Key presses on each grid reach eventFilter, which turns Space into a tick.
        MSH1[i]->installEventFilter(this);
        MSH1[i]->setTabKeyNavigation(false); // Tab leaves the grid for the next control
    }
    Command1 = makeNamedButton(this, QStringLiteral("自动核销"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("红蓝对冲"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("核销"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("历史查询"), QStringLiteral("Command4"));
    Command5 = makeNamedButton(this, QStringLiteral("退出"), QStringLiteral("Command5"));
    Command12 = makeNamedButton(this, QStringLiteral("导出"), QStringLiteral("Command12"));

    // The tick boxes sit on the 选择 cell of a grid row, inside the grid so that they scroll with it.
    for (int i = 0; i < 2; ++i) {
        auto* box = new QCheckBox(MSH1[i]->viewport());
        box->setObjectName(i == 0 ? QStringLiteral("Check1") : QStringLiteral("Check2"));
        box->setAutoFillBackground(true);
        box->setBackgroundRole(QPalette::HighlightedText);
        // With no focus, the box leaves the keyboard in the grid, so Space still passes through
        // the event filter.
        box->setFocusPolicy(Qt::NoFocus);
        box->hide();
        (i == 0 ? Check1 : Check2) = box;
        // clicked, unlike toggled, is not emitted by setChecked, so placeTickBox showing a row's
        // state never counts as a user tick.
        connect(box, &QCheckBox::clicked, this, [this, i](bool checked) { tickToggled(i, checked); });
        connect(MSH1[i], &GridWidget::gridClicked, this, [this, i](int row, int) {
            // Row 0 is the header; a click there places no box.
            if (row >= 1)
                placeTickBox(i);
        });
        // Scrolling moves the cell, so the box is moved to follow it.
        connect(MSH1[i]->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i] { moveTickBox(i); });
        connect(MSH1[i]->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, i] { moveTickBox(i); });
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Combo1);
    top->addSpacing(40);
    top->addWidget(Check3);
    top->addStretch();
    top->addWidget(Command11);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command4);
    buttons->addWidget(Command5);
    buttons->addSpacing(40);
    buttons->addWidget(Command12);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MSH1[0], 9);
    layout->addLayout(buttons);
    layout->addWidget(MSH1[1], 10);

    Frame1 = new HistoryFrame(this);
    Frame1->hide();
    Frame1->installEventFilter(this);
    // Each covered widget is stored with its own focus policy, so coverByHistoryFrame can restore
    // exactly that policy.
    for (QWidget* w : std::initializer_list<QWidget*>{MSH1[0], Command1, Command2, Command3, Command4, Command5})
        underHistoryFrame_.emplace_back(w, w->focusPolicy());
    // Tab follows the screen from top to bottom; the history frame's controls come after.
    setTabOrderAlong({Combo1, Check3, Command11, MSH1[0], Command1, Command2, Command3, Command4, Command5, Command12,
                      MSH1[1], Frame1});

    // activated fires only on a user's choice, so the setCurrentIndex calls in load read no lines.
    connect(Combo1, &QComboBox::activated, this, [this] { pickCustomer(); });
    connect(Command1, &QPushButton::clicked, this, &Fywwlhx::autoWriteOff);
    connect(Command2, &QPushButton::clicked, this, &Fywwlhx::offset);
    connect(Command3, &QPushButton::clicked, this, &Fywwlhx::writeOff);
    connect(Command4, &QPushButton::clicked, this, &Fywwlhx::openHistory);
    connect(Command5, &QPushButton::clicked, this, &ChildWindow::closeWindow);
    connect(Command11, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1[0], kCaption); });
    connect(Command12, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1[1], kCaption); });

    load();
}

void Fywwlhx::load()
{
    Frame1->hide();
    Combo1->clear();
    Frame1->Combo2[1]->clear();
    Frame1->Combo2[0]->clear();
    // The first item is selected, so the history search always has a kind.
    Frame1->Combo2[0]->addItems({matchKindText(), offsetKindText()});
    Frame1->Combo2[0]->setCurrentIndex(0);
    withConnection(this, [&](Db& db) {
        // Each name fills both customer boxes, so the window and the history frame offer the same
        // list.
        for (const TextRow& r : db.rows(QStringLiteral("SELECT csmc FROM bdcust WHERE yesno = 0 ORDER BY csmc"))) {
            Combo1->addItem(r.at(0));
            Frame1->Combo2[1]->addItem(r.at(0));
        }
    });
    // Both boxes start blank, so no customer's lines are shown until one is picked.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
    Frame1->Combo2[1]->setCurrentIndex(-1);
    Frame1->Combo2[1]->clearEditText();
    Frame1->InitWriteOffListGrid();
    Frame1->InitWriteOffDetailGrid();
    InitOpenLineGrids();
}

void Fywwlhx::InitOpenLineGrids()
{
    // The rows the boxes sat on are about to be replaced, so the boxes are hidden.
    hideTickBoxes();
    const LineSide sides[2] = {LineSide::Issue, LineSide::Receipt};
    for (int i = 0; i < 2; ++i) {
        MSH1[i]->setHeaders(openLineHeaders(sides[i]));
        MSH1[i]->setDataRows({QStringList(C::Count, QString())});
        MSH1[i]->setColAlignment(C::Tick, 4);
        LoadGridLayout(*MSH1[i], kLayoutCodes[i], 300000);
    }
}

OpenLineRows Fywwlhx::rowsOf(int i) const
{
    OpenLineRows rows;
    // Grid row 0 is the header, so rowsOf(i)[k] is grid row k+1; a grid with only a header
    // reserves 0.
    rows.reserve(size_t(std::max(0, MSH1[i]->Rows() - 1)));
    for (int r = 1; r < MSH1[i]->Rows(); ++r)
        rows.push_back(MSH1[i]->gridModel()->rowTexts(r));
    return rows;
}

void Fywwlhx::showRows(int i, OpenLineRows rows) { MSH1[i]->setDataRows(std::move(rows)); }

void Fywwlhx::hideTickBoxes()
{
    Check1->hide();
    Check2->hide();
}

void Fywwlhx::pickCustomer()
{
    InitOpenLineGrids();
    Frame1->hide();
    // The name is kept with the lines: a name typed into the box later names no lines.
    shownCustomer_ = Combo1->currentText();
    withConnection(this, [&](Db& db) {
        showRows(0, readOpenLines(db, LineSide::Issue, shownCustomer_));
        showRows(1, readOpenLines(db, LineSide::Receipt, shownCustomer_));
    });
}

void Fywwlhx::placeTickBox(int i)
{
    Frame1->hide();
    GridWidget* g = MSH1[i];
    const int row = g->Row();
    // Only a voucher line can be ticked: not the header, nor the empty row shown before a pick.
    if (g->Rows() < 2 || row < 1 || g->TextMatrix(row, C::Key).isEmpty())
        return;
    // Only one tick box is shown at a time across both grids.
    tickBox(1 - i)->hide();
    tickRow_[i] = row;
    QCheckBox* box = tickBox(i);
    // The box shows the row's stored tick: checked only when the cell holds "1".
    box->setChecked(g->TextMatrix(row, C::Tick) == QLatin1String("1"));
    box->show();
    box->raise();
    moveTickBox(i);
}

void Fywwlhx::moveTickBox(int i)
{
    QCheckBox* box = tickBox(i);
    // Nothing moves for a hidden box, or when tickRow_ no longer names a row after the grid was
    // reset.
    if (!box->isVisible() || tickRow_[i] < 1 || tickRow_[i] >= MSH1[i]->Rows())
        return;
    // The model index is tickRow_ − 1 because grid row 1 is model row 0.
    const QRect cell = MSH1[i]->visualRect(MSH1[i]->gridModel()->index(tickRow_[i] - 1, C::Tick));
    const QSize size(17, 14);
    // A 17×14 box is centred on the cell. Example: a cell centred at (100, 50) puts the box's
    // corner at (92, 43).
    box->setGeometry(QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void Fywwlhx::tickToggled(int i, bool checked)
{
    Frame1->hide();
    GridWidget* g = MSH1[i];
    const int row = tickRow_[i];
    // tickRow_ can be past the last row after the grid was reloaded; such a toggle changes
    // nothing.
    if (row < 1 || row >= g->Rows())
        return;
    if (!checked) {
        // An untick empties the cell rather than writing 0.
        g->setTextMatrix(row, C::Tick, QString());
        return;
    }
    // Both counts are taken before this row's tick is stored. Example: one issue line is ticked
    // and two receipt lines are ticked; ticking a second issue line gives own 1 and other 2, so it
    // is refused.
    const int own = CountSelectedRows(rowsOf(i));
    const int other = CountSelectedRows(rowsOf(1 - i));
    if (own == 1 && other > 1) {
        // setChecked does not emit clicked, so undoing the tick does not call this method again.
        tickBox(i)->setChecked(false);
        Prompt::info(QStringLiteral("系统不支持多对多核销，请逐步核销！"), kRefusalTitle, this);
        return;
    }
    g->setTextMatrix(row, C::Tick, QStringLiteral("1"));
}

void Fywwlhx::runMatching()
{
    OpenLineRows issues = rowsOf(0);
    OpenLineRows receipts = rowsOf(1);
    MatchingResult result;
    // On a failed connection, the grids and ticks are left untouched.
    if (!withConnection(this, [&](Db& db) {
            result = WriteOffSelectedPairs(db, issues, receipts, Check3->isChecked(), loginState().CurrentUserKey);
        }))
        return;
    // The same lists that went into WriteOffSelectedPairs are shown back, and the tick boxes are
    // hidden because their rows may have changed.
    showRows(0, std::move(issues));
    showRows(1, std::move(receipts));
    hideTickBoxes();
    if (result.stale)
        Prompt::info(staleLinesNotice(), kRefusalTitle, this);
}

void Fywwlhx::autoWriteOff()
{
    // Ticks every voucher line on both sides whose remaining amount is above zero; ticks already
    // set stay set.
    for (GridWidget* g : MSH1)
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, C::Key).isEmpty() && numericValue(g->TextMatrix(r, C::Remaining)) > 0)
                g->setTextMatrix(r, C::Tick, QStringLiteral("1"));
    runMatching();
}

void Fywwlhx::writeOff()
{
    // 核销 needs at least one ticked line on each side.
    if (CountSelectedRows(rowsOf(0)) < 1 || CountSelectedRows(rowsOf(1)) < 1) {
        Prompt::info(QStringLiteral("请选择核销对象！"), kRefusalTitle, this);
        return;
    }
    runMatching();
}

void Fywwlhx::offset()
{
    const int i = CountSelectedRows(rowsOf(0));
    const int r = CountSelectedRows(rowsOf(1));
    // Exactly two ticks on one side and none on the other are accepted. Example: 2 and 0 uses the
    // issue side; 1 and 1 is refused.
    if (!((i == 2 && r == 0) || (i == 0 && r == 2))) {
        Prompt::info(QStringLiteral("请选择核销对象！红蓝对冲为单方向两条记录正负对冲！不能同时选择双方向或者单方向一条记录"),
                     kRefusalTitle, this);
        return;
    }
    const int side = i == 2 ? 0 : 1;
    OpenLineRows rows = rowsOf(side);
    OffsetResult result;
    if (!withConnection(this, [&](Db& db) {
            result = OffsetRedBluePair(db, rows, side == 0 ? LineSide::Issue : LineSide::Receipt, shownCustomer_,
                                       loginState().CurrentUserKey);
        }))
        return;
    // Both grids drop their exhausted rows before any refusal is shown.
    DropExhaustedRows(rows);
    showRows(side, std::move(rows));
    OpenLineRows others = rowsOf(1 - side);
    DropExhaustedRows(others);
    showRows(1 - side, std::move(others));
    hideTickBoxes();
    if (showRefusal(this, result.outcome))
        return;
    if (result.stale)
        Prompt::info(staleLinesNotice(), kRefusalTitle, this);
}

void Fywwlhx::openHistory()
{
    Frame1->open();
    placeHistoryFrame();
    Frame1->Text1[0]->setFocus(Qt::OtherFocusReason);
}

void Fywwlhx::placeHistoryFrame()
{
    // The frame covers the upper grid, the button row and the upper part of the lower grid.
    const QRect upper = MSH1[0]->geometry();
    const QRect lower = MSH1[1]->geometry();
    // Example: upper.top 10 and lower.bottom 1009 give 10 + int(999 × 8055 / 9855) = 10 + 816 =
    // 826; an upper width of 1000 gives a frame width of int(1000 × 13815 / 14775) = 935.
    const int bottom = upper.top() + int((lower.bottom() - upper.top()) * 8055.0 / 9855.0);
    Frame1->setGeometry(upper.left(), upper.top(), int(upper.width() * 13815.0 / 14775.0), bottom - upper.top());
    Frame1->raise();
}

void Fywwlhx::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // After a resize the frame and both tick boxes are placed again over the grids as they are now
    // laid out.
    if (Frame1 && Frame1->isVisible())
        placeHistoryFrame();
    for (int i = 0; i < 2; ++i)
        moveTickBox(i);
}

void Fywwlhx::coverByHistoryFrame(bool covered)
{
    // While covered, each listed widget has no focus; when uncovered, it gets back the policy it
    // had at construction.
    for (auto [w, policy] : underHistoryFrame_)
        w->setFocusPolicy(covered ? Qt::NoFocus : policy);
}

bool Fywwlhx::eventFilter(QObject* watched, QEvent* event)
{
    // The frame is shown, so Tab skips the controls under it.
    if (watched == Frame1 && event->type() == QEvent::Show) {
        coverByHistoryFrame(true);
    } else if (watched == Frame1 && event->type() == QEvent::Hide && Frame1->isHidden()) {
        // The frame itself was closed (not the window hidden): a cursor inside it comes back to 历史查询.
        coverByHistoryFrame(false);
        if (Frame1->isAncestorOf(focusWidget()))
            Command4->setFocus(Qt::OtherFocusReason);
    }
    for (int i = 0; i < 2; ++i) {
        // Only key presses on either grid are handled here.
        if (watched != MSH1[i] || event->type() != QEvent::KeyPress)
            continue;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // Space ticks or unticks the current row, as a click on its tick box does.
            placeTickBox(i);
            // click() emits clicked and so runs tickToggled; it is skipped when placeTickBox
            // refused the row.
            if (tickBox(i)->isVisible() && tickRow_[i] == MSH1[i]->Row())
                tickBox(i)->click();
            // Space is consumed even when no box was placed, so the grid never handles it itself.
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void Fywwlhx::closingWork()
{
    // The detail grid is saved under the same code that InitWriteOffDetailGrid loads it with.
    SaveGridLayout(*MSH1[0], kLayoutCodes[0], kUnsetWidth);
    SaveGridLayout(*MSH1[1], kLayoutCodes[1], kUnsetWidth);
    SaveGridLayout(*Frame1->MSH2, HistoryFrame::detailLayoutCode(), kUnsetWidth);
}
