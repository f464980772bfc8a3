/*
 * Gives every child window shared behaviour. The constructor installs the application-wide
 * keyboard filter. closeEvent runs the subclass's closingWork at most once, however many close
 * events arrive. For windows that ask to refill the main window on activation, showEvent hooks the
 * surrounding QMdiSubWindow the first time the window is shown. closeWindow and focusFirstBox are
 * called from the window's own code: the first closes the frame when there is one, and the second
 * walks the focus chain for the first box Tab could reach.
 */
#include "common/windows/child_window.h"

#include "common/windows/keyboard_entry.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

namespace {
// A box takes typed text or a choice. Grids, trees, buttons and ticks are not boxes.
bool isBox(const QWidget* w)
{
    // Read-only text widgets are not boxes, since typing cannot replace their text; combo boxes,
    // spin boxes and list views count as boxes whatever their state.
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QListView*>(w);
}
} // namespace

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) { installKeyboardEntry(); }

void ChildWindow::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void ChildWindow::focusFirstBox()
{
    // Starts after this widget and stops when the chain comes back to it or ends; widgets of other
    // windows are passed over by the isAncestorOf test rather than ending the walk.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Only widgets Tab itself could land on count: inside this window, with no focus proxy,
        // tab-focusable, enabled and visible.
        if (!isAncestorOf(w) || w->focusProxy() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus
            || !w->isEnabled() || !w->isVisible())
            continue;
        if (isBox(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // closed_ keeps closingWork from running again on a second close event; the event is accepted
    // either way.
    if (!closed_) {
        closed_ = true;
        closingWork();
    }
    event->accept();
}

void ChildWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The connection is made once per window; frameWatched_ stays false when the parent is not an
    // MDI frame, so a later show tries again.
    if (frameWatched_ || !maximizesOnActivation())
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frameWatched_ = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, frame,
                [frame](Qt::WindowStates before, Qt::WindowStates now) {
                    // Acts only when the frame turns active and is not already maximised;
                    // showMaximized is queued so it runs after this state change has finished, not
                    // inside the signal.
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive) && !(now & Qt::WindowMaximized))
                        QMetaObject::invokeMethod(frame, &QWidget::showMaximized, Qt::QueuedConnection);
                });
    }
}
