#pragma once

#include <QString>
#include <functional>

// What child windows may ask of the main window. The main window installs these; tests may
// install their own.
struct Shell {
    std::function<void(const QString&)> setCaption;
    std::function<void()> closeMainWindow;
};

Shell& shell();
