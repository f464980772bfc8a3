/*
 * Closes a child window through its MDI frame when it has one, and runs closingWork only on the
 * first close event.
 */
#include "common/child_window.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

void ChildWindow::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        closingWork();
    }
    event->accept();
}
