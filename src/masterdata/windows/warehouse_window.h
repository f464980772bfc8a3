#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 仓库档案
class Fbdck : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdck(QWidget* parent = nullptr);

    QLabel* Label1;          // title: "仓库档案---增加" / "仓库档案---修改"
    QLabel* Label2[2];       // Label2(0) "仓库名称"; Label2(1), hidden: the key being edited
    QLineEdit* Text1;        // name
    QCheckBox* Check1;       // 停用
    QCheckBox* Check2;       // 不是有效库存
    QLabel* Label3;          // "备注"
    QPlainTextEdit* Text2;   // remark, several lines
    GridWidget* MSH1;
    QPushButton* Command5;   // 新增
    QPushButton* Command1;   // 保 存
    QPushButton* Command2;   // 删 除
    QPushButton* Command3;   // 导 出
    QPushButton* Command4;   // 退 出
    QGroupBox* Frame1;       // tips

protected:
    void closingWork() override;

private:
    void RefreshWarehouseGrid();
    // Back to adding: empty key and name; the flags and the remark stay for the next entry.
    void toAddMode();
    void loadRow(int row);
    void save();
    void deleteWarehouse();
};
