/*
 * Builds, fills and drives the entry window shared by receipts, issues and transfers. The
 * constructor builds the controls, lays them out and then loads the kind's setup (lists, custom
 * captions, number flags) from the database. The line grid and its editors belong to a
 * VoucherLineEditor that the window only aliases and calls. Label3 is the state the other steps
 * share: empty means a new voucher, a key means a saved one. Save, delete and void read it, and
 * the title, the export name and the print action depend on it. Save packs every header box and
 * the grid's lines into a VoucherSaveInput, writes back what saveVoucher returns, and on a refusal
 * moves the focus to the box or cell it names.
 */
#include "vouchers/windows/voucher_entry_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/text_clean.h"
#include "common/windows/column_chooser.h"
#include "common/windows/enter_chain.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "vouchers/voucher_actions.h"
#include "vouchers/voucher_reader.h"
#include "vouchers/voucher_save.h"
#include "vouchers/voucher_window_setup.h"
#include "vouchers/windows/voucher_line_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kUnsetLayoutWidth = 1000;
// voidShown reads the button's own caption to choose between voiding and restoring, so these two
// captions carry the shown voucher's state between clicks.
const QString kVoidCaption = QStringLiteral("作 废");
const QString kRestoreCaption = QStringLiteral("取消作废");

// Only the first tip (which header lists must be chosen) and the second (the date's caption)
// change with the kind. A kind not in the switch would leave both with empty text.
QStringList tipsOf(VoucherKind kind)
{
    QString first;
    QString date;
    switch (kind) {
    case VoucherKind::Receipt:
        first = QStringLiteral("仓库名称、客商名称、入库类型");
        date = QStringLiteral("入库日期");
        break;
    case VoucherKind::Issue:
        first = QStringLiteral("仓库名称、客商名称、出库类型");
        date = QStringLiteral("出库日期");
        break;
    case VoucherKind::Transfer:
        first = QStringLiteral("仓库名称、调拨类型");
        date = QStringLiteral("调拨日期");
        break;
    }
    return {QStringLiteral("1、%1 必须选择.具体选择项在菜单“基本档案”下各子菜单增加.").arg(first),
            QStringLiteral("2、%1必须填写，格式为：yyyy-mm-dd .").arg(date),
            QStringLiteral("3、\"显示\" 用于调整显示的字段."), QStringLiteral("4、系统会自动记住你上一次在该界面的工作习惯.")};
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QComboBox* headerList(QWidget* parent, int index)
{
    auto* box = new QComboBox(parent);
    // The object name "Combo1(i)" is how applyRefusalFocus finds a header list from the box name a
    // refusal carries, so it must keep this pattern.
    box->setObjectName(QStringLiteral("Combo1(%1)").arg(index));
    box->setEditable(true);
    // A typed name is neither completed nor added to the list: only the save checks it.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

// Fills a list; its text becomes the first item, or stays empty when asked to.
void fillList(QComboBox* box, const QStringList& items, bool firstAsText)
{
    box->clear();
    box->addItems(items);
    if (!firstAsText || items.isEmpty()) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

} // namespace

// The order matters: load fills controls that buildControls creates and arrangeControls places.
VoucherEntryWindow::VoucherEntryWindow(VoucherKind kind, QWidget* parent) : ChildWindow(parent), kind_(kind)
{
    const VoucherKindInfo& info = voucherKindInfo(kind_);
    // The object name is "F" followed by the kind's menu item.
    setObjectName(QStringLiteral("F") + info.menuItem);
    setWindowTitle(info.documentName);
    buildControls();
    arrangeControls();
    load();
}

// Creates every control with the object names the rest of the window relies on. It also wires the
// Enter chain and the event filters and connects the buttons to their actions.
void VoucherEntryWindow::buildControls()
{
    const VoucherKindInfo& info = voucherKindInfo(kind_);
    Label1 = makeTitleLabel(this);
    Check1 = makeInheritBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));

    // Captions 3 to 6 belong to the custom fields; load sets them from the kind's setup, or hides
    // them.
    const QString captions[11] = {QStringLiteral("序列号"), QStringLiteral("单据号码"), info.warehouseLabel,
                                  QString(), QString(), QString(), QString(), info.counterpartLabel,
                                  info.typeLabel, info.dateLabel, QStringLiteral("备注")};
    for (int i = 0; i < 11; ++i)
        Label2[i] = namedLabel(this, QStringLiteral("Label2(%1)").arg(i), captions[i]);
    Label3 = namedLabel(this, QStringLiteral("Label3"));
    // Drawn like an input box that cannot be typed into.
    Label3->setFrameShape(QFrame::Panel);
    Label3->setFrameShadow(QFrame::Sunken);
    Label3->setAutoFillBackground(true);
    Label3->setBackgroundRole(QPalette::Base);
    // Label4 is never shown; save writes into it the type, counterpart and warehouse keys it
    // looked up, and the key of a voucher it created.
    for (int i = 0; i < 4; ++i) {
        Label4[i] = namedLabel(this, QStringLiteral("Label4(%1)").arg(i));
        Label4[i]->hide();
    }

    // Index 3 is skipped because the remark is the multi-line Text1_3, so Text1[3] stays null.
    for (int i : {0, 1, 2, 4}) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    Text1[4]->setAlignment(Qt::AlignCenter);
    Text1_3 = new QPlainTextEdit(this);
    Text1_3->setObjectName(QStringLiteral("Text1(3)"));
    // Without this, Tab would insert a tab into the remark instead of moving on, which would break
    // the tab order set in arrangeControls.
    Text1_3->setTabChangesFocus(true);
    for (int i = 0; i < 5; ++i)
        Combo1[i] = headerList(this, i);

    Command5 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command5"));
    Command6 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command6"));
    Command8 = makeNamedButton(this, QStringLiteral("删 行"), QStringLiteral("Command8"));
    Command9 = makeNamedButton(this, QStringLiteral("打 印"), QStringLiteral("Command9"));
    Command1 = makeNamedButton(this, QStringLiteral("新 增"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, kVoidCaption, QStringLiteral("Command4"));
    Command7 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command7"));

    // The editor owns the grid, both cell editors and the pick list; the window keeps aliases for
    // its layout, tab order, export and column chooser.
    lines = new VoucherLineEditor(kind_, this);
    MSH1 = lines->MSH1;
    Text2 = lines->Text2;
    Combo2 = lines->Combo2;
    MSF1 = lines->MSF1;

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"), tipsOf(kind_));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox, QLabel { color: blue; }"));
    Pic1 = new ColumnChooser(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));

    // Enter in a filled box moves on along number, warehouse, counterpart, date, type.
    new EnterChain(this, {Text1[0], Combo1[4], Combo1[3], Text1[4], Combo1[0]}, EnterChain::From::FilledBox);
    // Keys and the cursor in any header box put the pick list away (this filter runs before the chain's).
    for (QWidget* box : headerBoxes()) {
        // An editable list sends its keys and focus to its inner line edit, so the filter goes on
        // both.
        box->installEventFilter(this);
        if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
            list->lineEdit()->installEventFilter(this);
    }

    connect(Command1, &QPushButton::clicked, this, &VoucherEntryWindow::newVoucher);
    connect(Command2, &QPushButton::clicked, this, &VoucherEntryWindow::save);
    connect(Command3, &QPushButton::clicked, this, &VoucherEntryWindow::deleteShown);
    connect(Command4, &QPushButton::clicked, this, &VoucherEntryWindow::voidShown);
    connect(Command5, &QPushButton::clicked, this, [this] {
        // The export is named after the kind's document name followed by the shown key; an unsaved
        // voucher gives just the document name.
        runGridExport(this, *MSH1, voucherKindInfo(kind_).documentName + Label3->text());
    });
    connect(Command6, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command7, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(Command8, &QPushButton::clicked, this, [this] { lines->deleteSelectedLines(); });
}

