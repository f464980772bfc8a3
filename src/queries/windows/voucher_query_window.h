#pragma once

#include "common/windows/child_window.h"
#include "queries/query_kind.h"

class ColumnChooser;
class GridWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
struct QueryFilters;

// The query window of one voucher kind: the filter block, 清单 (line mode for the next search),
// 清 空, 查 询, 退 出, 导 出, 显 示, the result grid and its column chooser. A double-click on a
// result row opens its voucher in the entry window under the modify right.
class VoucherQueryWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit VoucherQueryWindow(VoucherKind kind, QWidget* parent = nullptr);

    VoucherKind kind() const { return kind_; }

    QLabel* Label2;          // title
    QLabel* Label1[17];      // captions of the filter controls, in filter order
    QFrame* Shape1;          // the rectangle around the filter block
    QLineEdit* Text1[13];    // filter texts (4, 5 and 8 hidden on the transfer window)
    QComboBox* Combo1[6];    // 0 warehouse, 1 type, 2 goods type, 3 customer type / receiving
                             // warehouse, 4 custom-field item, 5 status
    QCheckBox* Check1;       // 清单
    QPushButton* Command1;   // 清 空
    QPushButton* Command2;   // 查 询
    QPushButton* Command3;   // 退 出
    QPushButton* Command4;   // 显 示
    QPushButton* Command5;   // 导 出
    GridWidget* MSH1;
    ColumnChooser* Pic1;

    // 查 询, 清 空 and the double-click of a result row.
    void search();
    void clearFilters();
    void reopenRow(int row);

protected:
    void closingWork() override;

private:
    void buildControls();
    void arrangeControls();
    void load();
    void exportGrid();
    QueryFilters filters() const;
    // The filter boxes in the order Enter and Tab walk them.
    QList<QWidget*> filterChain() const;

    VoucherKind kind_;
};
