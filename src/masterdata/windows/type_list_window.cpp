/*
 * Manages one type list at a time. The editable kind box picks the list by its caption, the grid
 * shows that list's entries, and a double-click loads an entry's name and hidden key into the
 * boxes. Save and delete both build a TypeEntry from the caption, the key and the name, check it,
 * and run the database work through withConnection. When that goes through, they empty the boxes,
 * refill the grid and set the mode label back to adding. An empty key means a new entry.
 */
#include "masterdata/windows/type_list_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/export.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "masterdata/type_list_records.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These are the mode label texts: adding while the key box is empty, modifying after a grid row
// was loaded.
const QString kAddMode = QStringLiteral("---增加---");
const QString kModifyMode = QStringLiteral("---修改---");
} // namespace

Fbdlx::Fbdlx(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdlx"));
    setWindowTitle(QStringLiteral("类型管理"));

    Label1 = makeTitleLabel(this);
    Label2 = new QLabel(QStringLiteral("类型名称"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // NoInsert keeps a typed caption out of the list, so the list holds only the captions added at
    // load.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    Command5 = makeNamedButton(this, QStringLiteral("新 增"), QStringLiteral("Command5"));
    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command4"));

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、客商类型、商品类型、出库类型、入库类型、调拨类型、计量单位 在这个界面进行管理. "),
                            QStringLiteral("2、不同类型的切换，通过下拉框选择."),
                            QStringLiteral("3、各种类型至少有一个基本档案，否则对应的单据将不能保存。")});

    auto* form = new QGridLayout;
    form->addWidget(Label2, 0, 0);
    form->addWidget(Combo1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("名称"), this), 1, 0);
    form->addWidget(Text1, 1, 1);
    form->setRowStretch(2, 1);
    layOutSmallMasterWindow(this, Label1, form, 320, {Command5, Command1, Command2, Command3, Command4}, Frame1,
                            MSH1);

    // Load: the six captions, the goods types shown.
    for (const QString& kind : typeListKinds())
        Combo1->addItem(lookupKindCaption(kind));
    // These load steps run before the connects below, so selecting the first caption here fires
    // none of the handlers.
    Combo1->setCurrentIndex(0);
    emptyBoxes();
    RefreshTypeGrid();
    Label1->setText(kAddMode);
    Frame1->setVisible(loginState().showTips());

    // Any change of the kind's text, typed or picked, empties the boxes: a loaded key is only
    // ever saved or deleted within the kind it was loaded from.
    connect(Combo1, &QComboBox::editTextChanged, this, [this] { emptyBoxes(); });
    // Only a picked caption refills the grid; typing in the box just empties the boxes through
    // editTextChanged above.
    connect(Combo1, &QComboBox::activated, this, [this] {
        emptyBoxes();
        RefreshTypeGrid();
    });
    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { loadRow(row); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        emptyBoxes();
        RefreshTypeGrid();
        Label1->setText(kAddMode);
    });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteEntry(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, Combo1->currentText()); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void Fbdlx::RefreshTypeGrid()
{
    const QString caption = Combo1->currentText();
    std::vector<QStringList> rows;
    // The caption is turned back into its kind to read the rows; on a failed connection the grid
    // keeps its old contents.
    if (!withConnection(this, [&](Db& db) { rows = typeGridRows(db, typeKindOfCaption(caption)); }))
        return;
    MSH1->setCols(1);
    MSH1->setColWidth(0, 3000);
    // Column 0 is headed by the kind's caption and holds the names, and column 1 holds the key;
    // loadRow reads them in that order.
    MSH1->setHeaders({caption, QStringLiteral("序号")});
    MSH1->setDataRows(std::move(rows));
    MSH1->setColWidth(0, 2500);
}

void Fbdlx::emptyBoxes()
{
    Text1->clear();
    Text2->clear();
}

void Fbdlx::loadRow(int row)
{
    // Grid columns go to Text1 (name) and Text2 (key) in order; the label turns to modifying only
    // when loadGridRow reports a loaded row.
    if (loadGridRow(*MSH1, row, {Text1, Text2}))
        Label1->setText(kModifyMode);
}

void Fbdlx::save()
{
    // TypeEntry takes the kind caption, the key and the name, in that order; deleteEntry builds it
    // the same way.
    const TypeEntry entry{Combo1->currentText(), Text2->text(), Text1->text()};
    if (auto refusal = typeSaveInputRefusal(entry)) {
        showRefusal(this, *refusal);
        return;
    }
    Outcome outcome;
    if (!withConnection(this, [&](Db& db) { outcome = saveTypeEntry(db, entry); }))
        return;
    if (showRefusal(this, outcome))
        return;
    // A non-empty key means the entry already existed, so finishSave is told it was a
    // modification.
    finishSave(this, !entry.key.isEmpty());
    emptyBoxes();
    RefreshTypeGrid();
    Label1->setText(kAddMode);
}

void Fbdlx::deleteEntry()
{
    const TypeEntry entry{Combo1->currentText(), Text2->text(), Text1->text()};
    if (auto refusal = typeDeleteInputRefusal(entry)) {
        showRefusal(this, *refusal);
        return;
    }
    std::optional<Outcome> refusal;
    // The entry is checked against the database before asking, so one that is refused is never
    // offered for deletion.
    if (!withConnection(this, [&](Db& db) { refusal = typeReferenceRefusal(db, entry); }))
        return;
    if (refusal) {
        showRefusal(this, *refusal);
        return;
    }
    // The question names the kind's caption and the entry's name; deleteTypeEntry runs only when
    // confirmAndDelete goes through.
    if (!confirmAndDelete(this, entry.key, QString(),
                          QStringLiteral("是否真的删除：") + entry.caption + QStringLiteral("--") + entry.name
                              + QStringLiteral("  ？？"),
                          Text1, [&](Db& db) { return deleteTypeEntry(db, entry); }))
        return;
    emptyBoxes();
    RefreshTypeGrid();
    Label1->setText(kAddMode);
}
