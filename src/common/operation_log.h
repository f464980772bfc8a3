#pragma once

#include <QString>

// Appends one row to the operation log: the current user, the action text and the machine
// text; the database stamps the time. A failing insert shows its description in a message box;
// the caller's action, already done, stays done. Returns whether the row was written.
bool WriteOperationLog(const QString& action, const QString& machine);

class Db;
// The same row written on the caller's connection, inside the caller's transaction, so that the
// log row stands or falls with the action it records. Throws DbError.
void writeOperationLogRow(Db& db, const QString& action, const QString& machine);
