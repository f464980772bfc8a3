#pragma once

#include <QString>
#include <functional>

// What child windows may ask of the main window. The main window installs these; tests may
// install their own.
struct Shell {
    std::function<void(const QString&)> setCaption;
    std::function<void()> closeMainWindow;
    // Shows the child window of a menu item (creating and loading it when it is not open) and
    // returns it; nullptr when the item has no window.
    std::function<class ChildWindow*(const QString& menuItem)> showWindow;
};

Shell& shell();
