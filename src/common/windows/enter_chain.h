#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Enter moves the cursor along a window's boxes in the order a user fills them in, as Tab does
// (the box reached has its whole text selected). It moves when Enter comes up in the box it went
// down in, or in whose open drop-down it went down (picking an item moves on once): an Enter
// pressed elsewhere moves nothing when it comes up here, be it on the menu item that opened the
// window or on the message box that put the cursor back in this box. Hidden and disabled boxes
// are passed by. A button may end the chain: the cursor stops on it and the next Enter presses it
// (common/windows/keyboard_entry). Enter in the last box runs the chain's finish, if it has one.
// The chain belongs to the window it is made for.
class EnterChain : public QObject {
public:
    enum class From {
        AnyBox,
        FilledBox, // an empty box keeps the cursor
    };

    EnterChain(QWidget* window, const QList<QWidget*>& boxes, From from = From::AnyBox);

    void setFinish(std::function<void()> finish) { finish_ = std::move(finish); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box of the chain an event went to: the box itself, an editable list's text or its drop-down.
    int boxOf(QObject* watched) const;
    // Whether the cursor moved on or the chain finished.
    bool moveOn(int from);

    QList<QPointer<QWidget>> boxes_;
    From from_;
    std::function<void()> finish_;
    int pressedIn_ = -1;
};