// Places the header in a grid of caption/box column pairs above a body of line grid, button column
// and tips. It also sets the tab order.
void VoucherEntryWindow::arrangeControls()
{
    // Four columns of caption and box: key, number, warehouse, counterpart; the remark; custom
    // remarks, date and type; custom types level with date and type.
    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->addWidget(Label2[0], 0, 0);
    header->addWidget(Label3, 0, 1);
    header->addWidget(Label2[1], 1, 0);
    header->addWidget(Text1[0], 1, 1);
    header->addWidget(Label2[2], 2, 0);
    header->addWidget(Combo1[4], 2, 1);
    header->addWidget(Label2[7], 3, 0);
    // The customer box is wide and reaches under the remark; a transfer's receiving warehouse is
    // an ordinary box.
    header->addWidget(Combo1[3], 3, 1, 1, kind_ == VoucherKind::Transfer ? 1 : 3);
    header->addWidget(Label2[10], 0, 2, Qt::AlignRight | Qt::AlignTop);
    // The remark spans rows 0 to 2 of column 3; row 3 is left to the wide customer box.
    header->addWidget(Text1_3, 0, 3, 3, 1);
    header->addWidget(Label2[6], 0, 4);
    header->addWidget(Text1[2], 0, 5);
    header->addWidget(Label2[5], 1, 4);
    header->addWidget(Text1[1], 1, 5);
    header->addWidget(Label2[9], 2, 4);
    header->addWidget(Text1[4], 2, 5);
    header->addWidget(Label2[8], 3, 4);
    header->addWidget(Combo1[0], 3, 5);
    header->addWidget(Label2[4], 2, 6);
    header->addWidget(Combo1[2], 2, 7);
    header->addWidget(Label2[3], 3, 6);
    header->addWidget(Combo1[1], 3, 7);
    // Only the box columns stretch; the caption columns keep their natural width.
    for (int c : {1, 3, 5, 7})
        header->setColumnStretch(c, 1);
    // The remark is made as tall as three single-line rows and the two gaps between them, matching
    // the three rows it spans.
    Text1_3->setFixedHeight(Text1[0]->sizeHint().height() * 3 + header->verticalSpacing() * 2);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addSpacing(24);
    top->addWidget(Check1);
    top->addStretch();

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command5, Command6, Command8, Command9, Command1, Command2, Command3, Command4, Command7})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* tips = new QVBoxLayout;
    tips->addWidget(Frame1);
    tips->addStretch();
    // The tips column keeps a fixed width so the line grid takes any extra width.
    Frame1->setFixedWidth(220);

    auto* body = new QHBoxLayout;
    body->addWidget(MSH1, 1);
    body->addLayout(buttons);
    body->addLayout(tips);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(header);
    layout->addLayout(body, 1);

    // Tab follows the Enter chain through the header, then the other boxes, the grid (and the pick
    // list while it is open) and the buttons.
    setTabOrderAlong({Text1[0], Combo1[4], Combo1[3], Text1[4], Combo1[0], Combo1[1], Combo1[2], Text1[1], Text1[2],
                      Text1_3, MSH1, MSF1, Command5, Command6, Command8, Command9, Command1, Command2, Command3,
                      Command4, Command7, Check1});
}

