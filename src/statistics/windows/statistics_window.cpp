/*
 * Builds and drives one voucher kind's statistics window. The constructor binds kind_ to the
 * shared configuration, creates the widgets and their signal connections, lays them out, then
 * load() resets the pickers and the period and fills List4. The arrow buttons move captions from
 * List1 into the horizontal List3 or the vertical List2 and back. 查询 turns those lists and the
 * dates into a CrossTabRequest, runs it on a prepared read-only connection, and lays the result
 * into MSH1. Layout save, load and delete each open their own long-timeout connection. Label5
 * holds, hidden, the stored condition of the layout loaded last.
 */
#include "statistics/windows/statistics_window.h"

#include "common/db.h"
#include "common/windows/enter_chain.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "statistics/crosstab_layout.h"
#include "statistics/crosstab_query.h"
#include "statistics/saved_layouts.h"
#include "statistics/statistics_connection.h"
#include "statistics/statistics_kind.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

QListWidget* namedList(QWidget* parent, const QString& objectName)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    // Sorting stays off so items keep their insertion order; List2's order is the order of the
    // vertical dimensions sent to the query and saved with a layout.
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel* namedLabel(QWidget* parent, const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

// Returns the texts in display order, whatever is selected.
QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void setItems(QListWidget* list, const QStringList& texts)
{
    list->clear();
    list->addItems(texts);
}

// Runs a database action on its own connection with the layouts' long timeout; a failure shows
// its description.
bool withLayoutConnection(QWidget* window, const std::function<void(Db&)>& action)
{
    // The connection is opened inside runGuarded, so a failure while opening it is handled like a
    // failure of the action. Either one shows its description and makes the function return false.
    // db exists only while the action runs.
    return runGuarded(window, [&] {
        Db db(loginState().ConnString, kLayoutTimeoutMs);
        action(db);
    });
}

} // namespace

StatisticsWindow::StatisticsWindow(VoucherKind kind, QWidget* parent)
    : ChildWindow(parent), kind_(statisticsKind(kind))
{
    // The object name is the kind's window name, e.g. "Fywtjck".
    setObjectName(kind_.window);
    setWindowTitle(kind_.caption);
    buildControls();
    arrangeControls();
    // load() fills the widgets, so it has to come after buildControls.
    load();
}

