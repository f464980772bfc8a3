#pragma once

#include <QString>

class Db;

// The starter database script (db/schema.sql), compiled in.
const char* starterSchemaSql();

// Writes a new database file from the starter script: every table, the initial password's
// hashed form as the default of new users' passwords, and the superuser. Throws DbError.
void createDatabase(const QString& path, const QString& superCode, const QString& superName,
                    const QString& initialPassword);

// Whether an open file is a database of this program: its tables exist and bduser has a row.
bool isProgramDatabase(Db& db);
