#include "common/windows/keyboard_entry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
// The line edit that shows a box's text: the box itself, an editable list's or a spin box's.
QLineEdit* lineEditOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit;
    if (auto* list = qobject_cast<QComboBox*>(box))
        return list->isEditable() ? list->lineEdit() : nullptr;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// A push button that does not take Enter itself: outside dialogs buttons answer only Space.
QPushButton* plainButton(QObject* watched)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || button != QApplication::focusWidget() || !button->isEnabled() || button->autoDefault()
        || button->isDefault())
        return nullptr;
    return button;
}

class KeyboardEntry : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusIn(watched, static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::MouseButtonPress:
            if (watched != clickedEdit_)
                clickedEdit_ = nullptr;
            break;
        case QEvent::MouseButtonRelease:
            // Selected once the click has placed the cursor, unless it dragged a selection.
            if (clickedEdit_ && watched == clickedEdit_) {
                if (!clickedEdit_->hasSelectedText())
                    selectWholeText(clickedBox_);
                clickedEdit_ = nullptr;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return enterOnButton(watched, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    void focusIn(QObject* watched, Qt::FocusReason reason)
    {
        auto* box = qobject_cast<QWidget*>(watched);
        QLineEdit* edit = box ? lineEditOf(box) : nullptr;
        if (!edit)
            return;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            selectWholeText(box);
            break;
        case Qt::MouseFocusReason:
            // The press that follows places the cursor; the release selects.
            clickedEdit_ = edit;
            clickedBox_ = box;
            break;
        default:
            // Coming back from another window or a list keeps the box as it was left.
            break;
        }
    }

    // Enter presses a focused button when it is released, as Space does.
    bool enterOnButton(QObject* watched, QKeyEvent* key)
    {
        if (!isEnterKey(key) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        QPushButton* button = plainButton(watched);
        if (!button)
            return false;
        if (key->type() == QEvent::KeyPress) {
            pressedButton_ = button;
        } else if (!key->isAutoRepeat() && pressedButton_ == button) {
            pressedButton_ = nullptr;
            button->click();
        }
        return true;
    }

    QPointer<QLineEdit> clickedEdit_;
    QPointer<QWidget> clickedBox_;
    QPointer<QPushButton> pressedButton_;
};
} // namespace

void installKeyboardEntry()
{
    static QPointer<KeyboardEntry> filter;
    if (filter || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    filter = new KeyboardEntry(qApp);
    qApp->installEventFilter(filter);
}

// Every program that has child windows gets it as soon as its application object exists, so the
// windows shown before the first child window (the login) have it too.
Q_COREAPP_STARTUP_FUNCTION(installKeyboardEntry)

void selectWholeText(QWidget* box)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) {
        spin->selectAll();
        return;
    }
    if (QLineEdit* edit = box ? lineEditOf(box) : nullptr)
        edit->selectAll();
}
