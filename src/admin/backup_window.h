/*
 * Declares the 数据备份恢复 window as a ChildWindow with one constructor.
 */
#pragma once

#include "common/child_window.h"

// 数据备份恢复
class Fbdshu : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdshu(QWidget* parent = nullptr);
};