// Every header input that gets the window's event filter. Text1_3 is listed because Text1[3] does
// not exist.
QList<QWidget*> VoucherEntryWindow::headerBoxes() const
{
    return {Text1[0], Text1[1], Text1[2], Text1_3, Text1[4], Combo1[0], Combo1[1], Combo1[2], Combo1[3], Combo1[4]};
}

// Resets the window to an empty new voucher, then fills it from the kind's setup. If the
// connection fails, the lists stay empty and both number flags stay "0".
void VoucherEntryWindow::load()
{
    const VoucherKindInfo& info = voucherKindInfo(kind_);
    Frame1->setVisible(loginState().showTips());
    Pic1->hide();
    // The pick list and both cell editors start hidden; the line editor shows them on demand.
    MSF1->hide();
    Text2->hide();
    Combo2->hide();
    Label4[3]->clear();

    Label3->clear();
    Label1->setText(info.titleNew);
    for (int i : {0, 1, 2, 4})
        Text1[i]->clear();
    Text1_3->clear();
    for (QComboBox* box : Combo1)
        fillList(box, {}, false);
    // Set before the read so that a failed read leaves number checking off.
    NumberRequired = NumberUnique = QStringLiteral("0");
    // A new voucher is dated today, e.g. "2024-03-05" in the yyyy-MM-dd form the tips ask for.
    Text1[4]->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // The grid gets its header row and one empty line before the lists are filled.
    lines->InitLineGrid();

    VoucherWindowSetup setup;
    if (!withConnection(this, [&](Db& db) { setup = readVoucherWindowSetup(db, kind_); }))
        return;
    NumberUnique = setup.numberUnique;
    NumberRequired = setup.numberRequired;
    // Caption i goes to Label2[3+i] and customFields[i]: 0 to Combo1[1], 1 to Combo1[2], 2 to
    // Text1[1], 3 to Text1[2]. A missing caption hides both the caption and its box.
    QWidget* customFields[4] = {Combo1[1], Combo1[2], Text1[1], Text1[2]};
    for (int i = 0; i < 4; ++i) {
        const auto& caption = setup.captions[size_t(i)];
        Label2[3 + i]->setText(caption.value_or(QString()));
        Label2[3 + i]->setVisible(caption.has_value());
        customFields[i]->setVisible(caption.has_value());
    }
    fillList(Combo1[1], setup.customType1, false);
    fillList(Combo1[2], setup.customType2, false);
    // Type, warehouse and counterpart start on their first entry; the two custom types start
    // empty.
    fillList(Combo1[0], setup.types, true);
    lines->setUnits(setup.units);
    fillList(Combo1[4], setup.warehouses, true);
    fillList(Combo1[3], setup.counterparts, true);
    Text1[0]->setFocus();
}

