/*
 * Runs the customer-and-supplier master window: line edits, a multi-line remark and four editable
 * type combos above a grid of every record. The constructor builds the widgets, then reads the
 * custom captions and lookup lists, then fills the grid. That order matters: the grid's headers
 * are copied from the caption labels, and the columns without a caption go to showMasterRows
 * through unusedColumns_. Double-clicking a row copies it into the boxes and sets the modify
 * title. 保 存 and 删 除 run the record functions inside withConnection, and on success toAddMode
 * clears the area and reloads the grid. The grid layout is loaded after each successful refresh
 * and saved at close under kLayoutCode.
 */
#include "masterdata/windows/customer_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/column_chooser.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "masterdata/customer_records.h"
#include "masterdata/windows/master_window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Window title, and the base that addTitle and modifyTitle build the add and modify titles from.
const QString kArea = QStringLiteral("客商档案");
// Key under which LoadGridLayout and SaveGridLayout keep this grid's layout.
const QString kLayoutCode = QStringLiteral("fbdcs");
// Width passed to SaveGridLayout when the window closes.
constexpr int kUnsetWidth = 1500;

// Grid columns of the custom fields, in the order customerCustomCaptions() gives them.
constexpr int kCustomColumns[6] = {8, 9, 10, 4, 5, 6};

// Caption i belongs to Label3[i]. Indices 0..6 caption box i (index 3 the remark, Text1_3) and
// 7..10 caption Combo1[0..3]; for example, 7 "客商类型" labels Combo1[0].
const char* const kCaptions[11] = {"序列号", "客商全称", "客商编码", "备  注", "备  注一", "备 注二",
                                   "备 注三", "客商类型", "类型一",   "类型二", "类型三"};

// Copies the widget's font and changes only its size, so a family set earlier is kept.
void setPointSize(QWidget* w, double points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}
} // namespace

// The loading steps after buildControls depend on each other: captions must be applied before
// RefreshCustomerGrid reads them back as headers.
Fbdcs::Fbdcs(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdcs"));
    setWindowTitle(kArea);
    buildControls();

    // Load.
    Pic1->hide();
    // Text1[3] is never created, so it stays null from the header's {} initializer; the null check
    // skips that slot.
    for (QLineEdit* box : Text1)
        if (box)
            box->clear();
    Text1_3->clear();
    // clear() empties the item list and clearEditText() the typed text, which an editable combo
    // keeps apart from its items.
    for (QComboBox* combo : Combo1) {
        combo->clear();
        combo->clearEditText();
    }
    Label1->setText(addTitle(kArea));
    Frame1->setVisible(loginState().showTips());
    readCaptionsAndLists();
    RefreshCustomerGrid();
}

