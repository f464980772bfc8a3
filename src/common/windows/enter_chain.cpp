/*
 * Moves focus along a fixed list of boxes when Enter is released in the box where it was pressed.
 * It does this by filtering the events of each box and, for a combo box, of its line edit and
 * drop-down view. A key press records the box's index in pressedIn_, and a focus loss clears it. A
 * release then checks that pairing before moving to the next visible, enabled box or calling
 * finish_.
 */
#include "common/windows/enter_chain.h"

#include "common/windows/window_helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {
bool isPlainEnter(const QKeyEvent* key)
{
    // Keypad Enter counts; any other modifier, or an auto-repeated key, does not.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)
           && !key->isAutoRepeat();
}
} // namespace

EnterChain::EnterChain(QWidget* window, const QList<QWidget*>& boxes, From from) : QObject(window), from_(from)
{
    for (QWidget* box : boxes) {
        boxes_.append(box);
        box->installEventFilter(this);
        if (auto* list = qobject_cast<QComboBox*>(box)) {
            if (list->lineEdit())
                list->lineEdit()->installEventFilter(this);
            // The drop-down view is watched too, so an Enter that picks an item is traced back to
            // its list by boxOf.
            list->view()->installEventFilter(this);
        }
    }
}

int EnterChain::boxOf(QObject* watched) const
{
    // A list's text box and its drop-down (a window of its own) lie below the list.
    for (QObject* o = watched; o; o = o->parent())
        for (int i = 0; i < boxes_.size(); ++i)
            if (boxes_[i] == o)
                return i;
    return -1;
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isPlainEnter(static_cast<QKeyEvent*>(event)))
            pressedIn_ = boxOf(watched);
        break;
    case QEvent::KeyRelease: {
        if (!isPlainEnter(static_cast<QKeyEvent*>(event)))
            break;
        const int at = boxOf(watched);
        // Every plain-Enter release clears pressedIn_, so one press moves focus at most once.
        const bool paired = at >= 0 && at == pressedIn_;
        pressedIn_ = -1;
        // Under FilledBox an empty box keeps the cursor and the release goes on to the box
        // unchanged.
        if (!paired || (from_ == From::FilledBox && controlText(boxes_[at]).isEmpty()))
            break;
        // Returning true consumes the release, so the box it came up in never sees it.
        if (moveOn(at))
            return true;
        break;
    }
    case QEvent::FocusOut:
        // The cursor left the box between press and release: that Enter is no longer its own.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && boxOf(watched) == pressedIn_)
            pressedIn_ = -1;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool EnterChain::moveOn(int from)
{
    for (int i = from + 1; i < boxes_.size(); ++i) {
        QWidget* next = boxes_[i];
        // Boxes destroyed since the chain was made read as null through QPointer and are passed
        // by.
        if (next && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Without a finish, Enter in the last box is left to the box itself.
    if (!finish_)
        return false;
    finish_();
    return true;
}
