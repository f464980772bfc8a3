/*
 * Window for the 进销存 flow report and its ledger. 查 询 runs runFlowQuery, which writes the user's
 * journal and fills the left grid. It records the start date the journal was written with.
 * Double-clicking a report row fills the right grid from that journal with ledgerRows, using the
 * row's code and 期初. Double-clicking a ledger row opens its voucher and, when the user lacks the
 * modify right, disables the entry window's editing buttons. Grid layouts load under "fckkcjxc"
 * and "fckkcjxcmx" and are saved under the same codes in closingWork.
 */
#include "stock/windows/flow_report_window.h"

#include "common/windows/column_chooser.h"
#include "common/windows/enter_chain.h"
#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"
#include "common/rights_tree.h"
#include "common/windows/shell.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "stock/flow_report.h"
#include "vouchers/windows/voucher_entry_window.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/windows/voucher_open.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("进销存流量查询");
constexpr int kUnsetWidth = 1500;

// The grid is left with one empty row.
void emptyGrid(GridWidget& grid)
{
    grid.setDataRows({QStringList()});
}
} // namespace

Fckkcjxc::Fckkcjxc(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fckkcjxc"));
    setWindowTitle(kCaption);
    buildControls();

    // Load.
    Pic1->hide();
    const bool tips = loginState().showTips();
    Frame1->setVisible(tips);
    // With tips shown, the top caption (Label2[0]) is hidden and the caption above the layout
    // remains. Without tips, the caption above is hidden and Label2[0] sits in the top row.
    Label2[tips ? 0 : 1]->hide();
    filterBoxes.clear();
    const QDate today = QDate::currentDate();
    // The period defaults to the first of the current month through today. The texts are not
    // zero-padded; runFlowQuery normalises them before use.
    Text1_0->setText(QStringLiteral("%1-%2-1").arg(today.year()).arg(today.month()));
    Text1_1->setText(today.toString(QStringLiteral("yyyy-M-d")));
    MSH1->setHeaders(flowReportHeaders());
    MSH1->setRows(2);
    MSH2->setHeaders(ledgerHeaders());
    MSH2->setRows(2);
    bool any = false;
    withConnection(this, [&](Db& db) {
        filterBoxes.type->clear();
        filterBoxes.type->addItems(lookupNames(db, QStringLiteral("splx")));
        filterBoxes.type->clearEditText();
        Combo1_0->clear();
        QStringList names;
        for (const TextRow& r : db.rows(QStringLiteral("SELECT ckmc FROM bdck ORDER BY xulie")))
            names << r[0];
        Combo1_0->addItems(names);
        Combo1_0->clearEditText();
        any = !names.isEmpty();
    });
    // With no warehouse at all, 查 询 is disabled and the saved grid layouts are not loaded.
    if (!any) {
        Prompt::info(notInitialisedText(), QStringLiteral("提示！！"), this);
        Command1->setEnabled(false);
        return;
    }
    LoadGridLayout(*MSH1, QStringLiteral("fckkcjxc"));
    LoadGridLayout(*MSH2, QStringLiteral("fckkcjxcmx"));
}

