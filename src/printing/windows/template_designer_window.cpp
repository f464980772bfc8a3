/*
 * Lets the user build print templates row by row and shows them from the database. buildControls
 * makes the widgets and wires their signals, arrangeControls lays them out, and load fills the
 * lists and reads the template list. Double-clicking a template in List1 fills the grid MSH1 with
 * its rows, and double-clicking a grid row copies that row back into the boxes. Save and delete
 * both read the boxes through entry(). Each checks the entry before it opens a connection, then
 * refreshes the list and the grid for the template just changed.
 */
#include "printing/windows/template_designer_window.h"

#include "common/db.h"
#include "common/windows/enter_chain.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/machine.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "printing/print_items.h"
#include "printing/print_template.h"
#include "printing/template_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The key under which closingWork saves the grid's column layout and ShowTemplateRows loads it
// again.
const QString kLayoutCode = QStringLiteral("fbddy");
constexpr int kUnsetWidth = 1000;
// List1 items keep the kind and the name in separate roles, so a double-click never has to split
// the shown "kind--name" text.
constexpr int kKindRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

// Typed text is kept only as edit text: NoInsert stops Enter from adding it to the list, and no
// completer fills it in while the user types.
QComboBox* editableList(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(20);
    return box;
}

// Replaces a list's entries; its text is left empty.
void fillList(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

// The order matters: arrangeControls places widgets that buildControls made, and load fills and
// resets them afterwards.
Fbddy::Fbddy(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbddy"));
    setWindowTitle(QStringLiteral("打印设置"));
    buildControls();
    arrangeControls();
    load();
}

void Fbddy::buildControls()
{
    Combo1[0] = editableList(this, QStringLiteral("Combo1(0)"));
    Combo1[1] = editableList(this, QStringLiteral("Combo1(1)"));
    Combo1[2] = editableList(this, QStringLiteral("Combo1(2)"));
    Combo1[3] = editableList(this, QStringLiteral("Combo1(3)"));
    Combo2 = editableList(this, QStringLiteral("Combo2"));
    Combo2->setMinimumContentsLength(18);

    // Caption i belongs to Text1[i], so this order must match the indices listed in the header.
    const QString captions[11] = {QStringLiteral("打印名称"), QStringLiteral("整体横距"), QStringLiteral("整体纵距"),
                                  QStringLiteral("开始横距"), QStringLiteral("开始纵距"), QStringLiteral("结束横距"),
                                  QStringLiteral("结束纵距"), QStringLiteral("固定字符"), QStringLiteral("直线宽度"),
                                  QStringLiteral("表体行数"), QStringLiteral("序号")};
    for (int i = 0; i < 11; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Label1[i] = new QLabel(captions[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setBuddy(Text1[i]);
    }
    const QString checks[4] = {QStringLiteral("默认"), QStringLiteral("表体"), QStringLiteral("数字"), QStringLiteral("直线")};
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new QCheckBox(checks[i], this);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    }

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);

    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command5 = makeNamedButton(this, QStringLiteral("退出"), QStringLiteral("Command5"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    // Enter moves on to the next shown box and ends on 保 存, which the next Enter presses.
    new EnterChain(this, enterChain() << Command1);

    // The list is refilled on every keystroke, and also when the text is set from code.
    // fillPrintItems ignores text that is not a known kind, so a half-typed kind leaves the old
    // items.
    connect(Combo1[0], &QComboBox::editTextChanged, this, [this](const QString& text) { fillPrintItems(text); });
    connect(Combo1[0], &QComboBox::activated, this, [this] { fillPrintItems(Combo1[0]->currentText()); });
    // Only a pick from the list shows or hides the fixed-text box; typing the fixed-text label by
    // hand does not.
    connect(Combo2, &QComboBox::activated, this,
            [this] { showFixedTextBox(Combo2->currentText() == fixedTextLabel()); });
    connect(Check1[3], &QCheckBox::toggled, this, [this] { showLineBoxes(); });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, windowTitle()); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ShowTemplateRows(item->data(kKindRole).toString(), item->data(kNameRole).toString());
    });
    // Only the row of a double-click matters; any column loads the whole row.
    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { loadGridRow(row); });
}

