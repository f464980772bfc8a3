#include "statistics/statistics_connection.h"

#include "common/db.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace {

// Reads the driver's native handle out of the QVariant. A driver that does not hand out a
// sqlite3*, or a null pointer, throws DbError, so callers never get a null handle.
sqlite3* rawHandle(Db& db)
{
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("数据库连接不可用。"));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle)
        throw DbError(QStringLiteral("数据库连接不可用。"));
    return handle;
}

// The leading whole number of a date text "yyyy-MM-dd" (or "yyyy/m/d"), the field-th of its
// numbers: 0 the year, 1 the month. Null for a value that is not such a text.
void datePart(sqlite3_context* context, sqlite3_value* value, int field)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const char* p = text;
    while (*p == ' ')
        ++p;
    // Each field reads at most four digits after the leading blanks. "2024-03-15" gives 2024 for
    // field 0 and 3 for field 1, and "2024/3/5" also gives 3. "20240315" gives 2024 as the year
    // but null as the month, because no separator follows the four digits.
    int number = 0;
    for (int f = 0; f <= field; ++f) {
        if (f > 0) {
            if (*p != '-' && *p != '/') {
                sqlite3_result_null(context);
                return;
            }
            ++p;
        }
        int digits = 0;
        number = 0;
        while (*p >= '0' && *p <= '9' && digits < 4) {
            number = number * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        if (digits == 0) {
            sqlite3_result_null(context);
            return;
        }
    }
    // Only the month is range-checked: "2024-13-01" gives null, while any year of one to four
    // digits passes.
    if (field == 1 && (number < 1 || number > 12)) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, number);
}

void yearFunction(sqlite3_context* context, int, sqlite3_value** argv) { datePart(context, argv[0], 0); }
void monthFunction(sqlite3_context* context, int, sqlite3_value** argv) { datePart(context, argv[0], 1); }

bool onlyBlanks(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

} // namespace

void prepareStatisticsConnection(Db& db)
{
    sqlite3* handle = rawHandle(db);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function(handle, "year", 1, flags, nullptr, yearFunction, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(handle, "month", 1, flags, nullptr, monthFunction, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Set after the functions are registered. From here on, any statement that would write fails
    // on this connection.
    db.exec(QStringLiteral("PRAGMA query_only = 1"));
}

std::optional<StatementRefusal> refuseUnlessSingleReadOnly(Db& db, const QString& sql)
{
    sqlite3* handle = rawHandle(db);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, &tail);
    if (rc != SQLITE_OK) {
        const QString description = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        // The mask keeps the primary code of an extended result code. Plain errors and
        // authorization refusals become a refusal that carries the engine's text; any other code,
        // such as busy or corrupt, throws.
        if ((rc & 0xFF) == SQLITE_ERROR || (rc & 0xFF) == SQLITE_AUTH)
            return StatementRefusal{true, description};
        throw DbError(engineFailureText(rc, description));
    }
    // A null statement comes from text that holds only blanks or comments, and it is refused. tail
    // points past the first statement, so "select 1; select 2" leaves text behind and is refused.
    const bool single = statement && onlyBlanks(tail);
    const bool readOnly = statement && sqlite3_stmt_readonly(statement) != 0;
    sqlite3_finalize(statement);
    if (!single || !readOnly)
        return StatementRefusal{false, QString()};
    return std::nullopt;
}
