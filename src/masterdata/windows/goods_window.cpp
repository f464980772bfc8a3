/*
 * Runs the goods master window: eleven line edits and five editable combos (unit, goods type,
 * three custom types) above a grid of goods. Loading reads the custom captions and lookup lists
 * first, because the grid headers are copied from the caption labels. showRows fills the grid and
 * keeps storedPrices_ aligned with its data rows. A double-click loads a row and records both the
 * price text shown and the stored price of that row; entryFromBoxes hands both to the save. 查 询
 * refills the grid filtered by the name, code and 停用, while 新 增 and a successful save or delete
 * clear the area and reload the full list.
 */
#include "masterdata/windows/goods_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/column_chooser.h"
#include "common/windows/enter_chain.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "masterdata/goods_records.h"
#include "masterdata/windows/master_window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("商品档案");
const QString kLayoutCode = QStringLiteral("fbdsp");
constexpr int kUnsetWidth = 1200;

// Grid columns of the custom fields, in the order goodsCustomCaptions() gives them.
constexpr int kCustomColumns[6] = {13, 14, 15, 8, 9, 10};

// Index i captions Label2[i]: 1..10 label Text1[1..10] and 11..15 label Combo1[0..4]. Index 0 is
// null and never read, because the label loop starts at 1.
const char* const kCaptions[16] = {nullptr,    "商品名称", "商品编码", "规格型号", "标准价格", "最高库存",
                                   "最低库存", "备注",     "备注一",   "备注二",   "备注三",   "计量单位",
                                   "商品类型", "类型一",   "类型二",   "类型三"};
} // namespace

// Captions must be read before RefreshGoodsGrid, since showRows builds headers from Label2; the
// hidden unit and type key labels start empty.
Fbdsp::Fbdsp(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdsp"));
    setWindowTitle(kArea);
    buildControls();

    // Load.
    Pic1->hide();
    Frame1->setVisible(loginState().showTips());
    // Every slot 0..10 is created in buildControls, so no null check is needed here.
    for (QLineEdit* box : Text1)
        box->clear();
    for (QComboBox* combo : Combo1) {
        combo->clear();
        combo->clearEditText();
    }
    Label3[0]->clear();
    Label3[1]->clear();
    readCaptionsAndLists();
    RefreshGoodsGrid();
    Label1->setText(addTitle(kArea));
}

void Fbdsp::buildControls()
{
    Label1 = makeTitleLabel(this);
    Check1 = new QCheckBox(QStringLiteral("停用"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = makeInheritBox(this);

    for (int i = 0; i < 11; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    Text1[0]->hide();
    // Label2[0] is never created and stays null from the header's {} initializer.
    for (int i = 1; i < 16; ++i) {
        Label2[i] = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    }
    for (int i = 0; i < 5; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        Combo1[i]->setEditable(true);
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        Combo1[i]->setMinimumWidth(140);
    }
    // Hidden holders of the unit key and goods type key returned by saveGoods.
    for (int i = 0; i < 2; ++i) {
        Label3[i] = new QLabel(this);
        Label3[i]->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        Label3[i]->hide();
    }

    Command7 = makeNamedButton(this, QStringLiteral("查 询"), QStringLiteral("Command7"));
    Command6 = makeNamedButton(this, QStringLiteral("新 增"), QStringLiteral("Command6"));
    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command4"));
    Command5 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command5"));

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    // The text columns (the code above all) leave in an export as text, so that the workbook
    // imports back unchanged; key, prices and limits go as numbers.
    for (int col : {1, kGoodsCodeColumn, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, kGoodsDisabledColumn})
        MSH1->setTextColumn(col);

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、商品类型、商品编码、商品全称、计量单位必须填写. "),
                            QStringLiteral("2、商品类型、计量单位，在菜单：基本档案--类型管理 增加."),
                            QStringLiteral("3、显示：可以调整列表中显示的列."),
                            QStringLiteral("4、系统会自动记住你上一次在该界面的工作习惯.")});
    Frame1->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));

    // Edit area: label/box pairs in three columns.
    auto* edit = new QGridLayout;
    // Puts the label in grid column col*2 and the box from col*2+1 across span*2-1 columns. A span
    // of 2 covers three columns, over the next pair's label; span 3 at col 0 covers columns 1..5,
    // the whole row.
    auto pair = [&](int row, int col, int labelIndex, QWidget* box, int span = 1) {
        edit->addWidget(Label2[labelIndex], row, col * 2, Qt::AlignRight);
        edit->addWidget(box, row, col * 2 + 1, 1, span * 2 - 1);
    };
    pair(0, 0, 1, Text1[1], 2);
    pair(0, 2, 2, Text1[2]);
    pair(1, 0, 3, Text1[3]);
    pair(1, 1, 11, Combo1[0]);
    pair(1, 2, 12, Combo1[1]);
    pair(2, 0, 4, Text1[4]);
    pair(2, 1, 5, Text1[5]);
    pair(2, 2, 6, Text1[6]);
    pair(3, 0, 7, Text1[7], 3);
    pair(4, 0, 13, Combo1[2]);
    pair(4, 1, 14, Combo1[3]);
    pair(4, 2, 15, Combo1[4]);
    pair(5, 0, 8, Text1[8]);
    pair(5, 1, 9, Text1[9]);
    pair(5, 2, 10, Text1[10]);
    auto* editBox = new QGroupBox(this);
    editBox->setLayout(edit);

    // Filled down the columns four at a time: i = 0..3 go to column 0, and 导 出 (i = 4) starts
    // column 1 at row 0, ending with 退 出 at row 2.
    auto* buttons = new QGridLayout;
    QPushButton* order[] = {Command7, Command6, Command1, Command2, Command3, Command4, Command5};
    for (int i = 0; i < 7; ++i)
        buttons->addWidget(order[i], i % 4, i / 4);

    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addSpacing(24);
    head->addWidget(Check1);
    head->addWidget(Check2);
    head->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(editBox, 1);
    top->addLayout(buttons);
    top->addWidget(Frame1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(top);
    layout->addWidget(MSH1, 1);

    Pic1 = new ColumnChooser(this);

    // Enter moves along the main boxes to 保 存, which the next Enter presses.
    new EnterChain(this, {Text1[1], Text1[2], Text1[3], Text1[4], Text1[5], Text1[6], Text1[7], Combo1[0], Combo1[1],
                          Command1});

    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { loadRow(row); });
    connect(Command7, &QPushButton::clicked, this, [this] { query(); });
    connect(Command6, &QPushButton::clicked, this, [this] { toAddMode(); });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteGoods(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, windowTitle()); });
    connect(Command4, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeWindow(); });
}