void Fbdcs::buildControls()
{
    Label1 = makeTitleLabel(this);
    QFont titleFont = Label1->font();
    // The family list is tried in order, with the font's own family as the last fallback.
    titleFont.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), titleFont.family()});
    titleFont.setPointSizeF(21.75);
    Label1->setFont(titleFont);
    Check1 = new QCheckBox(QStringLiteral("停用"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = makeInheritBox(this);

    // Slot 3 is skipped because the remark is the multi-line Text1_3 instead of a QLineEdit.
    for (int i = 0; i < 7; ++i) {
        if (i == 3)
            continue;
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        setPointSize(Text1[i], 12);
    }
    // The hidden key box is filled by loadRow from grid column 0; its emptiness is what save
    // passes to finishSave as !e.key.isEmpty().
    Text1[0]->hide();
    for (int i : {0, 4, 5, 6})
        Text1[i]->setAlignment(Qt::AlignRight);
    Text1_3 = new QPlainTextEdit(this);
    Text1_3->setObjectName(QStringLiteral("Text1(3)"));
    Text1_3->setTabChangesFocus(true);
    setPointSize(Text1_3, 12);
    // Five text lines plus 12 pixels; with a line spacing of 20 the box is 112 pixels tall.
    Text1_3->setFixedHeight(Text1_3->fontMetrics().lineSpacing() * 5 + 12);
    for (int i = 0; i < 11; ++i) {
        Label3[i] = new QLabel(QString::fromUtf8(kCaptions[i]), this);
        Label3[i]->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        setPointSize(Label3[i], 12);
    }
    Label3[0]->hide();
    for (int i = 0; i < 4; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
        Combo1[i]->setEditable(true);
        // NoInsert keeps typed text out of the list, but currentText() still returns it, which is
        // what save reads.
        Combo1[i]->setInsertPolicy(QComboBox::NoInsert);
        Combo1[i]->setMinimumWidth(160);
        setPointSize(Combo1[i], 12);
    }
    // Holds the type key that saveCustomer returns; it is set even when the save is refused and
    // cleared by toAddMode.
    Label2[0] = new QLabel(this);
    Label2[0]->setObjectName(QStringLiteral("Label2(0)"));
    Label2[0]->hide();

    Command6 = makeNamedButton(this, QStringLiteral("新 增"), QStringLiteral("Command6"));
    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command4"));
    Command5 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command5"));
    for (QWidget* w : std::initializer_list<QWidget*>{Command6, Command1, Command2, Command3, Command4, Command5, Check1,
                                                      Check2})
        setPointSize(w, 10.5);

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    // Codes leave in an export as text, exactly as typed.
    MSH1->setTextColumn(kCustomerCodeColumn);

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、客商类型、客商编码、客商全称必须填写. "),
                            QStringLiteral("2、客商类型，在菜单：基本档案--类型管理 增加."),
                            QStringLiteral("3、如果出入库不需要选择客商，请虚拟一个，比如：其他"),
                            QStringLiteral("4、客户、供应商  简称：客商."),
                            QStringLiteral("5、系统会自动记住你上一次在该界面的工作习惯.")});
    Frame1->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    setPointSize(Frame1, 10.5);

    // Edit area: the full name on its own row, four rows of pairs, the remark box on the right.
    auto* edit = new QGridLayout;
    edit->addWidget(Label3[1], 0, 0, Qt::AlignRight);
    edit->addWidget(Text1[1], 0, 1, 1, 3);
    // Row r+1 pairs Text1[leftBoxes[r]] with Combo1[r]. For r = 1 that is Text1[4] (备 注一) next to
    // Combo1[1] (类型一).
    const int leftBoxes[4] = {2, 4, 5, 6};
    for (int r = 0; r < 4; ++r) {
        const int i = leftBoxes[r];
        edit->addWidget(Label3[i], r + 1, 0, Qt::AlignRight);
        edit->addWidget(Text1[i], r + 1, 1);
        edit->addWidget(Label3[7 + r], r + 1, 2, Qt::AlignRight);
        edit->addWidget(Combo1[r], r + 1, 3);
    }
    // The remark sits in columns 4 and 5 and spans rows 0 to 4, to the right of every pair.
    edit->addWidget(Label3[3], 0, 4, Qt::AlignRight | Qt::AlignTop);
    edit->addWidget(Text1_3, 0, 5, 5, 1, Qt::AlignTop);
    edit->setColumnStretch(1, 1);
    edit->setColumnStretch(3, 1);
    edit->setColumnStretch(5, 1);
    auto* editBox = new QGroupBox(this);
    editBox->setLayout(edit);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command6, Command1, Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    buttons->addStretch();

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

    // The column argument is ignored; any cell of a row loads the whole row.
    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { loadRow(row); });
    connect(Command6, &QPushButton::clicked, this, [this] { toAddMode(); });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteCustomer(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, windowTitle()); });
    connect(Command4, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeWindow(); });
}

// Each of the six captions goes to its box and label. Columns up to 6 are Text1 boxes and higher
// ones are Combo1[col-7], so i = 0 (col 8) reaches Combo1[1] and i = 3 (col 4) reaches Text1[4]. A
// caption that applyCustomCaption rejects records its column in unusedColumns_. The four lookup
// lists fill Combo1[0..3] in the order given.
void Fbdcs::readCaptionsAndLists()
{
    withConnection(this, [&](Db& db) {
        const auto captions = customerCustomCaptions(db);
        for (int i = 0; i < 6; ++i) {
            const int col = kCustomColumns[i];
            QWidget* box = col <= 6 ? static_cast<QWidget*>(Text1[col]) : static_cast<QWidget*>(Combo1[col - 7]);
            if (!applyCustomCaption(box, Label3[col], captions[size_t(i)]))
                unusedColumns_.push_back(col);
        }
        fillLookupLists(db, Combo1, {"kslx", "kslx1", "kslx2", "kslx3"});
    });
}

