/*
 * Declares the 参数设置 window as a ChildWindow with one constructor.
 */
#pragma once

#include "common/child_window.h"

// 参数设置
class Fsyssel : public ChildWindow {
    Q_OBJECT
public:
    explicit Fsyssel(QWidget* parent = nullptr);
};