// On closing, the line grid's column layout is stored under the kind's layout code.
void VoucherEntryWindow::closingWork() { SaveGridLayout(*MSH1, voucherKindInfo(kind_).layoutCode, kUnsetLayoutWidth); }

void VoucherEntryWindow::refreshTitle()
{
    const VoucherKindInfo& info = voucherKindInfo(kind_);
    Label1->setText(Label3->text().isEmpty() ? info.titleNew : info.titleSaved);
}

// Each activation re-derives the title from Label3, which is how a cleared key turns the title
// back to "new" for kinds other than issue.
bool VoucherEntryWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshTitle();
    return ChildWindow::event(event);
}

void VoucherEntryWindow::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the window itself: a label passes its clicks on, but it is a control.
    if (!childAt(event->position().toPoint()))
        refreshTitle();
    ChildWindow::mousePressEvent(event);
}

// The MDI frame is only the parent once the window is shown. frameWatched_ keeps later shows from
// connecting aboutToActivate a second time.
void VoucherEntryWindow::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (frameWatched_)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frameWatched_ = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &VoucherEntryWindow::refreshTitle);
    }
}

// This filter does not consume the event: it hides the pick list and lets the box and the Enter
// chain still see it.
bool VoucherEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease)
        lines->hidePickList();
    return ChildWindow::eventFilter(watched, event);
}

// With Check1 unticked, ClearVoucher runs, which still keeps date, type, counterpart and
// warehouse.
void VoucherEntryWindow::startNewVoucher()
{
    if (Check1->isChecked()) {
        Label3->clear();
        lines->startOver();
    } else {
        ClearVoucher();
    }
}

