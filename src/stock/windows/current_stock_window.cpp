/*
 * Window for the current-stock report. The constructor fixes the warehouse columns once from
 * warehousesInUse, and each 查 询 fills the grid from currentStockRows using those same columns.
 */
#include "stock/windows/current_stock_window.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"

#include <QPushButton>

Fckkcday::Fckkcday(QWidget* parent) : StockListWindow(QStringLiteral("当前库存分布情况"), QStringLiteral("fckkcday"), parent)
{
    setObjectName(QStringLiteral("Fckkcday"));
    // The first load uses the captions without warehouses. If it fails, the window stays without
    // warehouse columns.
    if (!loadCommon(currentStockHeaders({})))
        return;
    // The warehouse columns are fixed at load: one for every warehouse in use.
    withConnection(this, [&](Db& db) { warehouses_ = warehousesInUse(db); });
    MSH1->setHeaders(currentStockHeaders(warehouses_));
    MSH1->setRows(2);
    LoadGridLayout(*MSH1, layoutCode_);
}

void Fckkcday::query()
{
    std::vector<QStringList> rows;
    // A connection failure returns and leaves the grid as it was.
    if (!withConnection(this, [&](Db& db) { rows = currentStockRows(db, warehouses_, filterBoxes.filters()); }))
        return;
    if (rows.empty()) {
        Prompt::info(noRecordsText(), QStringLiteral("提示！"), this);
        // On no records the grid keeps a single empty row.
        MSH1->setDataRows({QStringList()});
        return;
    }
    MSH1->setDataRows(std::move(rows));
}
