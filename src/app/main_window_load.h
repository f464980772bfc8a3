#pragma once

#include <QSet>
#include <QString>

class Db;

// Restarts the key counter of each empty core table so that its next row gets the key 10001.
void reseedEmptyCoreTables(Db& db);

// The menu items that the main window hides for the logged-in user, by the parameters already
// in the login state: 权限管理 when rights are off; the refused items when they are on (none
// for the superuser).
QSet<QString> hiddenMenuItems(Db& db);

// Every item that rights can hide (kept hidden when the main window's load fails).
QSet<QString> rightsGatedItems();