// Headers: 序号, then the texts of Label3[1..10], then 停用, 12 in all, so renamed custom captions
// show up in the grid. The saved layout is applied only when the connection work succeeded.
void Fbdcs::RefreshCustomerGrid()
{
    QStringList headers{QStringLiteral("序号")};
    for (int c = 1; c <= 10; ++c)
        headers << Label3[c]->text();
    headers << QStringLiteral("停用");
    if (withConnection(this, [&](Db& db) { showMasterRows(*MSH1, headers, customerGridRows(db), unusedColumns_); }))
        LoadGridLayout(*MSH1, kLayoutCode);
}

void Fbdcs::loadRow(int row)
{
    // The order follows the grid's columns 0..10. Text1_3 stands in position 3, where no Text1 box
    // exists.
    std::vector<QWidget*> controls{Text1[0], Text1[1], Text1[2], Text1_3, Text1[4], Text1[5], Text1[6]};
    controls.insert(controls.end(), Combo1, Combo1 + 4);
    // When loadGridRow returns false, the checkbox and title keep their previous state.
    if (!loadGridRow(*MSH1, row, controls))
        return;
    Check1->setChecked(ticksBox(MSH1->TextMatrix(row, kCustomerDisabledColumn)));
    Label1->setText(modifyTitle(kArea));
}

// The three custom remarks come from Text1[4..6] and the custom types from Combo1[1..3]. Combo1[0]
// is the customer type itself.
void Fbdcs::save()
{
    CustomerEntry e;
    e.key = Text1[0]->text();
    e.name = Text1[1]->text();
    e.code = Text1[2]->text();
    e.remark = Text1_3->toPlainText();
    for (int i = 0; i < 3; ++i) {
        e.remarks[size_t(i)] = Text1[4 + i]->text();
        e.types[size_t(i)] = Combo1[1 + i]->currentText();
    }
    e.type = Combo1[0]->currentText();
    e.disabled = Check1->isChecked();

    CustomerSaved saved;
    // A failed connection returns before anything on screen changes, so the user's entries stay.
    if (!withConnection(this, [&](Db& db) { saved = saveCustomer(db, e, machineText()); }))
        return;
    Label2[0]->setText(saved.typeKey);
    // A refused save keeps the edit area as typed so it can be corrected; only a Done outcome goes
    // on to finishSave and add mode.
    if (showRefusal(this, saved.outcome))
        return;
    finishSave(this, !e.key.isEmpty(), saved.remembered, Combo1 + 1);
    toAddMode();
}

// The question shows code and name, for example "是否真的删除：001--其他  ？？".
void Fbdcs::deleteCustomer()
{
    const QString key = Text1[0]->text();
    const QString name = Text1[1]->text();
    const QString question = QStringLiteral("是否真的删除：") + Text1[2]->text() + QStringLiteral("--") + name
        + QStringLiteral("  ？？");
    // The :: prefix calls the free deleteCustomer from the record layer instead of this member of
    // the same name; a true return from confirmAndDelete leads back to add mode.
    if (confirmAndDelete(this, key, QStringLiteral("请选择需要删除的客商！"), question, Text1[1],
                         [&](Db& db) { return ::deleteCustomer(db, key, name, machineText()); }))
        toAddMode();
}

// Clears as the inherit box says, unticks 停用, refills and returns to add mode.
void Fbdcs::toAddMode()
{
    QList<QWidget*> others{Text1_3, Text1[4], Text1[5], Text1[6]};
    for (QComboBox* combo : Combo1)
        others << combo;
    // Key, name and code go in the first list and the remaining boxes and combos in the second;
    // Check2 tells clearEditArea whether this is an inherit-previous-content clear.
    clearEditArea({Text1[0], Text1[1], Text1[2]}, others, Check2->isChecked());
    Label2[0]->clear();
    Label1->setText(addTitle(kArea));
    Check1->setChecked(false);
    RefreshCustomerGrid();
}

// Runs when the window closes, storing the grid layout under kLayoutCode.
void Fbdcs::closingWork() { SaveGridLayout(*MSH1, kLayoutCode, kUnsetWidth); }
