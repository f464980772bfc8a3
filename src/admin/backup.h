#pragma once

#include "common/outcome.h"

#include <QString>

// Backup, restore and compaction of the database file, apart from the window.

// What a file action comes to (Outcome). Refused: a check stopped it before any file was touched;
// text is the message, titled "提示！". Failed: a file step failed; text is the failure's
// description. Either way the database file is as it was.

// The database file in use: the login state's DbPath without its trailing ";".
QString databaseFilePath();

// Whether two paths lead to one existing file (the same file, however the paths are written).
bool isSameFile(const QString& a, const QString& b);

// Where a backup goes: the folder of the backup path, then "db1.mdb".
QString backupDestination(const QString& backupPath);

// 备份: a consistent copy of the database, with the database's mode, written beside the
// destination and renamed into place; the file under the backup path as typed is removed
// afterwards when it is another file.
Outcome backupDatabase(const QString& dbPath, const QString& backupPath);

// 恢复: the chosen file, once it proves to be a database of this program, copied INTO the
// database file, which stays the same file with the same mode. Other users' saves wait on its
// lock meanwhile (up to the usual 30 s) and then go into the restored content. A file without
// the kept stock totals (an older backup) goes in with them built; the chosen file stays as it was.
Outcome restoreDatabase(const QString& dbPath, const QString& restorePath);

// Our private work folder under the system's temporary folder, ending in "/"; "" when it
// cannot be made private.
QString TempFolder();

// Compacts the database file at path in place; makeBackup first keeps a copy as "backup.mdb" in
// TempFolder(). Other users' saves wait on the database's lock meanwhile.
Outcome CompactDbFile(const QString& path, bool makeBackup);
