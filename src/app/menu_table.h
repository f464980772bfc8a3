#pragma once

#include <QString>
#include <vector>

// One entry of the main window's menus, in display order. A separator has an empty name.
struct MenuEntry {
    QString top;        // top menu name: sys, bd, ywgl, ck, help
    QString name;       // item name (empty for a separator)
    QString caption;
    QString rightsPath; // the right whose refusal hides the item; empty = never hidden
};

struct TopMenu {
    QString name;
    QString caption;
};

const std::vector<TopMenu>& topMenus();
const std::vector<MenuEntry>& menuEntries();
// The item that a rights path hides, or an empty text (exact, case-sensitive).
QString menuItemForPath(const QString& path);
