/*
 * The query window of one voucher kind, which runs its searches. The constructor sets the font,
 * then calls buildControls to create and wire the widgets, arrangeControls to lay them out by kind
 * and load to fill lists and default dates. The order matters, since each step uses widgets the
 * one before it created. search collects and checks the filters, runs the query into MSH1 and
 * applies the outcome's hidden columns and saved widths. reopenRow opens a double-clicked voucher;
 * when rights are enabled and the modify right is withheld, it disables three buttons of the entry
 * window. closingWork saves the grid's widths under the layout code of the mode Check1 shows.
 */
#include "queries/windows/voucher_query_window.h"

#include "common/windows/column_chooser.h"
#include "common/windows/enter_chain.h"
#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/windows/shell.h"
#include "common/windows/window_helpers.h"
#include "queries/query_reopen.h"
#include "queries/query_window_lists.h"
#include "queries/voucher_query.h"
#include "vouchers/windows/voucher_entry_window.h"
#include "vouchers/windows/voucher_open.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Label indexes of the filter captions.
enum FilterLabel {
    // The order matches the Label1 indexes and the captions array in buildControls.
    NumberLabel, KeyLabel, DateLabel, DateToLabel, CustomerCodeLabel, CustomerNameLabel, GoodsCodeLabel,
    GoodsNameLabel, GoodsRemarkLabel, CustomerRemarkLabel, QuantityLabel, QuantityToLabel, WarehouseLabel,
    TypeLabel, GoodsTypeLabel, CounterpartLabel, StatusLabel, LabelCount
};

// The box is editable but NoInsert keeps typed text out of the items, and it has no completer. Its
// object name carries the Combo1 index.
QComboBox* filterList(QWidget* parent, int index)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("Combo1(%1)").arg(index));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

// No item is left selected and the edit text is emptied, so a refilled list never adds a filter on
// its own.
void setList(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

VoucherQueryWindow::VoucherQueryWindow(VoucherKind kind, QWidget* parent) : ChildWindow(parent), kind_(kind)
{
    const QueryKindInfo& info = queryKindInfo(kind_);
    setObjectName(info.formName);
    setWindowTitle(info.title);
    QFont windowFont = font();
    // The families are tried in order, so systems without 宋体 fall back to the other CJK fonts.
    windowFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                            QStringLiteral("Noto Sans CJK SC")});
    windowFont.setPointSizeF(10.5);
    setFont(windowFont);
    buildControls();
    arrangeControls();
    load();
}