// Columns up to 10 are Text1 boxes (8, 9, 10, the custom remarks) and higher ones are
// Combo1[col-11], so 13 reaches Combo1[2]. A rejected caption records its column in
// unusedColumns_. Lookup lists fill Combo1[0] with units, Combo1[1] with goods types and 2..4 with
// the custom types.
void Fbdsp::readCaptionsAndLists()
{
    withConnection(this, [&](Db& db) {
        const auto captions = goodsCustomCaptions(db);
        for (int i = 0; i < 6; ++i) {
            const int col = kCustomColumns[i];
            QWidget* box = col <= 10 ? static_cast<QWidget*>(Text1[col]) : static_cast<QWidget*>(Combo1[col - 11]);
            if (!applyCustomCaption(box, Label2[col], captions[size_t(i)]))
                unusedColumns_.push_back(col);
        }
        fillLookupLists(db, Combo1, {"jldw", "splx", "splx1", "splx2", "splx3"});
    });
}

// Headers: 序号, Label2[1..15] and 停用, 17 in all. storedPrices_ is replaced together with the rows,
// so a row from an earlier listing is never matched with the wrong price.
void Fbdsp::showRows(GoodsRows rows)
{
    QStringList headers{QStringLiteral("序号")};
    for (int c = 1; c <= 15; ++c)
        headers << Label2[c]->text();
    headers << QStringLiteral("停用");
    showMasterRows(*MSH1, headers, std::move(rows.rows), unusedColumns_);
    storedPrices_ = std::move(rows.storedPrices);
}

void Fbdsp::RefreshGoodsGrid()
{
    // The saved layout is reapplied only after a full refresh that succeeded, not after a query.
    if (withConnection(this, [&](Db& db) { showRows(goodsGridRows(db)); }))
        LoadGridLayout(*MSH1, kLayoutCode);
}

void Fbdsp::query()
{
    // The grid is limited to rows matching the name box, the code box and the 停用 tick; the edit
    // area and title are left as they are.
    withConnection(this, [&](Db& db) {
        showRows(goodsQueryRows(db, Text1[1]->text(), Text1[2]->text(), Check1->isChecked()));
    });
}

