#pragma once

#include "common/windows/child_window.h"

#include <vector>

class ColumnChooser;
class GridWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 客商档案: customers and suppliers in one list.
class Fbdcs : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdcs(QWidget* parent = nullptr);

    QLabel* Label1;              // "客商档案---增加" / "客商档案---修改"
    QLineEdit* Text1[7] = {};    // Text1(0) the hidden key, (1) name, (2) code, (4..6) custom remarks
    QPlainTextEdit* Text1_3;     // Text1(3), the remark of several lines
    QLabel* Label3[11];          // captions of the boxes, also the grid's headers; Label3(0) hidden
    QComboBox* Combo1[4];        // (0) customer type, (1..3) custom types
    QLabel* Label2[1];           // Label2(0), hidden: the type key of the last save
    QCheckBox* Check1;           // 停用
    QCheckBox* Check2;           // 新增时自动继承前一次内容
    QPushButton* Command6;       // 新 增
    QPushButton* Command1;       // 保 存
    QPushButton* Command2;       // 删 除
    QPushButton* Command3;       // 导 出
    QPushButton* Command4;       // 显 示
    QPushButton* Command5;       // 退 出
    ColumnChooser* Pic1;
    GridWidget* MSH1;
    QGroupBox* Frame1;           // tips

    void RefreshCustomerGrid();

protected:
    void closingWork() override;

private:
    void buildControls();
    void readCaptionsAndLists();
    void loadRow(int row);
    void save();
    void deleteCustomer();
    void toAddMode();

    std::vector<int> unusedColumns_; // grid columns of the custom fields without a caption
};
