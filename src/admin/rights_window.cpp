/*
 * Builds the 权限管理 child window, giving it its object name and title.
 */
#include "admin/rights_window.h"

Fbdpw::Fbdpw(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdpw"));
    setWindowTitle(QStringLiteral("权限管理"));
}
