#pragma once

#include "common/child_window.h"
#include "vouchers/voucher_kind.h"

class GridWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct StatisticsKind;

// The statistics window of one voucher kind: dimensions picked from the kind's catalogue into
// the horizontal and vertical lists, a period, the cross-tab in MSH1, export, and the saved
// layouts of the kind.
class StatisticsWindow : public ChildWindow {
    Q_OBJECT
public:
    StatisticsWindow(VoucherKind kind, QWidget* parent = nullptr);

    const StatisticsKind& kind() const { return kind_; }

    QGroupBox* Frame1;       // 报表横向纵向参数选择
    QListWidget* List1;      // available dimensions
    QLabel* Label1[2];       // "横向", "纵向"
    QListWidget* List3;      // the horizontal dimension
    QListWidget* List2;      // the vertical dimensions, in order
    QPushButton* Command7;   // ">" horizontal
    QPushButton* Command8;   // "<" horizontal
    QPushButton* Command1;   // ">" vertical
    QPushButton* Command2;   // "<" vertical
    QGroupBox* Frame2;       // 统计期间
    QLabel* Label2[2];       // "开始日期", "截止日期"
    QLineEdit* Text1[2];     // start and end date
    QPushButton* Command3;   // 查询
    QGroupBox* Frame3;       // 常用查询统计
    QListWidget* List4;      // names of saved layouts
    QLabel* Label4;          // "名称"
    QLineEdit* Text2;        // the name to save or delete
    QPushButton* Command10;  // 保存
    QPushButton* Command9;   // 删 除
    QLabel* Label3;          // big title
    QPushButton* Command5;   // 导 出
    QPushButton* Command6;   // 退 出
    QLabel* Label5;          // hidden: the stored condition of the layout loaded last
    GridWidget* MSH1;        // the cross-tab

private:
    void buildControls();
    void arrangeControls();
    void load();

    // Moves the selected item of source to the end of target and selects the item that took its
    // place (or the new last one); returns whether anything moved.
    bool moveSelected(QListWidget* source, QListWidget* target);
    void runQuery();
    void exportGrid();
    void RefreshLayoutList();
    void saveLayout();
    void loadLayout();
    void deleteLayout();

    const StatisticsKind& kind_;
};

// 入库单统计
class Fywtjrk : public StatisticsWindow {
    Q_OBJECT
public:
    explicit Fywtjrk(QWidget* parent = nullptr) : StatisticsWindow(VoucherKind::Receipt, parent) {}
};

// 出库单统计
class Fywtjck : public StatisticsWindow {
    Q_OBJECT
public:
    explicit Fywtjck(QWidget* parent = nullptr) : StatisticsWindow(VoucherKind::Issue, parent) {}
};

// 调拨单统计
class Fywtjdb : public StatisticsWindow {
    Q_OBJECT
public:
    explicit Fywtjdb(QWidget* parent = nullptr) : StatisticsWindow(VoucherKind::Transfer, parent) {}
};
