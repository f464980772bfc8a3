#include "common/windows/child_window.h"

#include "common/windows/keyboard_entry.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QShowEvent>

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) { installKeyboardEntry(); }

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

void ChildWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (frameWatched_ || !maximizesOnActivation())
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frameWatched_ = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, frame,
                [frame](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive) && !(now & Qt::WindowMaximized))
                        QMetaObject::invokeMethod(frame, &QWidget::showMaximized, Qt::QueuedConnection);
                });
    }
}
