/*
 * Fywwlye is the balance-query window. The constructor builds the filter boxes and the grid, lays
 * them out and connects the buttons, then calls load. load fills the customer, goods-type and
 * customer-type boxes and the type list of the chosen kind. search gathers the boxes into a
 * BalanceInput and asks buildBalanceSearch for the SQL. On refusal it stops, and otherwise it
 * rebuilds the grid and fills it from balanceRows. The grid layout is loaded on each query and
 * saved in closingWork.
 */
#include "writeoff/windows/balance_window.h"

#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "writeoff/balance_query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The caption serves as the window title, the big label and the suffix of the export name.
const QString kCaption = QStringLiteral("核销余额查询");
constexpr int kUnsetWidth = 1000;
// Column widths (twips) the result grid is built with: names and goods wide, numbers narrow.
constexpr int kBuiltWidths[12] = {2700, 1300, 1300, 1200, 1500, 1300, 1400, 2200, 1100, 1100, 1300, 1100};
} // namespace

Fywwlye::Fywwlye(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fywwlye"));
    setWindowTitle(kCaption);

    Label1_6 = new QLabel(kCaption, this);
    Label1_6->setObjectName(QStringLiteral("Label1(6)"));
    QFont title = Label1_6->font();
    // The first installed family is used, and the label's own family is the last fallback.
    title.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), title.family()});
    title.setPointSize(24);
    title.setBold(true);
    Label1_6->setFont(title);
    Label1_6->setStyleSheet(QStringLiteral("color: blue;"));
    Label1_6->setAlignment(Qt::AlignCenter);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("出库"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("入库"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Check1 = new QCheckBox(QStringLiteral("包含已核销"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(Frame1);
        // These object names are the focus names that buildBalanceSearch gives when it refuses a
        // date.
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    // Creation order is the tab order: type, customer, goods type, customer type.
    for (int i : {1, 0, 2, 3}) {
        Combo1[i] = new QComboBox(Frame1);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        Combo1[i]->setEditable(true);
        // With NoInsert, typed text stays as the current text without joining the list, so search
        // can use a partial customer name as contained text.
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        Combo1[i]->setMinimumWidth(i == 0 ? 240 : 140);
    }
    Command1 = makeNamedButton(Frame1, QStringLiteral("查 询"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(Frame1, QStringLiteral("清 空"), QStringLiteral("Command2"));
    Command4 = makeNamedButton(Frame1, QStringLiteral("导 出"), QStringLiteral("Command4"));
    Command3 = makeNamedButton(Frame1, QStringLiteral("退 出"), QStringLiteral("Command3"));

    auto* filters = new QGridLayout(Frame1);
    const auto label = [&](const QString& text) { return new QLabel(text, Frame1); };
    filters->addWidget(Option1, 0, 0);
    filters->addWidget(Option2, 0, 1);
    filters->addWidget(Check1, 0, 2, 1, 2);
    filters->addWidget(label(QStringLiteral("单据日期")), 1, 0, Qt::AlignRight);
    filters->addWidget(Text1[0], 1, 1);
    filters->addWidget(label(QStringLiteral("至")), 1, 2, Qt::AlignCenter);
    filters->addWidget(Text1[1], 1, 3);
    filters->addWidget(label(QStringLiteral("类型")), 0, 4, Qt::AlignRight);
    filters->addWidget(Combo1[1], 0, 5);
    filters->addWidget(label(QStringLiteral("客商名称")), 1, 4, Qt::AlignRight);
    filters->addWidget(Combo1[0], 1, 5);
    filters->addWidget(label(QStringLiteral("商品类型")), 0, 6, Qt::AlignRight);
    filters->addWidget(Combo1[2], 0, 7);
    filters->addWidget(label(QStringLiteral("客商类型")), 1, 6, Qt::AlignRight);
    filters->addWidget(Combo1[3], 1, 7);
    filters->setColumnStretch(8, 1);
    filters->addWidget(Command1, 0, 9);
    filters->addWidget(Command2, 1, 9);
    filters->addWidget(Command4, 0, 10);
    filters->addWidget(Command3, 1, 10);

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    MSH1->setTabKeyNavigation(false);
    // Columns 4 and 6 are 单据号码 and 商品编码 in balanceHeaders.
    for (int c : {4, 6})
        MSH1->setTextColumn(c);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1_6);
    layout->addWidget(Frame1);
    layout->addWidget(MSH1, 1);

    // Switching kind refills only the type box. The grid keeps the old headers until the next
    // query.
    connect(Option1, &QRadioButton::clicked, this, [this] { FillDocTypeCombo(balanceKindText(false)); });
    connect(Option2, &QRadioButton::clicked, this, [this] { FillDocTypeCombo(balanceKindText(true)); });
    connect(Command1, &QPushButton::clicked, this, &Fywwlye::search);
    // 清 空 clears only the two date boxes. The combos and 包含已核销 keep their values.
    connect(Command2, &QPushButton::clicked, this, [this] {
        Text1[0]->clear();
        Text1[1]->clear();
    });
    connect(Command4, &QPushButton::clicked, this, &Fywwlye::exportGrid);
    connect(Command3, &QPushButton::clicked, this, &ChildWindow::closeWindow);

    load();
}

void Fywwlye::load()
{
    Text1[0]->clear();
    Text1[1]->clear();
    for (QComboBox* c : Combo1) {
        c->clear();
        c->clearEditText();
    }
    Option1->setChecked(true);
    // Before the first query the grid is an empty grid of two columns.
    MSH1->setHeaders({QString(), QString()});
    withConnection(this, [&](Db& db) {
        // Only customers with yesno = 0 are offered, sorted by name.
        for (const TextRow& r : db.rows(QStringLiteral("SELECT csmc FROM bdcust WHERE yesno = 0 ORDER BY csmc")))
            Combo1[0]->addItem(r.at(0));
        for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = 'splx' ORDER BY xulie")))
            Combo1[2]->addItem(r.at(0));
        for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = 'kslx' ORDER BY xulie")))
            Combo1[3]->addItem(r.at(0));
    });
    // The customer, goods-type and customer-type boxes start blank, so they filter nothing. The
    // type box keeps its first entry, so a query with untouched boxes still filters by that type.
    for (int i : {0, 2, 3}) {
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->clearEditText();
    }
    FillDocTypeCombo(balanceKindText(false));
}

void Fywwlye::FillDocTypeCombo(const QString& kindText)
{
    QComboBox* box = Combo1[1];
    box->clear();
    box->clearEditText();
    withConnection(this, [&](Db& db) {
        // The kind is decided by comparing the text with "入库".
        const QStringList names = balanceDocTypes(db, kindText == balanceKindText(true));
        box->addItems(names);
        box->setCurrentIndex(names.isEmpty() ? -1 : 0);
    });
}

void Fywwlye::InitBalanceGrid(const QString& kindText)
{
    MSH1->setHeaders(balanceHeaders(kindText));
    // The grid shows a single blank row. When a query returns no rows, search keeps it, so the
    // headers still show.
    MSH1->setDataRows({QStringList(12, QString())});
    for (int c = 0; c < 12; ++c) {
        MSH1->setColWidth(c, kBuiltWidths[c]);
        MSH1->setColAlignment(c, 9);
    }
    // The stored layout is loaded after the built widths and alignments on every query.
    LoadGridLayout(*MSH1, layoutCode(), 300000);
}

void Fywwlye::search()
{
    BalanceInput in;
    in.receipts = Option2->isChecked();
    in.includeSettled = Check1->isChecked();
    in.dateFrom = Text1[0]->text();
    in.dateTo = Text1[1]->text();
    in.docType = Combo1[1]->currentText();
    in.customer = Combo1[0]->currentText();
    in.goodsType = Combo1[2]->currentText();
    in.customerType = Combo1[3]->currentText();
    const BalanceSearch s = buildBalanceSearch(in);
    // A refusal stops here, before the grid is touched, so a bad date leaves the previous result
    // on screen.
    if (showRefusal(this, s.outcome))
        return;
    // The grid is rebuilt before the query so that column 2's header follows the chosen kind.
    InitBalanceGrid(balanceKindText(in.receipts));
    withConnection(this, [&](Db& db) {
        auto rows = balanceRows(db, s);
        if (!rows.empty())
            MSH1->setDataRows(std::move(rows));
    });
}

void Fywwlye::exportGrid()
{
    // The export is named after the customer box text, so an empty box gives "--核销余额查询".
    runGridExport(this, *MSH1, Combo1[0]->currentText() + QStringLiteral("--") + kCaption);
}

// The grid's column layout is saved under the window's layout code when it closes.
void Fywwlye::closingWork() { SaveGridLayout(*MSH1, layoutCode(), kUnsetWidth); }
