/*
 * Declares the 系统操作日志 window as a ChildWindow with one constructor.
 */
#pragma once

#include "common/child_window.h"

// 系统操作日志
class Fbdusjl : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdusjl(QWidget* parent = nullptr);
};
