#pragma once

#include <QString>

// app.txt in the program's folder names the database: one line, the path followed by ";".

// The program's folder (where app.txt and the default db1.mdb live).
QString programFolder();
// Overrides the program's folder (tests).
void setProgramFolder(const QString& folder);

// The database line as start-up reads it: the first line of app.txt used unchanged, or the
// folder followed by "/db1.mdb;" when the file is missing, unreadable or its first line empty.
QString readDbLine(const QString& folder);

// Whether the picker accepts a chosen path: not empty and containing "/db1.mdb" (lower case).
bool pickerAccepts(const QString& path);
// Rewrites app.txt atomically with the single line path + ";" ended by CR LF.
bool writeDbLine(const QString& folder, const QString& path);
