#pragma once

#include "stock/windows/stock_list_window.h"

class QRadioButton;

// 库存超储短缺查询: goods whose usable stock lies above the upper (超储) or below the lower (短缺)
// limit, with the limit, the stock, the difference and the 合计 row.
class Fckkcyi : public StockListWindow {
    Q_OBJECT
public:
    explicit Fckkcyi(QWidget* parent = nullptr);

    QRadioButton* Option1; // 超储
    QRadioButton* Option2; // 短缺

protected:
    void query() override;
};