void Fckkcjxc::buildControls()
{
    filterBoxes.create(this);
    // The object names match the box names that runFlowQuery gives in its refusals, such as
    // "Combo1(0)" and "Text1(0)".
    Combo1_0 = makeNamedCombo(this, QStringLiteral("Combo1(0)"));
    Check1 = new QCheckBox(QStringLiteral("包含调拨"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Text1_0 = makeNamedLineEdit(this, QStringLiteral("Text1(0)"));
    Text1_1 = makeNamedLineEdit(this, QStringLiteral("Text1(1)"));
    Command1 = makeNamedButton(this, QStringLiteral("查 询"), QStringLiteral("Command1"));
    Command4 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command4"));
    Command5 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command5"));
    Command2 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command6 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command6"));
    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、\"导出\" 为 导出EXCEL格式."), QStringLiteral("2、\"显示\" 用于调整显示的字段."),
                            QStringLiteral("3、系统会自动记住你上一次在该界面的工作习惯."),
                            QStringLiteral("4、双击进销存报表，右网格显示该商品的出入库流水帐.")});
    // Label2[0] is placed in the top row and Label2[1] above everything. The constructor hides one
    // of them.
    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(kCaption, this);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        QFont font = Label2[i]->font();
        font.setPointSize(font.pointSize() + 6);
        font.setBold(true);
        Label2[i]->setFont(font);
        Label2[i]->setStyleSheet(QStringLiteral("color: blue;"));
    }
    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    MSH1->setTextColumn(0);
    MSH2 = new GridWidget(this);
    MSH2->setObjectName(QStringLiteral("MSH2"));
    MSH2->setTextColumn(5);
    MSH2->setTextColumn(9);

    auto* filters = new QGridLayout;
    filterBoxes.addTo(filters, 0);
    filters->addWidget(new QLabel(QStringLiteral("仓库名称"), this), 2, 0, Qt::AlignRight);
    filters->addWidget(Combo1_0, 2, 1);
    filters->addWidget(Check1, 2, 3);
    filters->addWidget(new QLabel(QStringLiteral("查询日期"), this), 3, 0, Qt::AlignRight);
    filters->addWidget(Text1_0, 3, 1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 3, 2, Qt::AlignRight);
    filters->addWidget(Text1_1, 3, 3);
    auto* mainButtons = new QVBoxLayout;
    mainButtons->addWidget(Command1);
    mainButtons->addWidget(Command4);
    mainButtons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(filters);
    top->addSpacing(12);
    top->addLayout(mainButtons);
    top->addWidget(Label2[0], 1, Qt::AlignCenter);
    top->addWidget(Frame1, 1);

    auto gridColumn = [this](QPushButton* exportButton, QPushButton* chooseButton, GridWidget* grid) {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(exportButton);
        buttons->addWidget(chooseButton);
        buttons->addStretch();
        auto* column = new QVBoxLayout;
        column->addLayout(buttons);
        column->addWidget(grid, 1);
        return column;
    };
    auto* grids = new QHBoxLayout;
    grids->addLayout(gridColumn(Command5, Command2, MSH1), 1);
    grids->addLayout(gridColumn(Command3, Command6, MSH2), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2[1], 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    Pic1 = new ColumnChooser(this);

    const QList<QWidget*> boxes{filterBoxes.code, filterBoxes.name, filterBoxes.remark, filterBoxes.type,
                                Combo1_0,         Text1_0,         Text1_1};
    new EnterChain(this, boxes + QList<QWidget*>{Command1});
    setTabOrderAlong(boxes + QList<QWidget*>{Check1, Command1, Command4, Command5, Command2, MSH1, Command3, Command6, MSH2});

    // Command5 and Command2 act on the report grid, and Command3 and Command6 act on the ledger
    // grid.
    connect(Command1, &QPushButton::clicked, this, [this] { query(); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        runGridExport(this, *MSH1, kCaption + QStringLiteral("报表"), kCaption + QStringLiteral("报表--导出"));
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        runGridExport(this, *MSH2, kCaption + QStringLiteral("流水"), kCaption + QStringLiteral("流水--导出"));
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command6, &QPushButton::clicked, this, [this] { Pic1->open(*MSH2); });
    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { showLedger(row); });
    connect(MSH2, &GridWidget::gridDoubleClicked, this, [this](int row, int) { openLedgerVoucher(row); });
}

