#include "admin/users_window.h"

Fbdus::Fbdus(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdus"));
    setWindowTitle(QStringLiteral("用户管理"));
}
