#pragma once

#include <QString>
#include <QStringList>

class Db;

// The starter database script (db/schema.sql), compiled in.
const char* starterSchemaSql();
// The statements of a database script, comments left out; a trigger stays one statement.
QStringList schemaStatements(const QString& script);

// Writes a new database file, readable and writable by its owner only, from the starter script:
// every table, the initial password's hashed form as the default of new users' passwords, and
// the superuser. Throws DbError.
void createDatabase(const QString& path, const QString& superCode, const QString& superName,
                    const QString& initialPassword);

// Where a database is kept when nobody chose another place: db1.mdb in the user's data folder for
// the program (the platform's standard application data location, ~/.local/share/<name>/ on
// Linux), outside any build or program folder. Needs the application's name set.
QString defaultDatabasePath();

// The message for a file that is not a database of this program.
QString notProgramDatabaseText(const QString& path);

// Whether an open file is a database of this program: its tables exist and bduser has a row.
bool isProgramDatabase(Db& db);