void StatisticsWindow::buildControls()
{
    Frame1 = new QGroupBox(QStringLiteral("报表横向纵向参数选择"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    List1 = namedList(Frame1, QStringLiteral("List1"));
    Label1[0] = namedLabel(Frame1, QStringLiteral("横向"), QStringLiteral("Label1(0)"));
    Label1[1] = namedLabel(Frame1, QStringLiteral("纵向"), QStringLiteral("Label1(1)"));
    List3 = namedList(Frame1, QStringLiteral("List3"));
    List2 = namedList(Frame1, QStringLiteral("List2"));
    Command7 = makeNamedButton(Frame1, QStringLiteral(">"), QStringLiteral("Command7"));
    Command8 = makeNamedButton(Frame1, QStringLiteral("<"), QStringLiteral("Command8"));
    Command1 = makeNamedButton(Frame1, QStringLiteral(">"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(Frame1, QStringLiteral("<"), QStringLiteral("Command2"));

    Frame2 = new QGroupBox(QStringLiteral("统计期间"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    for (int i = 0; i < 2; ++i) {
        Label2[i] = namedLabel(Frame2, i == 0 ? QStringLiteral("开始日期") : QStringLiteral("截止日期"),
                               QStringLiteral("Label2(%1)").arg(i));
        Text1[i] = new QLineEdit(Frame2);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->setAlignment(Qt::AlignCenter);
    }
    Command3 = makeNamedButton(Frame2, QStringLiteral("查询"), QStringLiteral("Command3"));

    Frame3 = new QGroupBox(QStringLiteral("常用查询统计"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    List4 = namedList(Frame3, QStringLiteral("List4"));
    Label4 = namedLabel(Frame3, QStringLiteral("名称"), QStringLiteral("Label4"));
    Text2 = new QLineEdit(Frame3);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command10 = makeNamedButton(Frame3, QStringLiteral("保存"), QStringLiteral("Command10"));
    Command9 = makeNamedButton(Frame3, QStringLiteral("删 除"), QStringLiteral("Command9"));

    Label3 = namedLabel(this, kind_.caption, QStringLiteral("Label3"));
    QFont titleFont = Label3->font();
    titleFont.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                           titleFont.family()});
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    Label3->setFont(titleFont);
    Label3->setStyleSheet(QStringLiteral("color: blue;"));
    Label3->setAlignment(Qt::AlignCenter);
    Command5 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command5"));
    Command6 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command6"));
    Label5 = namedLabel(this, QString(), QStringLiteral("Label5"));
    Label5->hide();

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    connect(Command7, &QPushButton::clicked, this, [this] {
        // Only one horizontal dimension is allowed: the move is refused while List3 already holds
        // an item.
        if (List3->count() > 0) {
            Prompt::info(QStringLiteral("报表横向参数只能有一个！！"), refusalTitle(), this);
            return;
        }
        // The stored condition is cleared before the move is tried, so it goes even when nothing
        // is selected. The vertical buttons clear it only when an item actually moved.
        Label5->clear();
        moveSelected(List1, List3);
    });
    connect(Command8, &QPushButton::clicked, this, [this] {
        Label5->clear();
        moveSelected(List3, List1);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (moveSelected(List1, List2))
            Label5->clear();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        if (moveSelected(List2, List1))
            Label5->clear();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(Command10, &QPushButton::clicked, this, [this] { saveLayout(); });
    connect(Command9, &QPushButton::clicked, this, [this] { deleteLayout(); });
    connect(List4, &QListWidget::itemDoubleClicked, this, [this] { loadLayout(); });
    connect(Command5, &QPushButton::clicked, this, [this] { exportGrid(); });
    connect(Command6, &QPushButton::clicked, this, [this] { closeWindow(); });
    // Enter in a filled date box moves on: start, end, 查询.
    new EnterChain(this, {Text1[0], Text1[1], Command3}, EnterChain::From::FilledBox);
}

void StatisticsWindow::arrangeControls()
{
    // Pickers: the available list, then the two target lists with their buttons.
    auto* pickers = new QGridLayout(Frame1);
    auto* horizontalButtons = new QVBoxLayout;
    horizontalButtons->addWidget(Command7);
    horizontalButtons->addWidget(Command8);
    auto* verticalButtons = new QVBoxLayout;
    verticalButtons->addWidget(Command1);
    verticalButtons->addWidget(Command2);
    for (QPushButton* b : {Command7, Command8, Command1, Command2})
        b->setFixedWidth(36);
    List1->setMinimumWidth(110);
    // List3 holds at most one caption, so it is sized to about two text lines.
    List3->setFixedHeight(List3->fontMetrics().height() * 2 + 8);
    List3->setMinimumWidth(110);
    List2->setMinimumWidth(110);
    pickers->addWidget(List1, 0, 0, 4, 1);
    pickers->addLayout(horizontalButtons, 1, 1);
    pickers->addWidget(Label1[0], 0, 2);
    pickers->addWidget(List3, 1, 2);
    pickers->addLayout(verticalButtons, 3, 1);
    pickers->addWidget(Label1[1], 2, 2);
    pickers->addWidget(List2, 3, 2);
    pickers->setRowStretch(3, 1);

    auto* period = new QGridLayout(Frame2);
    period->addWidget(Label2[0], 0, 0);
    period->addWidget(Text1[0], 1, 0);
    period->addWidget(Label2[1], 2, 0);
    period->addWidget(Text1[1], 3, 0);
    period->addWidget(Command3, 5, 0);
    period->setRowStretch(4, 1);
    for (QLineEdit* box : Text1)
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);

    auto* layouts = new QGridLayout(Frame3);
    layouts->addWidget(List4, 0, 0, 1, 3);
    layouts->addWidget(Label4, 1, 0);
    layouts->addWidget(Text2, 1, 1, 1, 2);
    layouts->addWidget(Command10, 2, 1);
    layouts->addWidget(Command9, 2, 2);
    List4->setMinimumWidth(160);

    auto* titleColumn = new QVBoxLayout;
    titleColumn->addStretch();
    titleColumn->addWidget(Label3);
    auto* exitButtons = new QHBoxLayout;
    exitButtons->addStretch();
    exitButtons->addWidget(Command6);
    exitButtons->addWidget(Command5);
    exitButtons->addStretch();
    titleColumn->addLayout(exitButtons);
    titleColumn->addStretch();

    auto* band = new QHBoxLayout;
    band->addWidget(Frame1);
    band->addWidget(Frame2);
    band->addWidget(Frame3);
    band->addLayout(titleColumn, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(band);
    layout->addWidget(MSH1, 1);
    // The three frames share one fixed height, so the grid below gets all the remaining space.
    Frame1->setFixedHeight(230);
    Frame2->setFixedHeight(230);
    Frame3->setFixedHeight(230);

    // Tab order follows the visual flow from the pickers through the period and layouts to the
    // exit buttons and the grid.
    setTabOrderAlong({List1, Command7, Command8, List3, Command1, Command2, List2, Text1[0], Text1[1], Command3, List4,
                      Text2, Command10, Command9, Command6, Command5, MSH1});
}

void StatisticsWindow::load()
{
    // Every list and the name box are cleared here; List1 is then refilled with the whole
    // catalogue, so any earlier picks are dropped.
    Text2->clear();
    List2->clear();
    List3->clear();
    List4->clear();
    setItems(List1, FillDimensionList(kind_));
    const QDate today = QDate::currentDate();
    // The start is 1 January of the current year, with the year padded to four digits. The end is
    // today as yyyy-MM-dd.
    Text1[0]->setText(QStringLiteral("%1-01-01").arg(today.year(), 4, 10, QLatin1Char('0')));
    Text1[1]->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
    RefreshLayoutList();
    // The stored condition is cleared as well: after a reset, the next query runs without a saved
    // condition.
    Label5->clear();
}

bool StatisticsWindow::moveSelected(QListWidget* source, QListWidget* target)
{
    const int k = source->currentRow();
    // Requires the current row to be selected as well as current, and skips items with empty text.
    // In every refused case nothing changes and false is returned.
    if (k < 0 || !source->item(k)->isSelected() || source->item(k)->text().isEmpty())
        return false;
    target->addItem(source->item(k)->text());
    delete source->takeItem(k);
    // Example: source holds three items. Moving row 2 leaves two items, and the current row
    // becomes min(2, 1) = 1, the new last item. Moving row 0 keeps row 0, the item that took its
    // place. An emptied list gets row -1, so the next move finds nothing.
    if (source->count() == 0)
        source->setCurrentRow(-1);
    else
        source->setCurrentRow(std::min(k, source->count() - 1));
    return true;
}

void StatisticsWindow::runQuery()
{
    CrossTabRequest request;
    request.kind = kind_.kind;
    request.horizontal = items(List3);
    request.verticals = items(List2);
    request.startText = Text1[0]->text();
    request.endText = Text1[1]->text();
    request.storedCondition = Label5->text();
    // The request is checked before any connection opens. A refusal leaves the grid and the
    // selections as they were.
    if (showRefusal(this, checkCrossTabRequest(request)))
        return;
    // The pickers were read item by item: the horizontal item and the last vertical stay selected.
    List3->setCurrentRow(0);
    List2->setCurrentRow(List2->count() - 1);

    const int n = int(request.verticals.size());
    MSH1->setFixedRows(1);
    MSH1->setFixedCols(0);
    // The grid is reset to n blank headers and three rows before the run. If the run fails, is
    // refused or finds no rows, the grid stays in that reset shape.
    MSH1->setHeaders(QStringList(qsizetype(n), QString()));
    MSH1->setRows(3);
    for (int c = 0; c < n; ++c) {
        MSH1->setTextColumn(c, false);
        MSH1->setColAlignment(c, 9);
    }

    CrossTabOutcome outcome;
    // Uses withConnection, not the layout helper, so it does not get the long layout timeout.
    // prepareStatisticsConnection must come before runCrossTab so that year() and month() exist
    // and the connection is read-only. ran is false when something threw; the description has
    // already been shown.
    const bool ran = withConnection(this, [&](Db& db) {
        prepareStatisticsConnection(db);
        outcome = runCrossTab(db, request);
    });
    if (!ran)
        return;
    if (showRefusal(this, outcome.outcome))
        return;
    if (outcome.data.rows.empty()) {
        Prompt::info(noDataText(), refusalTitle(), this);
        return;
    }

    // The first row of grid.cells is the header and the rest are data rows. grid.widths and
    // grid.alignments are indexed per column alongside it.
    CrossTabGrid grid = layOutCrossTab(outcome.data, request.verticals, pricesRequiredBy(loginState().PriceRequired));
    const int cols = int(grid.cells[0].size());
    MSH1->setHeaders(grid.cells[0]);
    std::vector<QStringList> rows(std::make_move_iterator(grid.cells.begin() + 1),
                                  std::make_move_iterator(grid.cells.end()));
    MSH1->setDataRows(std::move(rows));
    for (int c = 0; c < cols; ++c) {
        // Only the first n columns are vertical dimensions. Code-like ones, such as 单据号码 or 商品编码,
        // become text columns; the value columns beyond n get no dimension and are not text.
        const Dimension* d = c < n ? findDimension(kind_, request.verticals[c]) : nullptr;
        MSH1->setTextColumn(c, d && d->codeLike);
        // Alignment code 4 is kept, and any other value becomes 9, the code the reset used.
        MSH1->setColAlignment(c, grid.alignments[size_t(c)] == 4 ? 4 : 9);
        // A negative width leaves that column's width unchanged.
        if (grid.widths[size_t(c)] >= 0)
            MSH1->setColWidth(c, grid.widths[size_t(c)]);
    }
    // The header row and the row of captions stay in view, and so do the vertical dimensions.
    MSH1->setFixedRows(2);
    MSH1->setFixedCols(n);
    Prompt::info(finishedText(), refusalTitle(), this);
}

void StatisticsWindow::exportGrid() { runGridExport(this, *MSH1, kind_.caption, kind_.exportLogAction()); }

void StatisticsWindow::RefreshLayoutList()
{
    List4->clear();
    // The names arrive in the order of the query. If the connection fails, List4 stays empty.
    withLayoutConnection(this, [&](Db& db) { List4->addItems(savedLayoutNames(db, kind_)); });
}

void StatisticsWindow::saveLayout()
{
    // Aggregate initialization follows the field order: horizontal, verticals, name.
    LayoutSaveInput input{items(List3), items(List2), Text2->text()};
    Outcome outcome;
    // This only mirrors runQuery's selection step when all three parts are present. The checks
    // that refuse are made by ::saveLayout.
    if (!input.horizontal.isEmpty() && !input.verticals.isEmpty() && !input.name.isEmpty()) {
        List3->setCurrentRow(0);
        List2->setCurrentRow(List2->count() - 1);
    }
    // The :: prefix calls the free function, not this member of the same name. A refusal, such as
    // a duplicate name, keeps the typed name in Text2.
    if (!withLayoutConnection(this, [&](Db& db) { outcome = ::saveLayout(db, kind_, input, machineText()); }))
        return;
    if (showRefusal(this, outcome))
        return;
    RefreshLayoutList();
    Text2->clear();
}

void StatisticsWindow::loadLayout()
{
    if (List4->count() == 0)
        return;
    // With no current row, the name is empty, and ::loadLayout decides what that gets.
    const QString name = List4->currentRow() >= 0 ? List4->currentItem()->text() : QString();
    // The name is put in Text2 before loading, so it stays there even when the load is refused.
    Text2->setText(name);
    LayoutLoadOutcome outcome;
    if (!withLayoutConnection(this, [&](Db& db) { outcome = ::loadLayout(db, kind_, name); }))
        return;
    if (showRefusal(this, outcome.outcome))
        return;
    // Dereferenced only after showRefusal let the outcome through.
    const LoadedLayout& layout = *outcome.layout;
    // The stored condition is held for the next query's request and for the delete check.
    Label5->setText(layout.condition);
    setItems(List3, {layout.horizontal});
    setItems(List2, layout.verticals);
    // List1 is replaced by the catalogue less the loaded captions, so moves made before the load
    // are dropped.
    setItems(List1, layout.available);
    List3->setCurrentRow(0);
}

void StatisticsWindow::deleteLayout()
{
    const QString name = Text2->text();
    // Refused while the loaded layout's held condition is two or more characters long; nothing has
    // changed yet at that point.
    if (showRefusal(this, checkLayoutDelete(name, Label5->text())))
        return;
    // The held condition is cleared before the delete runs, and stays cleared even if the delete
    // then fails or is refused.
    Label5->clear();
    Outcome outcome;
    if (!withLayoutConnection(this, [&](Db& db) { outcome = ::deleteLayout(db, kind_, name, machineText()); }))
        return;
    // List4 is reloaded before the outcome is shown, so a name whose row had already vanished also
    // leaves the list. Text2 is cleared only on success.
    RefreshLayoutList();
    if (showRefusal(this, outcome))
        return;
    Text2->clear();
}
