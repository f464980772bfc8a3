#pragma once

#include <QString>

class Db;

// Appends one row to the operation log on the caller's connection, inside the caller's
// transaction, so that the log row stands or falls with the action it records: the current
// user, the action text and the machine text; the database stamps the time. Throws DbError.
// (A window that logs an action already done calls WriteOperationLog of common/windows.)
void writeOperationLogRow(Db& db, const QString& action, const QString& machine);
