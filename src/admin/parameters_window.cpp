/*
 * Builds the 参数设置 child window, giving it its object name and title.
 */
#include "admin/parameters_window.h"

Fsyssel::Fsyssel(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fsyssel"));
    setWindowTitle(QStringLiteral("参数设置"));
}
