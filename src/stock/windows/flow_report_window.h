#pragma once

#include "common/windows/child_window.h"
#include "stock/windows/stock_window_parts.h"

class ColumnChooser;
class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 进销存流量查询: per goods item the opening, in, out and closing of a period from the user's
// flow journal, and on a double-click the item's ledger with its running balance; a ledger row
// opens its voucher.
class Fckkcjxc : public ChildWindow {
    Q_OBJECT
public:
    explicit Fckkcjxc(QWidget* parent = nullptr);

    GoodsFilterBoxes filterBoxes; // Text1(7), Text1(6), Text1(9), Combo1(2)
    QComboBox* Combo1_0;   // 仓库名称, objectName "Combo1(0)"
    QCheckBox* Check1;     // 包含调拨
    QLineEdit* Text1_0;    // 查询日期, objectName "Text1(0)"
    QLineEdit* Text1_1;    // 至, objectName "Text1(1)"
    QPushButton* Command1; // 查 询
    QPushButton* Command4; // 退 出
    QPushButton* Command5; // 导 出 (report)
    QPushButton* Command2; // 显 示 (report)
    QPushButton* Command3; // 导 出 (ledger)
    QPushButton* Command6; // 显 示 (ledger)
    QGroupBox* Frame1;
    QLabel* Label2[2];
    ColumnChooser* Pic1;
    GridWidget* MSH1;      // report
    GridWidget* MSH2;      // ledger

    void query();
    void showLedger(int row);
    void openLedgerVoucher(int row);

protected:
    void closingWork() override;

private:
    void buildControls();
    // The start date of the 查 询 that made the report: the ledger starts from it.
    QString reportStart_;
};
