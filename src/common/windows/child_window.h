#pragma once

#include <QWidget>

// Base of every child window of the main window. A window does its load in its constructor and
// its closing work (saving grid layouts) in closingWork(), which runs once when it closes. Every
// child window gets the program's keyboard entry: common/windows/keyboard_entry.h says what it holds.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);

    // Whether the main window shows it maximised.
    virtual bool startsMaximized() const { return true; }
    // Whether the main window gives it a fixed, non-resizable frame (dialog-like windows).
    virtual bool fixedFrame() const { return false; }
    // Whether it fills the main window again whenever it becomes the active window.
    virtual bool maximizesOnActivation() const { return false; }

    // Closes the window (its frame in the main window, if it has one).
    void closeWindow();

    // Puts the cursor in the window's first box in Tab order (a text box, a list, a spin box),
    // as a window opened from the menu starts. A window without one keeps its focus.
    void focusFirstBox();

protected:
    virtual void closingWork() {}
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool closed_ = false;
    bool frameWatched_ = false;
};
