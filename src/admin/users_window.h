#pragma once

#include "common/child_window.h"

// 用户管理
class Fbdus : public ChildWindow {
    Q_OBJECT
public:
    explicit Fbdus(QWidget* parent = nullptr);
};