// The sixteen controls follow the grid's column order: key, the ten text fields, then unit, type
// and the three custom types.
void Fbdsp::loadRow(int row)
{
    std::vector<QWidget*> controls(Text1, Text1 + 11);
    controls.insert(controls.end(), Combo1, Combo1 + 5);
    if (!loadGridRow(*MSH1, row, controls))
        return;
    Check1->setChecked(ticksBox(MSH1->TextMatrix(row, kGoodsDisabledColumn)));
    loadedPrice_ = Text1[4]->text();
    // Grid row 1 is data row 0, hence row - 1. For row 0 the size_t cast wraps to a huge value
    // that fails the bound check, and the shown text is used as the stored price instead.
    storedPrice_ = size_t(row - 1) < storedPrices_.size() ? storedPrices_[size_t(row - 1)] : loadedPrice_;
    Label1->setText(modifyTitle(kArea));
}

// Besides the boxes, the entry carries the loaded and stored prices of the last double-clicked
// row, so the save can compare the price box with what the row held.
GoodsEntry Fbdsp::entryFromBoxes() const
{
    GoodsEntry e;
    e.key = Text1[0]->text();
    e.name = Text1[1]->text();
    e.code = Text1[2]->text();
    e.model = Text1[3]->text();
    e.price = Text1[4]->text();
    e.upper = Text1[5]->text();
    e.lower = Text1[6]->text();
    e.remark = Text1[7]->text();
    for (int i = 0; i < 3; ++i) {
        e.remarks[size_t(i)] = Text1[8 + i]->text();
        e.types[size_t(i)] = Combo1[2 + i]->currentText();
    }
    e.unit = Combo1[0]->currentText();
    e.type = Combo1[1]->currentText();
    e.disabled = Check1->isChecked();
    e.loadedPrice = loadedPrice_;
    e.storedPrice = storedPrice_;
    return e;
}

// goodsEntryRefusal runs before any database work. Whatever price, upper and lower values the
// entry ends up with are written back to the boxes, and only the boxes whose text differs are
// touched.
void Fbdsp::save()
{
    GoodsEntry e = entryFromBoxes();
    const auto refusal = goodsEntryRefusal(e);
    // The defaults of empty number boxes stay in the boxes, refused or not.
    for (auto [box, text] : {std::pair{Text1[4], e.price}, std::pair{Text1[5], e.upper}, std::pair{Text1[6], e.lower}})
        if (box->text() != text)
            box->setText(text);
    if (refusal) {
        showRefusal(this, *refusal);
        return;
    }
    GoodsSaved saved;
    if (!withConnection(this, [&](Db& db) { saved = saveGoods(db, e, machineText()); }))
        return;
    // The unit and type keys are stored even when the save is refused.
    Label3[0]->setText(saved.unitKey);
    Label3[1]->setText(saved.typeKey);
    if (showRefusal(this, saved.outcome))
        return;
    // Combo1 + 2 hands finishSave the three custom type combos; !e.key.isEmpty() says whether an
    // existing record was edited.
    finishSave(this, !e.key.isEmpty(), saved.remembered, Combo1 + 2);
    toAddMode();
}

// The :: on deleteGoods reaches the free record function rather than this member. The focus box is
// the name box, and a true return leads back to add mode.
void Fbdsp::deleteGoods()
{
    const QString key = Text1[0]->text();
    const QString name = Text1[1]->text();
    const QString question = QStringLiteral("是否真的删除：") + Text1[2]->text() + QStringLiteral("--") + name
        + QStringLiteral("  ？？");
    if (confirmAndDelete(this, key, QStringLiteral("请选择需要删除的商品！"), question, Text1[1],
                         [&](Db& db) { return ::deleteGoods(db, key, name, machineText()); }))
        toAddMode();
}

// Clears the edit area as the inherit box says, with the hidden keys and 停用.
void Fbdsp::clearAfterAction()
{
    const bool inherit = Check2->isChecked();
    QList<QWidget*> others{Text1[3], Text1[4], Text1[5], Text1[6], Text1[7], Text1[8], Text1[9], Text1[10]};
    for (QComboBox* combo : Combo1)
        others << combo;
    clearEditArea({Text1[0], Text1[1], Text1[2]}, others, inherit);
    if (!inherit) {
        loadedPrice_.clear();
        storedPrice_.clear();
    }
    Label3[0]->clear();
    Label3[1]->clear();
    Check1->setChecked(false);
}

// The full reload drops any 查 询 filter that was on the grid.
void Fbdsp::toAddMode()
{
    clearAfterAction();
    RefreshGoodsGrid();
    Label1->setText(addTitle(kArea));
}

// Stores the grid layout under kLayoutCode when the window closes.
void Fbdsp::closingWork() { SaveGridLayout(*MSH1, kLayoutCode, kUnsetWidth); }