void VoucherQueryWindow::buildControls()
{
    const QueryKindInfo& info = queryKindInfo(kind_);
    const VoucherKindInfo& voucher = voucherKindInfo(kind_);
    const bool transfer = kind_ == VoucherKind::Transfer;

    Label2 = new QLabel(info.title, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The title font falls back the same way, in large bold type.
    QFont tf(QStringLiteral("楷体_GB2312"));
    tf.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("Noto Sans CJK SC")});
    tf.setPointSizeF(24);
    tf.setBold(true);
    Label2->setFont(tf);
    Label2->setStyleSheet(QStringLiteral("color: blue;"));

    // The array follows FilterLabel order. The warehouse and type captions come from the kind, and
    // the counterpart caption reads 调入仓库 for transfers.
    const QString captions[LabelCount] = {
        QStringLiteral("单据号码"), QStringLiteral("序列号"),   QStringLiteral("单据日期"),
        QStringLiteral("至"),       QStringLiteral("客商编码"), QStringLiteral("客商名称"),
        QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品备注"),
        QStringLiteral("客商备注"), QStringLiteral("商品数量"), QStringLiteral("至"),
        voucher.warehouseLabel,     voucher.typeLabel,          QStringLiteral("商品类型"),
        transfer ? QStringLiteral("调入仓库") : QStringLiteral("客商类型"), QStringLiteral("单据状态")};
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    for (int i = 0; i < LabelCount; ++i) {
        Label1[i] = new QLabel(captions[i], Shape1);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Text1(2) and Text1(3), the date range, are centred. The other text boxes are right-aligned.
    for (int i = 0; i < 13; ++i) {
        Text1[i] = new QLineEdit(Shape1);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->setAlignment(i == 2 || i == 3 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    }
    for (int i = 0; i < 6; ++i)
        Combo1[i] = filterList(Shape1, i);

    Check1 = new QCheckBox(QStringLiteral("清单"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = makeNamedButton(this, QStringLiteral("清 空"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("查 询"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command4"));
    Command5 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command5"));

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    Pic1 = new ColumnChooser(this);

    // Enter moves on to the next shown filter box; after the last one, to 查 询.
    new EnterChain(this, filterChain() << Command2);

    connect(Command1, &QPushButton::clicked, this, &VoucherQueryWindow::clearFilters);
    connect(Command2, &QPushButton::clicked, this, &VoucherQueryWindow::search);
    connect(Command3, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command5, &QPushButton::clicked, this, &VoucherQueryWindow::exportGrid);
    // Only the row of a double-click counts; the column is ignored.
    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { reopenRow(row); });
}

QList<QWidget*> VoucherQueryWindow::filterChain() const
{
    // Both lists follow the rows of arrangeControls cell by cell, ending with Combo1(4) and
    // Text1(10). The transfer list leaves out the hidden Text1(4), Text1(5) and Text1(8). Change
    // these together with the rows.
    if (kind_ == VoucherKind::Transfer)
        return {Text1[0], Text1[1], Text1[7],  Text1[6],  Text1[2],  Text1[3],  Text1[9],
                Combo1[5], Combo1[0], Combo1[1], Text1[11], Text1[12], Combo1[3], Combo1[2],
                Combo1[4], Text1[10]};
    return {Text1[0], Text1[1], Text1[5],  Text1[4],  Text1[2],  Text1[3],  Text1[7],  Text1[6],  Combo1[0],
            Combo1[1], Text1[9], Text1[8], Combo1[2], Combo1[3], Text1[11], Text1[12], Combo1[5], Combo1[4],
            Text1[10]};
}

void VoucherQueryWindow::arrangeControls()
{
    const bool transfer = kind_ == VoucherKind::Transfer;
    auto* block = new QGridLayout(Shape1);
    block->setHorizontalSpacing(6);
    block->setVerticalSpacing(6);
    // Each row: (caption, control) pairs from left to right; -1 for a control without caption.
    struct Cell {
        int label;
        QWidget* control;
    };
    QList<QList<Cell>> rows;
    if (transfer) {
        // The transfer layout puts goods fields where the customer fields stand for other kinds.
        rows = {{{NumberLabel, Text1[0]}, {KeyLabel, Text1[1]}, {GoodsCodeLabel, Text1[7]}, {GoodsNameLabel, Text1[6]}},
                {{DateLabel, Text1[2]}, {DateToLabel, Text1[3]}, {GoodsRemarkLabel, Text1[9]}, {StatusLabel, Combo1[5]}},
                {{WarehouseLabel, Combo1[0]}, {TypeLabel, Combo1[1]}, {QuantityLabel, Text1[11]}, {QuantityToLabel, Text1[12]}},
                {{CounterpartLabel, Combo1[3]}, {GoodsTypeLabel, Combo1[2]}}};
    } else {
        rows = {{{NumberLabel, Text1[0]}, {KeyLabel, Text1[1]}, {CustomerCodeLabel, Text1[5]}, {CustomerNameLabel, Text1[4]}},
                {{DateLabel, Text1[2]}, {DateToLabel, Text1[3]}, {GoodsCodeLabel, Text1[7]}, {GoodsNameLabel, Text1[6]}},
                {{WarehouseLabel, Combo1[0]}, {TypeLabel, Combo1[1]}, {GoodsRemarkLabel, Text1[9]}, {CustomerRemarkLabel, Text1[8]}},
                {{GoodsTypeLabel, Combo1[2]}, {CounterpartLabel, Combo1[3]}, {QuantityLabel, Text1[11]}, {QuantityToLabel, Text1[12]}},
                {{StatusLabel, Combo1[5]}}};
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int i = 0; i < rows[r].size(); ++i) {
            // Cell i of a row uses grid column 2i for its caption and 2i+1 for its control.
            block->addWidget(Label1[rows[r][i].label], r, 2 * i);
            block->addWidget(rows[r][i].control, r, 2 * i + 1);
        }
    // The custom-field item and its value, wide and without captions, after the last row's boxes.
    const int lastRow = int(rows.size()) - 1;
    // For example, the transfer's last row has 2 cells, so used is 4: Combo1(4) spans columns 4
    // and 5, and Text1(10) takes 6 and 7. Otherwise used is 2 and the combo spans columns 2 to 5.
    const int used = int(rows[lastRow].size()) * 2;
    block->addWidget(Combo1[4], lastRow, used, 1, 6 - used);
    block->addWidget(Text1[10], lastRow, 6, 1, 2);
    // Only the control columns stretch, so the captions keep their natural width.
    for (int c : {1, 3, 5, 7})
        block->setColumnStretch(c, 1);
    // The customer boxes and their captions are not placed in the transfer layout, so they are
    // hidden: Text1(4) is the customer name, Text1(5) the code and Text1(8) the remark.
    if (transfer)
        for (int i : {4, 5, 8}) {
            Text1[i]->hide();
            Label1[i == 4 ? CustomerNameLabel : i == 5 ? CustomerCodeLabel : CustomerRemarkLabel]->hide();
        }

    auto* mid = new QVBoxLayout;
    mid->addWidget(Command1);
    mid->addWidget(Check1);
    mid->addWidget(Command2);
    mid->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(Label2, 0, Qt::AlignCenter);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command5);
    buttons->addWidget(Command4);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout;
    top->addWidget(Shape1, 3);
    top->addLayout(mid);
    top->addSpacing(12);
    top->addLayout(right, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MSH1, 1);

    // Tab walks the filters row by row, then the buttons beside them, the grid's buttons and the grid.
    setTabOrderAlong(filterChain() << Command1 << Check1 << Command2 << Command3 << Command5 << Command4 << MSH1);
}

void VoucherQueryWindow::load()
{
    // The column chooser stays hidden until 显 示 opens it.
    Pic1->hide();
    for (QLineEdit* t : Text1)
        t->clear();
    for (QComboBox* c : Combo1)
        setList(c, {});
    // The status list comes from the struct's own items and is set before any database read, so it
    // is filled even if that read fails.
    QueryWindowLists lists;
    setList(Combo1[5], lists.statuses);
    const QDate today = QDate::currentDate();
    // By default the filter covers the 30 days up to today.
    Text1[2]->setText(today.addDays(-30).toString(QStringLiteral("yyyy-MM-dd")));
    Text1[3]->setText(today.toString(QStringLiteral("yyyy-MM-dd")));

    // The lists are applied even after a failed read. Lists read before the failure keep their
    // items and the rest stay empty.
    withConnection(this, [&](Db& db) { readQueryWindowLists(db, kind_, lists); });
    setList(Combo1[1], lists.types);
    setList(Combo1[2], lists.goodsTypes);
    setList(Combo1[3], lists.counterparts);
    setList(Combo1[0], lists.warehouses);
    setList(Combo1[4], lists.customItems);
    // Without captioned custom fields, the item combo and its value box are hidden.
    if (Combo1[4]->count() == 0) {
        Combo1[4]->hide();
        Text1[10]->hide();
    }
    Text1[0]->setFocus();
}

QueryFilters VoucherQueryWindow::filters() const
{
    QueryFilters f;
    // Text1 gives 13 texts and Combo1 gives 6, each combo taken as its current edit text.
    for (int i = 0; i < 13; ++i)
        f.text[i] = Text1[i]->text();
    for (int i = 0; i < 6; ++i)
        f.combo[i] = Combo1[i]->currentText();
    // On transfers the hidden customer boxes are emptied, so they can never add a condition.
    if (kind_ == VoucherKind::Transfer)
        for (int i : {4, 5, 8})
            f.text[i].clear();
    return f;
}

void VoucherQueryWindow::search()
{
    VoucherQuery query;
    query.kind = kind_;
    query.mode = Check1->isChecked() ? QueryMode::Lines : QueryMode::VoucherList;
    query.filters = filters();
    // Prices are kept whenever PriceRequired reads as any nonzero number.
    query.priceRequired = numericValue(loginState().PriceRequired) != 0;
    // A refusal is shown here before any connection is made, although runVoucherQuery would check
    // the filters again.
    if (showRefusal(this, checkQueryFilters(kind_, query.filters)))
        return;
    QueryOutcome outcome;
    const bool filled = runGuarded(this, [&] {
        Db db;
        outcome = runVoucherQuery(db, query, *MSH1->gridModel());
    });
    // If the query failed, the grid's widths and text columns stay as they were.
    if (!filled)
        return;
    // Every column first goes back to the default width and its text flag. Then the hidden columns
    // are set to width 0, and the saved layout is applied last so it overrides both.
    for (int c = 0; c < MSH1->Cols(); ++c) {
        MSH1->setColWidth(c, -1);
        MSH1->setTextColumn(c, outcome.codeColumns.contains(c));
    }
    for (int c : outcome.hiddenColumns)
        MSH1->setColWidth(c, 0);
    LoadGridLayout(*MSH1, outcome.layoutCode);
}

void VoucherQueryWindow::clearFilters()
{
    for (QLineEdit* t : Text1)
        t->clear();
    // The list items stay; only the selection and the typed text are cleared, unlike load.
    for (QComboBox* c : Combo1) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void VoucherQueryWindow::reopenRow(int row)
{
    // The header row, the totals row and rows past the end give an empty key and open nothing.
    const QString key = voucherKeyOfRow(kind_, *MSH1->gridModel(), row);
    if (key.isEmpty())
        return;
    switch (kind_) {
    case VoucherKind::Receipt: OpenReceiptVoucher(key); break;
    case VoucherKind::Issue: OpenIssueVoucher(key); break;
    case VoucherKind::Transfer: OpenTransferVoucher(key); break;
    }
    // The rights check runs only when RightsEnabled reads as exactly 1.
    if (numericValue(loginState().RightsEnabled) != 1)
        return;
    bool withheld = false;
    const bool checked = runGuarded(this, [&] {
        Db db(loginState().ConnString, 300000);
        withheld = modifyRightWithheld(db, kind_, loginState().CurrentUserKey);
    });
    // If the check failed or the right is not withheld, the opened voucher keeps its buttons
    // enabled.
    if (!checked || !withheld || !shell().showWindow)
        return;
    // The entry window is looked up by the kind's menu item. If that window is not a
    // VoucherEntryWindow, qobject_cast gives null and nothing is disabled.
    if (auto* entry = qobject_cast<VoucherEntryWindow*>(shell().showWindow(voucherKindInfo(kind_).menuItem)))
        for (QPushButton* b : {entry->Command2, entry->Command3, entry->Command4})
            b->setEnabled(false);
}

void VoucherQueryWindow::exportGrid()
{
    const QString title = Label2->text();
    // The sheet name adds 清单 or 明细 according to Check1 as it stands now.
    runGridExport(this, *MSH1, title + (Check1->isChecked() ? QStringLiteral("清单") : QStringLiteral("明细")),
                  title + QStringLiteral("--导出"));
}

void VoucherQueryWindow::closingWork()
{
    const QueryKindInfo& info = queryKindInfo(kind_);
    // Widths are saved under the layout code of the mode Check1 shows at closing time.
    // info.unsetWidth is passed along with them.
    SaveGridLayout(*MSH1, info.layoutCode(Check1->isChecked() ? QueryMode::Lines : QueryMode::VoucherList),
                   info.unsetWidth);
}

