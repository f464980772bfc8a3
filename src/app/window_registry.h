#pragma once

#include <QString>
#include <functional>

class ChildWindow;

// The window that a menu item shows, or an empty function while that window is not built yet.
std::function<ChildWindow*()> windowFactory(const QString& menuItem);
