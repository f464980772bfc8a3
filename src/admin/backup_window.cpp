/*
 * Builds the 数据备份恢复 child window, giving it its object name and title.
 */
#include "admin/backup_window.h"

Fbdshu::Fbdshu(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdshu"));
    setWindowTitle(QStringLiteral("数据备份恢复"));
}
