/*
 * Maintains warehouse records. The grid lists the warehouses, and a double-click loads one into
 * the boxes with its key held in the hidden Label2[1]; save and delete act on that key. After a
 * save or delete goes through, the window returns to adding and refills the grid. Column widths
 * are restored from the stored layout on each refill and stored again when the window closes.
 */
#include "masterdata/windows/warehouse_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "masterdata/warehouse_records.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// This is the layout name under which the grid's column widths are stored and read back.
const QString kLayoutCode = QStringLiteral("fbdck");
constexpr int kUnsetWidth = 1500;
// This text serves as the window title, the export title and the base of the add and modify
// titles.
const QString kArea = QStringLiteral("仓库档案");
} // namespace

Fbdck::Fbdck(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdck"));
    setWindowTitle(kArea);

    Label1 = makeTitleLabel(this);
    Label2[0] = new QLabel(QStringLiteral("仓库名称"), this);
    Label2[0]->setObjectName(QStringLiteral("Label2(0)"));
    Label2[1] = new QLabel(this);
    Label2[1]->setObjectName(QStringLiteral("Label2(1)"));
    // Label2[1] holds the loaded warehouse's key and stays hidden; it is empty while adding.
    Label2[1]->hide();
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Check1 = new QCheckBox(QStringLiteral("停用"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("不是有效库存"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Label3 = new QLabel(QStringLiteral("备注"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Tab moves to the next control instead of typing a tab into the remark.
    Text2->setTabChangesFocus(true);
    // The remark box is four text lines high plus 12 pixels.
    Text2->setFixedHeight(Text2->fontMetrics().lineSpacing() * 4 + 12);

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    Command5 = makeNamedButton(this, QStringLiteral("新增"), QStringLiteral("Command5"));
    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command4"));

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、有效库存：可以使用的库存. "),
                            QStringLiteral("2、残次品可以单独设置仓库进行管理."),
                            QStringLiteral("3、寄存或者借入/借出也可以单独设置仓库进行管理."),
                            QStringLiteral("4、可以物理存放地点相同，电脑管理名称不同.")});

    auto* form = new QGridLayout;
    form->addWidget(Label2[0], 0, 0);
    form->addWidget(Text1, 0, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(Check1);
    flags->addWidget(Check2);
    flags->addStretch();
    form->addLayout(flags, 1, 1);
    form->addWidget(Label3, 2, 0, Qt::AlignTop);
    form->addWidget(Text2, 2, 1);
    layOutSmallMasterWindow(this, Label1, form, 420, {Command5, Command1, Command2, Command3, Command4}, Frame1,
                            MSH1);

    connect(MSH1, &GridWidget::gridDoubleClicked, this, [this](int row, int) { loadRow(row); });
    connect(Command5, &QPushButton::clicked, this, [this] {
        toAddMode();
        RefreshWarehouseGrid();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteWarehouse(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, windowTitle()); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Load: an empty new warehouse, both flags unticked.
    RefreshWarehouseGrid();
    toAddMode();
    // Only the opening empties the remark; after a save or a New it carries over to the next
    // entry.
    Text2->clear();
    Frame1->setVisible(loginState().showTips());
}

// Stores the grid's column widths under kLayoutCode as the window closes, for LoadGridLayout to
// restore on the next refill.
void Fbdck::closingWork() { SaveGridLayout(*MSH1, kLayoutCode, kUnsetWidth); }

void Fbdck::RefreshWarehouseGrid()
{
    std::vector<QStringList> rows;
    if (!withConnection(this, [&](Db& db) { rows = warehouseGridRows(db); }))
        return;
    // Cleared down to one column of the grid's own width first, so widths changed by hand do not
    // outlive a refill.
    MSH1->setCols(1);
    MSH1->setColWidth(0, -1);
    MSH1->setHeaders({QStringLiteral("序号"), QStringLiteral("仓库名称"), QStringLiteral("停用"),
                      QStringLiteral("无效库存"), QStringLiteral("备注")});
    MSH1->setDataRows(std::move(rows));
    // The stored layout is applied last, after the clear-down and the refill, so the stored widths
    // replace the widths set above.
    LoadGridLayout(*MSH1, kLayoutCode);
}

void Fbdck::toAddMode()
{
    Label1->setText(addTitle(kArea));
    Label2[1]->clear();
    Text1->clear();
}

void Fbdck::loadRow(int row)
{
    // Grid columns 0, 1 and 4 go to key, name and remark; the two flag columns are skipped here
    // (nullptr) and read below as ticks.
    if (!loadGridRow(*MSH1, row, {Label2[1], Text1, nullptr, nullptr, Text2}))
        return;
    Label1->setText(modifyTitle(kArea));
    // Columns 2 and 3 hold the 停用 and 无效库存 texts, which ticksBox turns into a tick or none.
    Check1->setChecked(ticksBox(MSH1->TextMatrix(row, 2)));
    Check2->setChecked(ticksBox(MSH1->TextMatrix(row, 3)));
}

void Fbdck::save()
{
    // The key comes from the hidden label; a non-empty one makes this a change of an existing
    // warehouse, which finishSave is told.
    const WarehouseEntry entry{Label2[1]->text(), Text1->text(), Check1->isChecked(), Check2->isChecked(),
                               Text2->toPlainText()};
    if (auto refusal = warehouseEntryRefusal(entry)) {
        showRefusal(this, *refusal);
        return;
    }
    Outcome outcome;
    if (!withConnection(this, [&](Db& db) { outcome = saveWarehouse(db, entry); }))
        return;
    if (showRefusal(this, outcome))
        return;
    finishSave(this, !entry.key.isEmpty());
    toAddMode();
    RefreshWarehouseGrid();
}

void Fbdck::deleteWarehouse()
{
    const QString key = Label2[1]->text();
    const QString name = Text1->text();
    // The :: prefix reaches the free function deleteWarehouse; inside this member the bare name
    // would find the member itself.
    if (!confirmAndDelete(this, key, QStringLiteral("请选择需要删除的仓库名称！"),
                          QStringLiteral("是否真的删除：") + name + QStringLiteral("  ？？"), Text1,
                          [&](Db& db) { return ::deleteWarehouse(db, key, name); }))
        return;
    toAddMode();
    RefreshWarehouseGrid();
}
