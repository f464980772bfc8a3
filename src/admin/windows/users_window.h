#pragma once

#include "common/windows/child_window.h"

class GridWidget;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 用户管理
class Fbdus : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdus(QWidget* parent = nullptr);

    QLabel* Label1;            // title: "用户档案---增加" / "用户档案---修改"
    QLabel* Label2[1];         // Label2(0), hidden: the key of the user being changed
    QLineEdit* Text1[3] = {};  // Text1(1) code, Text1(2) name
    QPlainTextEdit* Text1_3;   // Text1(3) remark, several lines
    QCheckBox* Check1;         // 停用
    GridWidget* MSH1;
    QPushButton* Command1;     // 保 存
    QPushButton* Command6;     // 新 增
    QPushButton* Command2;     // 删 除
    QPushButton* Command4;     // 密码重置
    QPushButton* Command3;     // 导 出
    QPushButton* Command5;     // 退 出
    QFrame* Pic1;              // password panel
    QLineEdit* Text2[2];       // new password, again
    QPushButton* Command7;     // 确 定
    QPushButton* Command8;     // 取 消
    QGroupBox* Frame1;         // tips

protected:
    void closingWork() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshUserGrid();
    void toAddState();
    void gridClicked(int row);
    void save();
    void deleteUser();
    void showPasswordPanel();
    void resetPassword();
};
