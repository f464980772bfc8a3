#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 类型管理: the six type lists and the units of measure, one kind at a time.
class Fbdlx : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdlx(QWidget* parent = nullptr);

    QLabel* Label1;          // mode: "---增加---" / "---修改---"
    QLabel* Label2;          // "类型名称", beside the kind box
    QComboBox* Combo1;       // kind box: one of the six captions, typed or picked
    QLineEdit* Text1;        // name
    QLineEdit* Text2;        // hidden: the key being edited
    GridWidget* MSH1;
    QPushButton* Command5;   // 新 增
    QPushButton* Command1;   // 保 存
    QPushButton* Command2;   // 删 除
    QPushButton* Command3;   // 导 出
    QPushButton* Command4;   // 退 出
    QGroupBox* Frame1;       // tips

private:
    void RefreshTypeGrid();
    void emptyBoxes();
    void loadRow(int row);
    void save();
    void deleteEntry();
};
