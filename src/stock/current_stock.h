#pragma once

#include "stock/goods_filters.h"

#include <QStringList>
#include <vector>

class Db;

// A warehouse column of the current-stock report: a warehouse in use, and whether its stock is
// usable (counted in 数量).
struct WarehouseColumn {
    qint64 key = 0;
    QString name;
    bool counts = false;
};

// Every warehouse in use, in key order.
std::vector<WarehouseColumn> warehousesInUse(Db& db);

// The grid's captions: 商品编码 … 数量, then one per warehouse.
QStringList currentStockHeaders(const std::vector<WarehouseColumn>& warehouses);

// The report's rows for the goods that pass the filters, each goods row then the 合计 row; empty
// when no goods item passes. Stock is the kept stock per goods item and warehouse (lines whose
// own status is 正常, every date); 数量 sums the usable columns, 金额 is the price as shown
// (two decimals) times 数量.
std::vector<QStringList> currentStockRows(Db& db, const std::vector<WarehouseColumn>& warehouses,
                                          const GoodsFilters& filters);
