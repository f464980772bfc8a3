#pragma once

#include "stock/current_stock.h"
#include "stock/windows/stock_list_window.h"

// 当前库存分布情况: every goods item's stock in each warehouse in use, 数量 over the usable ones,
// 金额 at the standard price, and the 合计 row.
class Fckkcday : public StockListWindow {
    Q_OBJECT
public:
    explicit Fckkcday(QWidget* parent = nullptr);

    const std::vector<WarehouseColumn>& warehouseColumns() const { return warehouses_; }

protected:
    void query() override;

private:
    std::vector<WarehouseColumn> warehouses_;
};
