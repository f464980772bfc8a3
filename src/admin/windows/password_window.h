#pragma once

#include "common/windows/child_window.h"

class QLineEdit;
class QPushButton;

// 修改密码: the logged-in user changes his own password.
class Fsysmodpwd : public ChildWindow {
    Q_OBJECT
public:
    explicit Fsysmodpwd(QWidget* parent = nullptr);

    bool startsMaximized() const override { return false; }
    bool fixedFrame() const override { return true; }

    // The change (确 定).
    void change();

    QLineEdit* Text1[3] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
