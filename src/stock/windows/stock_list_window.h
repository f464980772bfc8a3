#pragma once

#include "common/windows/child_window.h"
#include "stock/windows/stock_window_parts.h"

class ColumnChooser;
class GridWidget;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// What the current-stock and the over-stock/shortage windows share: the title, the goods filters,
// 查 询, 显 示 (column chooser), 导 出 (export with its log row), 退 出, the tips and the result
// grid whose widths are saved under the window's layout code when it closes.
class StockListWindow : public ChildWindow {
    Q_OBJECT
public:
    QLabel* Label2;
    GoodsFilterBoxes filterBoxes;
    QPushButton* Command1; // 查 询
    QPushButton* Command2; // 显 示
    QPushButton* Command3; // 导 出
    QPushButton* Command4; // 退 出
    QGroupBox* Frame1;
    ColumnChooser* Pic1;
    GridWidget* MSH1;

protected:
    StockListWindow(const QString& caption, const QString& layoutCode, QWidget* parent);
    // The row beside the filters where a window puts its own controls (the options).
    QHBoxLayout* extraRow;
    // Load steps shared by both windows: tips, empty boxes, the goods-type list; then the grid
    // is built by the window. Returns the warehouses-in-use check's result (false: the message
    // was shown and 查 询 disabled).
    bool loadCommon(const QStringList& headers);
    void closingWork() override;
    virtual void query() = 0;

    QString caption_;
    QString layoutCode_;
};
