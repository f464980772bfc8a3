/*
 * Builds the 修改密码 child window, giving it its object name and title.
 */
#include "admin/password_window.h"

Fsysmodpwd::Fsysmodpwd(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fsysmodpwd"));
    setWindowTitle(QStringLiteral("修改密码"));
}
