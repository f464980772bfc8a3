/*
 * Declares the 权限管理 window as a ChildWindow with one constructor.
 */
#pragma once

#include "common/child_window.h"

// 权限管理
class Fbdpw : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdpw(QWidget* parent = nullptr);
};
