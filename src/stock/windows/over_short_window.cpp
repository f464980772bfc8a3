/*
 * Builds the over-stock and shortage window on the shared stock list window: two options in the
 * extra row choose which side of the limits to list, and 查 询 fills the grid from overShortReport
 * using the filter boxes. The saved column widths are loaded only when the shared load finds
 * warehouses in use.
 */
#include "stock/windows/over_short_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"
#include "stock/over_short.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

Fckkcyi::Fckkcyi(QWidget* parent) : StockListWindow(QStringLiteral("库存超储短缺查询"), QStringLiteral("fckkcyi"), parent)
{
    setObjectName(QStringLiteral("Fckkcyi"));
    Option1 = new QRadioButton(QStringLiteral("超储"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("短缺"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    extraRow->addWidget(Option1);
    extraRow->addWidget(Option2);
    extraRow->addStretch();
    // Option1 starts checked, so a query made before any click lists over-stock.
    Option1->setChecked(true);
    setTabOrder(filterBoxes.type, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Command1);
    if (loadCommon(overShortHeaders()))
        LoadGridLayout(*MSH1, layoutCode_);
}

void Fckkcyi::query()
{
    OverShortReport report;
    const OverShort option = Option1->isChecked() ? OverShort::Over : OverShort::Short;
    if (!withConnection(this, [&](Db& db) { report = overShortReport(db, option, filterBoxes.filters()); }))
        return;
    // With no goods matched, the grid gets one empty data row, which clears the previous result.
    if (!report.anyGoods) {
        Prompt::info(noRecordsText(), QStringLiteral("提示！"), this);
        MSH1->setDataRows({QStringList()});
        return;
    }
    MSH1->setDataRows(std::move(report.rows));
}
