/*
 * Builds the frame shared by the stock list windows: caption, filter boxes, four buttons, tips and
 * grid, with Enter chained through the filters and each button wired. A subclass adds its controls
 * to extraRow, calls loadCommon from its constructor and implements query; closingWork saves the
 * grid widths under the layout code.
 */
#include "stock/windows/stock_list_window.h"

#include "common/windows/column_chooser.h"
#include "common/windows/enter_chain.h"
#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "stock/current_stock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kUnsetWidth = 1500;
}

StockListWindow::StockListWindow(const QString& caption, const QString& layoutCode, QWidget* parent)
    : ChildWindow(parent), caption_(caption), layoutCode_(layoutCode)
{
    setWindowTitle(caption);
    Label2 = new QLabel(caption, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont font = Label2->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    Label2->setFont(font);
    Label2->setStyleSheet(QStringLiteral("color: blue;"));

    filterBoxes.create(this);
    Command1 = makeNamedButton(this, QStringLiteral("查 询"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("显 示"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command4 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command4"));
    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、\"导出\" 为 导出EXCEL格式."), QStringLiteral("2、\"显示\" 用于调整显示的字段."),
                            QStringLiteral("3、系统会自动记住你上一次在该界面的工作习惯.")});
    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));
    MSH1->setTextColumn(0);

    auto* filters = new QGridLayout;
    filterBoxes.addTo(filters, 0);
    extraRow = new QHBoxLayout;
    // extraRow goes on grid row 2 under the label/box pairs, which addTo puts on rows 0 and 1, and
    // spans all four columns.
    filters->addLayout(extraRow, 2, 0, 1, 4);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Command1, 0, 0);
    buttons->addWidget(Command2, 0, 1);
    buttons->addWidget(Command3, 1, 0);
    buttons->addWidget(Command4, 1, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(filters);
    top->addSpacing(16);
    top->addLayout(buttons);
    top->addStretch();
    top->addWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2, 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addWidget(MSH1, 1);
    // Pic1 is created after the layout and never added to it; loadCommon hides it and 显 示 opens it
    // over the grid.
    Pic1 = new ColumnChooser(this);

    // Enter moves through the four filter boxes to 查 询; Tab follows the same chain and then the
    // other three buttons.
    const QList<QWidget*> chain{filterBoxes.code, filterBoxes.name, filterBoxes.remark, filterBoxes.type, Command1};
    new EnterChain(this, chain);
    setTabOrderAlong(chain + QList<QWidget*>{Command2, Command3, Command4});

    connect(Command1, &QPushButton::clicked, this, [this] { query(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Pic1->open(*MSH1); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { runGridExport(this, *MSH1, caption_, caption_ + QStringLiteral("--导出")); });
    connect(Command4, &QPushButton::clicked, this, [this] { closeWindow(); });
}

bool StockListWindow::loadCommon(const QStringList& headers)
{
    Frame1->setVisible(loginState().showTips());
    Pic1->hide();
    filterBoxes.clear();
    MSH1->setHeaders(headers);
    MSH1->setRows(2);
    bool any = false;
    // any is set only at the end of the lambda, so if the lambda does not complete, any stays
    // false: the not-initialised message shows and 查 询 is disabled.
    withConnection(this, [&](Db& db) {
        filterBoxes.type->clear();
        filterBoxes.type->addItems(lookupNames(db, QStringLiteral("splx")));
        // Clearing the edit text after filling leaves the type filter empty instead of showing the
        // first type.
        filterBoxes.type->clearEditText();
        any = !warehousesInUse(db).empty();
    });
    if (!any) {
        Prompt::info(notInitialisedText(), QStringLiteral("提示！！"), this);
        Command1->setEnabled(false);
    }
    return any;
}

void StockListWindow::closingWork() { SaveGridLayout(*MSH1, layoutCode_, kUnsetWidth); }
