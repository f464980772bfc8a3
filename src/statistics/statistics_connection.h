#pragma once

#include <QString>
#include <optional>

class Db;

// Makes a connection ready for the statistics statements: the date functions year() and
// month() that the dimension expressions use, and the connection switched to read-only
// (PRAGMA query_only), so that nothing a statistics statement holds can change the database.
void prepareStatisticsConnection(Db& db);

// Why a statement may not run on a statistics connection: it does not compile (a syntax error, a
// column or table that does not exist, a read the connection does not allow; description is the
// engine's text), or it holds more than one statement, or it would write. nullopt when it is one
// read-only statement. Throws DbError when the engine cannot compile anything (a busy, unreadable
// or damaged file).
struct StatementRefusal {
    bool doesNotCompile = false;
    QString description;
};
std::optional<StatementRefusal> refuseUnlessSingleReadOnly(Db& db, const QString& sql);
