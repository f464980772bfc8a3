#pragma once

#include <QApplication>
#include <QtTest>

// The window system gives a window back the keyboard when a menu, a drop-down or a message box
// over it closes; the offscreen platform of the tests leaves the keyboard with the closed one.
inline bool keyboardBackTo(QWidget* window)
{
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