void VoucherEntryWindow::newVoucher()
{
    startNewVoucher();
    // The issue window titles a new voucher at once; the others wait for the next title refresh.
    if (kind_ == VoucherKind::Issue)
        Label1->setText(voucherKindInfo(kind_).titleNew);
}

// Leaves Text1[4] and Combo1[0], [3] and [4] untouched so the next voucher keeps its date and main
// lists. The void button's caption is not reset.
void VoucherEntryWindow::ClearVoucher()
{
    Label3->clear();
    for (int i : {0, 1, 2})
        Text1[i]->clear();
    Text1_3->clear();
    for (int i : {1, 2}) {
        Combo1[i]->setCurrentIndex(-1);
        Combo1[i]->setEditText(QString());
    }
    lines->startOver();
}

// Gathers the header's texts and the grid's lines, runs the save and writes its results back.
// Number, looked-up keys and zeroed prices are written back even when the save refuses. Only a
// completed save sets Label3 and the saved title.
void VoucherEntryWindow::save()
{
    // Cleared first, so that afterwards Label4[3] holds a key only if this save created the
    // voucher.
    Label4[3]->clear();
    VoucherSaveInput input;
    input.kind = kind_;
    // An empty key tells the save to create a voucher; a key makes it update that one.
    input.key = Label3->text();
    input.number = Text1[0]->text();
    input.remark1 = Text1[1]->text();
    input.remark2 = Text1[2]->text();
    input.remark = Text1_3->toPlainText();
    input.date = Text1[4]->text();
    input.typeName = Combo1[0]->currentText();
    input.customType1 = Combo1[1]->currentText();
    input.customType2 = Combo1[2]->currentText();
    input.counterpart = Combo1[3]->currentText();
    input.warehouse = Combo1[4]->currentText();
    // Quantities and prices are the full stored values, not the rounded text in the grid.
    input.gridRows = lines->linesForSave();
    // Only "1" turns a flag on; any other text from the setup, "0" included, leaves it off.
    input.numberRequired = NumberRequired == QStringLiteral("1");
    input.numberUnique = NumberUnique == QStringLiteral("1");

    VoucherSaveResult result;
    // If the guarded call does not complete, nothing below runs and the window keeps its contents.
    if (!runGuarded(this, [&] { result = saveVoucher(input); }))
        return;
    Text1[0]->setText(result.number);
    Label4[0]->setText(result.typeKey);
    Label4[1]->setText(result.counterpartKey);
    Label4[2]->setText(result.warehouseKey);
    // Unless the PriceRequired parameter reads 1, the price of each saved line is shown as 0.
    if (numericValue(loginState().PriceRequired) != 1)
        lines->zeroPrices(result.lineCount);
    // A refused save leaves Label3 as it was, so the voucher is still new, or still the same saved
    // one.
    if (!result.outcome.done()) {
        Prompt::info(result.outcome.text, result.outcome.title, this);
        applyRefusalFocus(result.outcome);
        return;
    }

    if (result.wasNew)
        Label4[3]->setText(result.key);
    Label3->setText(result.key);
    // Adding items to an empty list would make its first item the text, so the typed custom type
    // is kept and put back after the remembered types are appended.
    for (auto [box, texts] : {std::pair{Combo1[1], &result.rememberedType1}, std::pair{Combo1[2], &result.rememberedType2}}) {
        const QString typed = box->currentText();
        box->addItems(*texts);
        box->setEditText(typed);
    }
    Prompt::info(result.outcome.text, result.outcome.title, this);
    Label1->setText(voucherKindInfo(kind_).titleSaved);
    // Hides a pick list that stayed open during the save, for the issue kind only.
    if (kind_ == VoucherKind::Issue)
        lines->hidePickList();
}

