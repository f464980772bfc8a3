/*
 * Declares the 修改密码 window as a ChildWindow with one constructor.
 */
#pragma once

#include "common/child_window.h"

// 修改密码
class Fsysmodpwd : public ChildWindow {
    Q_OBJECT
public:
    explicit Fsysmodpwd(QWidget* parent = nullptr);
};
