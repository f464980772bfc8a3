#pragma once

#include <QString>
#include <QStringList>

class Db;

// The starter database script (db/schema.sql), compiled in.
const char* starterSchemaSql();
// The statements of a database script, comments left out; a trigger stays one statement.
QStringList schemaStatements(const QString& script);

// Writes a new database file from the starter script: every table, the initial password's
// hashed form as the default of new users' passwords, and the superuser. Throws DbError.
void createDatabase(const QString& path, const QString& superCode, const QString& superName,
                    const QString& initialPassword);

// The message for a file that is not a database of this program.
QString notProgramDatabaseText(const QString& path);

// Whether an open file is a database of this program: its tables exist and bduser has a row.
bool isProgramDatabase(Db& db);