// A refusal names either a header box by object name (e.g. "Combo1(4)") or a grid cell. An empty
// or unknown name moves the focus nowhere.
void VoucherEntryWindow::applyRefusalFocus(const Outcome& refusal)
{
    if (!refusal.focusesCell()) {
        if (QWidget* box = refusal.focus.isEmpty() ? nullptr : findChild<QWidget*>(refusal.focus))
            box->setFocus();
        return;
    }
    // A voucher without lines sends the user to the grid, on the first line's code.
    if (refusal.row == 1 && refusal.col == VoucherLineEditor::Code)
        MSH1->setFocus();
    // The unit column gets the unit list, any other column the text editor.
    lines->setCurrentCell(refusal.row, refusal.col);
    if (refusal.col == VoucherLineEditor::Unit)
        lines->ShowUnitEditor();
    else
        lines->ShowCellEditor();
}

// Deletes the saved voucher in Label3 after a confirmation, then clears the window as 新 增 would.
void VoucherEntryWindow::deleteShown()
{
    const VoucherKindInfo& info = voucherKindInfo(kind_);
    const QString key = Label3->text();
    const QString number = Text1[0]->text();
    if (key.isEmpty()) {
        Prompt::info(QStringLiteral("请选择需要删除的单据！"), QStringLiteral("提示！！"), this);
        return;
    }
    // The question names the document, key and number, and still steers the user toward voiding.
    if (!Prompt::yesNo(QStringLiteral("是否真的删除%1：%2--%3 ？？建议使用作废功能！！").arg(info.documentName, key, number),
                       QStringLiteral("提示！！"), this))
        return;
    Outcome result;
    // It stops if the guarded call does not complete or showRefusal reports a refusal; the voucher
    // stays on screen then.
    if (!runGuarded(this, [&] { result = deleteVoucher(kind_, key, number); }) || showRefusal(this, result))
        return;
    startNewVoucher();
    Label1->setText(info.titleNew);
}

// Voids or restores the shown voucher, depending on the button's current caption, and flips the
// caption on success.
void VoucherEntryWindow::voidShown()
{
    const QString caption = Command4->text();
    const QString key = Label3->text();
    if (key.isEmpty()) {
        // The issue window names the button's caption as it reads; the others always say 作废.
        const QString action = kind_ == VoucherKind::Issue ? caption : QStringLiteral("作废");
        Prompt::info(QStringLiteral("请选择需要%1的单据！").arg(action), QStringLiteral("提示！！"), this);
        return;
    }
    // With blanks stripped the void caption reads 作废 and voids; 取消作废 does not match, so it
    // restores.
    const bool voidIt = StripBlanks(caption) == QStringLiteral("作废");
    Outcome result;
    if (!runGuarded(this, [&] { result = setVoucherVoid(kind_, key, Text1[0]->text(), voidIt); })
        || showRefusal(this, result))
        return;
    Command4->setText(voidIt ? kRestoreCaption : kVoidCaption);
    Label1->setText(voucherKindInfo(kind_).titleSaved);
}

// Header texts come from the stored voucher; the lists themselves are not reloaded, so a value
// missing from a list is still shown as text.
void VoucherEntryWindow::showStoredVoucher(const StoredVoucher& voucher, const std::map<QString, StoredLineValues>& stored)
{
    Label3->setText(voucher.key);
    Text1[0]->setText(voucher.number);
    Text1[1]->setText(voucher.remark1);
    Text1[2]->setText(voucher.remark2);
    Text1_3->setPlainText(voucher.remark);
    Text1[4]->setText(voucher.date);
    setControlText(Combo1[3], voucher.counterpart);
    setControlText(Combo1[0], voucher.typeName);
    setControlText(Combo1[1], voucher.customType1);
    setControlText(Combo1[2], voucher.customType2);
    setControlText(Combo1[4], voucher.warehouse);
    // Any status other than "正常" counts as voided and offers 取消作废.
    Command4->setText(voucher.status == QStringLiteral("正常") ? kVoidCaption : kRestoreCaption);
    lines->showStoredLines(voucher.lines, stored);
    // Called last, so the title follows the key just put in Label3.
    refreshTitle();
}
