/*
 * Builds the 系统操作日志 child window, giving it its object name and title.
 */
#include "admin/log_viewer.h"

Fbdusjl::Fbdusjl(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdusjl"));
    setWindowTitle(QStringLiteral("系统操作日志"));
}
