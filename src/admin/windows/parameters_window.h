#pragma once

#include "common/windows/child_window.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// 参数设置: edits the parameter rows of bdcombo.
class Fsyssel : public ChildWindow {
    Q_OBJECT
public:
    explicit Fsyssel(QWidget* parent = nullptr);

    // 确定: validates and saves every parameter, then closes the main window.
    void save();

    QTabWidget* SSTab1 = nullptr;
    QCheckBox* Check1[12] = {};
    QLineEdit* Text4 = nullptr;
    QLabel* Label1[12] = {};
    QLineEdit* Text1[12] = {};
    QLabel* Label2[18] = {};
    QLineEdit* Text2[18] = {};
    QLineEdit* Text3[2] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QGroupBox* Frame1 = nullptr;

private:
    void load();
};