void Fbddy::arrangeControls()
{
    // Each logical column takes two grid columns, the caption at col*2 and the box at col*2+1. For
    // example, place(Label1[0], Text1[0], 0, 1, 3) puts the caption in grid column 2 and the box
    // in columns 3 to 5.
    auto* form = new QGridLayout(Frame1);
    form->setHorizontalSpacing(8);
    auto place = [form](QWidget* caption, QWidget* box, int row, int col, int span = 1) {
        form->addWidget(caption, row, col * 2, Qt::AlignRight);
        form->addWidget(box, row, col * 2 + 1, 1, span);
    };
    auto* kindLabel = new QLabel(QStringLiteral("单据名称"), Frame1);
    auto* itemLabel = new QLabel(QStringLiteral("打印内容"), Frame1);
    auto* fontLabel = new QLabel(QStringLiteral("字体"), Frame1);
    auto* styleLabel = new QLabel(QStringLiteral("字型"), Frame1);
    auto* sizeLabel = new QLabel(QStringLiteral("字号"), Frame1);
    kindLabel->setBuddy(Combo1[0]);
    itemLabel->setBuddy(Combo2);
    place(kindLabel, Combo1[0], 0, 0);
    place(Label1[0], Text1[0], 0, 1, 3);
    place(itemLabel, Combo2, 1, 0, 3);
    place(Label1[7], Text1[7], 1, 2);
    place(fontLabel, Combo1[1], 2, 0);
    place(styleLabel, Combo1[2], 2, 1);
    place(sizeLabel, Combo1[3], 2, 2);
    place(Label1[1], Text1[1], 3, 0);
    place(Label1[2], Text1[2], 3, 1);
    place(Label1[9], Text1[9], 3, 2);
    place(Label1[3], Text1[3], 4, 0);
    place(Label1[4], Text1[4], 4, 1);
    place(Label1[10], Text1[10], 4, 2);
    place(Label1[5], Text1[5], 5, 0);
    place(Label1[6], Text1[6], 5, 1);
    place(Label1[8], Text1[8], 5, 2);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* c : Check1)
        checks->addWidget(c);
    checks->addStretch();
    // The ticks start at grid column 1 and span five columns, so they sit under the boxes and not
    // under the captions.
    form->addLayout(checks, 6, 1, 1, 5);
    // Only the box columns (1, 3, 5) grow when the window widens; the caption columns keep their
    // natural width.
    for (int c : {1, 3, 5})
        form->setColumnStretch(c, 1);
    // Hidden boxes keep their place, so that the frame does not jump when 直线 is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1[5], Text1[6], Text1[7], Text1[8], Label1[5], Label1[6],
                                                      Label1[7], Label1[8]}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3, Command5})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    // The frame and the template list share the spare width 3 to 2, and the buttons keep their own
    // width.
    top->addWidget(Frame1, 3);
    top->addLayout(buttons);
    top->addWidget(List1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The grid takes all spare height below the top row.
    layout->addWidget(MSH1, 1);

    // Tab follows the screen: the boxes, the ticks under them, then the buttons beside, the list and the grid.
    setTabOrderAlong(enterChain() << Check1[0] << Check1[1] << Check1[2] << Check1[3] << Command1 << Command2
                                  << Command3 << Command5 << List1 << MSH1);
}

QList<QWidget*> Fbddy::enterChain() const
{
    // The order follows the form row by row, except that 序号 comes last, after 直线宽度.
    return {Combo1[0], Text1[0], Combo2,   Text1[7], Combo1[1], Combo1[2], Combo1[3], Text1[1],
            Text1[2],  Text1[9], Text1[3], Text1[4], Text1[5],  Text1[6],  Text1[8],  Text1[10]};
}


// Resets every box to its defaults: 表体行数 10, the distances and line values "0", font 宋体 常规 12. It
// then reads the template list.
void Fbddy::load()
{
    fillList(Combo1[0], templateKinds());
    fillList(Combo1[1], {QStringLiteral("宋体"), QStringLiteral("楷体"), QStringLiteral("黑体"), QStringLiteral("隶书"),
                         QStringLiteral("幼圆")});
    fillList(Combo1[2], {QStringLiteral("加粗"), QStringLiteral("常规"), QStringLiteral("倾斜")});
    QStringList sizes;
    // Font sizes 7 to 50 inclusive, 44 entries.
    for (int size = 7; size <= 50; ++size)
        sizes << QString::number(size);
    fillList(Combo1[3], sizes);
    for (QLineEdit* box : Text1)
        box->clear();
    // The end point and width boxes start hidden until 直线 is ticked.
    for (int i : {5, 6, 8}) {
        Text1[i]->hide();
        Label1[i]->hide();
    }
    showFixedTextBox(false);
    fillList(Combo2, {});
    Text1[9]->setText(QStringLiteral("10"));
    for (int i : {1, 2, 3, 4, 5, 6, 8})
        Text1[i]->setText(QStringLiteral("0"));
    Combo1[1]->setEditText(QStringLiteral("宋体"));
    Combo1[2]->setEditText(QStringLiteral("常规"));
    Combo1[3]->setEditText(QStringLiteral("12"));
    LoadTemplateList();
}

