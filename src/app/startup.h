#pragma once

#include <QString>

// What the program sets up once its application object exists, before the first window: its name,
// the Chinese font, and Qt's own texts (file dialogs, a box's right-click menu, standard buttons)
// in Chinese.
void prepareApplication();

// Loads Qt's own zh_CN translation from the folder (Qt's translations folder when empty) and
// installs it. Without the file nothing changes and Qt's texts stay as they are; returns whether
// it was installed.
bool installQtTranslation(const QString& folder = QString());