void Fckkcjxc::query()
{
    // A refused query leaves an empty report; the ledger keeps what it shows.
    emptyGrid(*MSH1);
    FlowQuery q;
    q.filters = filterBoxes.filters();
    q.warehouse = Combo1_0->currentText();
    q.transfers = Check1->isChecked();
    q.start = Text1_0->text();
    q.end = Text1_1->text();
    FlowResult result;
    if (!withConnection(this, [&](Db& db) { result = runFlowQuery(db, loginState().CurrentUserKey, q); }))
        return;
    // A refused query keeps the earlier start date, so the ledger still matches the journal that
    // was last written.
    if (result.journalWritten)
        reportStart_ = result.start;
    // Refusals and the no-records message are both shown, and both leave the report empty.
    if (!result.outcome.done() || !result.outcome.text.isEmpty()) {
        showOutcome(this, result.outcome);
        return;
    }
    MSH1->setDataRows(std::move(result.rows));
}

void Fckkcjxc::showLedger(int row)
{
    // Out-of-range rows and rows with an empty code, such as the 合计 row and the empty placeholder
    // row, are ignored.
    if (row < 0 || row >= MSH1->Rows() || MSH1->TextMatrix(row, 0).isEmpty())
        return;
    // The ledger is cleared before the next checks, so even a row that is then skipped empties it.
    emptyGrid(*MSH2);
    // Row 0 is never looked up, nor is any row when row 1 has no name, which means the report
    // holds no goods rows.
    if (row == 0 || MSH1->TextMatrix(1, 1).isEmpty())
        return;
    std::vector<QStringList> rows;
    if (!withConnection(this, [&](Db& db) {
            // The opening is the report row's 期初 text (column 5), and the start date is the one
            // the journal was written with.
            rows = ledgerRows(db, loginState().CurrentUserKey, MSH1->TextMatrix(row, 0), reportStart_,
                              MSH1->TextMatrix(row, 5));
        }))
        return;
    MSH2->setDataRows(std::move(rows));
}

void Fckkcjxc::openLedgerVoucher(int row)
{
    // Row 0 and out-of-range rows are ignored. The 期初 row has an empty kind cell, so
    // ledgerVoucherOf returns None and nothing opens.
    if (row <= 0 || row >= MSH2->Rows())
        return;
    // Column 4 holds the journal's xulie, which is the voucher key written from stock_moves.
    const QString key = MSH2->TextMatrix(row, 4);
    VoucherKind kind;
    switch (ledgerVoucherOf(MSH2->TextMatrix(row, 6))) {
    case LedgerVoucher::Issue:
        OpenIssueVoucher(key);
        kind = VoucherKind::Issue;
        break;
    case LedgerVoucher::Receipt:
        OpenReceiptVoucher(key);
        kind = VoucherKind::Receipt;
        break;
    case LedgerVoucher::Transfer:
        OpenTransferVoucher(key);
        kind = VoucherKind::Transfer;
        break;
    case LedgerVoucher::None:
    default:
        return;
    }
    // The voucher is already open at this point. The right check only runs when rights are enabled
    // and the shell can show windows.
    if (!loginState().rightsEnabled() || !shell().showWindow)
        return;
    const VoucherKindInfo& info = voucherKindInfo(kind);
    bool refused = false;
    // If the connection fails, the entry window's buttons stay enabled.
    if (!withConnection(this, [&](Db& db) { refused = isRefused(db, loginState().CurrentUserKey, info.modifyRightPath); }))
        return;
    if (!refused)
        return;
    // The entry window shown for the kind's menu item gets its three editing buttons disabled.
    if (auto* window = qobject_cast<VoucherEntryWindow*>(shell().showWindow(info.menuItem))) {
        window->Command2->setEnabled(false);
        window->Command3->setEnabled(false);
        window->Command4->setEnabled(false);
    }
}

void Fckkcjxc::closingWork()
{
    // These layout codes match the ones the constructor loads.
    SaveGridLayout(*MSH1, QStringLiteral("fckkcjxc"), kUnsetWidth);
    SaveGridLayout(*MSH2, QStringLiteral("fckkcjxcmx"), kUnsetWidth);
}