// The same key and width are used each time, so ShowTemplateRows restores the widths saved here.
void Fbddy::closingWork() { SaveGridLayout(*MSH1, kLayoutCode, kUnsetWidth); }

void Fbddy::LoadTemplateList()
{
    std::vector<TemplateId> templates;
    // If the read fails, the function returns before clearing, so the list keeps its old entries.
    if (!withConnection(this, [&](Db& db) { templates = listTemplates(db); }))
        return;
    List1->clear();
    for (const TemplateId& id : templates) {
        auto* item = new QListWidgetItem(id.kind + QStringLiteral("--") + id.name, List1);
        item->setData(kKindRole, id.kind);
        item->setData(kNameRole, id.name);
    }
}

void Fbddy::ShowTemplateRows(const QString& kind, const QString& name)
{
    std::vector<QStringList> rows;
    // A failed read returns before the headers are set, so the grid keeps what it showed.
    if (!withConnection(this, [&](Db& db) { rows = templateGridRows(db, {kind, name}); }))
        return;
    MSH1->setHeaders(templateGridCaptions());
    for (int col : templateGridYesNoColumns()) {
        for (QStringList& r : rows) {
            // Only the exact texts "False" and "True" are replaced; any other value in a yes/no
            // column stays as read.
            if (r.at(col) == QLatin1String("False"))
                r[col] = QStringLiteral("否");
            else if (r.at(col) == QLatin1String("True"))
                r[col] = QStringLiteral("是");
        }
        MSH1->setColAlignment(col, 4);
    }
    MSH1->setDataRows(std::move(rows));
    // The saved layout is applied only after the headers and rows are in place.
    LoadGridLayout(*MSH1, kLayoutCode);
}

void Fbddy::fillPrintItems(const QString& kind)
{
    // Text that is not one of the template kinds changes nothing.
    if (!templateKinds().contains(kind))
        return;
    QStringList labels;
    for (const PrintItem& item : fixedPrintItems(kind))
        labels << item.label;
    fillList(Combo2, labels);
    // The custom fields in use follow; a failed read leaves the fixed items.
    QStringList custom;
    // Custom labels come after the fixed items. A failed read leaves only the fixed items.
    if (withConnection(this, [&](Db& db) { custom = customPrintItemLabels(db, kind); }))
        Combo2->addItems(custom);
    // Adding items to an empty list can select its first entry, so the selection and text are
    // cleared again after the custom items.
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QString());
}

void Fbddy::showFixedTextBox(bool shown)
{
    Text1[7]->setVisible(shown);
    Label1[7]->setVisible(shown);
}

void Fbddy::showLineBoxes()
{
    const bool line = Check1[3]->isChecked();
    for (int i : {5, 6, 8}) {
        Text1[i]->setVisible(line);
        Label1[i]->setVisible(line);
    }
}

// Every box is read as raw text, hidden ones included. Nothing is parsed here; templateSaveRefusal
// and templateDeleteRefusal judge the values.
TemplateRowEntry Fbddy::entry() const
{
    TemplateRowEntry e;
    e.kind = Combo1[0]->currentText();
    e.name = Text1[0]->text();
    e.fontName = Combo1[1]->currentText();
    e.fontStyle = Combo1[2]->currentText();
    e.fontSize = Combo1[3]->currentText();
    e.item = Combo2->currentText();
    e.fixedText = Text1[7]->text();
    e.offsetX = Text1[1]->text();
    e.offsetY = Text1[2]->text();
    e.startX = Text1[3]->text();
    e.startY = Text1[4]->text();
    e.endX = Text1[5]->text();
    e.endY = Text1[6]->text();
    e.lineWidth = Text1[8]->text();
    e.rowsPerPage = Text1[9]->text();
    e.number = Text1[10]->text();
    e.isDefault = Check1[0]->isChecked();
    e.body = Check1[1]->isChecked();
    e.numeric = Check1[2]->isChecked();
    e.line = Check1[3]->isChecked();
    return e;
}

// Kind, name, fonts and distances stay filled, so the next row of the same template needs only its
// own values.
void Fbddy::clearForNextRow()
{
    Text1[10]->clear();
    Text1[7]->clear();
    for (int i : {5, 6, 8})
        Text1[i]->setText(QStringLiteral("0"));
}

void Fbddy::save()
{
    const TemplateRowEntry e = entry();
    // The entry is checked before any connection opens, and a refused entry never reaches the
    // database.
    if (auto refusal = templateSaveRefusal(e)) {
        showRefusal(this, *refusal);
        return;
    }
    TemplateSaveResult result;
    const bool ran = withConnection(this, [&](Db& db) {
        // The callback lets saveTemplateRow ask the user a yes/no question in this window while
        // the save runs.
        result = saveTemplateRow(
            db, e, [this](const QString& question) { return Prompt::yesNo(question, QStringLiteral("提示！！"), this); },
            machineText());
    });
    // Nothing is shown or refreshed after a failed connection or a cancelled save. If showRefusal
    // reports a refused outcome, it has already shown it.
    if (!ran || result.cancelled || showRefusal(this, result.outcome))
        return;
    showOutcome(this, result.outcome);
    clearForNextRow();
    // The list is refreshed before the grid, so a template saved for the first time appears in the
    // list too.
    LoadTemplateList();
    ShowTemplateRows(e.kind, e.name);
}

void Fbddy::deleteRow()
{
    const TemplateRowEntry e = entry();
    if (auto refusal = templateDeleteRefusal(e)) {
        showRefusal(this, *refusal);
        return;
    }
    Outcome outcome;
    if (!withConnection(this, [&](Db& db) { outcome = deleteTemplateRow(db, e, machineText()); }))
        return;
    showOutcome(this, outcome);
    // The boxes are cleared only on success, but the list and grid are refreshed either way.
    if (outcome.done())
        clearForNextRow();
    LoadTemplateList();
    ShowTemplateRows(e.kind, e.name);
}

void Fbddy::loadGridRow(int row)
{
    // Nothing is loaded from a grid with no data rows (fewer than 2 rows, or an empty name in row
    // 1) or from row 0, the header.
    if (MSH1->Rows() < 2 || MSH1->TextMatrix(1, 1).isEmpty() || row < 1 || row >= MSH1->Rows())
        return;
    // Grid columns follow the order of templateGridCaptions: 0 kind, 1 name, 2 默认, 3 and 4 整体
    // distances, 5 表体行数, 6 序号, 7 表体, 8 item, 9 fixed text, 10 to 12 font, 13 数字, 14 直线, 15 to 18
    // start and end points, 19 直线宽度.
    auto cell = [&](int col) { return MSH1->TextMatrix(row, col); };
    setControlText(Combo1[0], cell(0));
    Text1[0]->setText(cell(1));
    // The yes/no columns hold 是 or 否 after ShowTemplateRows, so only 是 ticks the box.
    Check1[0]->setChecked(cell(2) == QStringLiteral("是"));
    Text1[1]->setText(cell(3));
    Text1[2]->setText(cell(4));
    Text1[9]->setText(cell(5));
    Text1[10]->setText(cell(6));
    Check1[1]->setChecked(cell(7) == QStringLiteral("是"));
    // The item is set after the kind, so if setting the kind refills and empties Combo2 through
    // fillPrintItems, the item is still put back.
    Combo2->setEditText(cell(8));
    Text1[7]->setText(cell(9));
    // A fixed text shows its box, so that the text being saved again can be seen.
    showFixedTextBox(cell(8) == fixedTextLabel());
    Combo1[1]->setEditText(cell(10));
    Combo1[2]->setEditText(cell(11));
    Combo1[3]->setEditText(cell(12));
    Check1[2]->setChecked(cell(13) == QStringLiteral("是"));
    Check1[3]->setChecked(cell(14) == QStringLiteral("是"));
    // setChecked emits toggled only when the state changes, so the line boxes are matched to the
    // tick here directly.
    showLineBoxes();
    Text1[3]->setText(cell(15));
    Text1[4]->setText(cell(16));
    Text1[5]->setText(cell(17));
    Text1[6]->setText(cell(18));
    Text1[8]->setText(cell(19));
}
