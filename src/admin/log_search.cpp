/*
 * Turns the log viewer's typed boxes into a statement over bdusjl and its bound values, or into a
 * refusal when a date box does not parse. Each filled box adds one condition and its bind at the
 * same step, so the placeholders and the binds stay in the same order. The conditions are joined
 * with AND after the base SELECT.
 */
#include "admin/log_search.h"

#include "common/dates.h"

LogSearch buildLogSearch(const LogSearchInput& input)
{
    LogSearch search;
    std::optional<QDate> start;
    std::optional<QDate> end;
    // A filled date box that parseDate rejects stops the build at once, with sql and binds still
    // empty and the focus named for that box.
    if (!input.startDate.isEmpty()) {
        start = parseDate(input.startDate);
        if (!start) {
            search.outcome = Outcome::refused(QStringLiteral("开始日期格式不对！！"), QStringLiteral("Text1(0)"));
            return search;
        }
    }
    if (!input.endDate.isEmpty()) {
        end = parseDate(input.endDate);
        if (!end) {
            search.outcome = Outcome::refused(QStringLiteral("截止日期格式不对！！"), QStringLiteral("Text1(1)"));
            return search;
        }
    }

    // Time stamps are stored as "yyyy-MM-dd HH:mm:ss" text, so text comparison orders them.
    QStringList conditions;
    if (start) {
        conditions << QStringLiteral("dddate >= ?");
        // The start date is bound as bare date text, which sorts before every stamp of that day,
        // so the whole start day is kept.
        search.binds << dateText(*start);
    }
    if (end) {
        conditions << QStringLiteral("dddate <= ?");
        search.binds << dateText(*end) + QStringLiteral(" 00:00:00");
    }
    if (!input.user.isEmpty()) {
        conditions << QStringLiteral("bsus LIKE ?");
        // The typed text is wrapped in % on both sides, so "ab" binds as "%ab%".
        search.binds << QStringLiteral("%") + input.user + QStringLiteral("%");
    }
    if (!input.content.isEmpty()) {
        conditions << QStringLiteral("dowhy LIKE ?");
        search.binds << QStringLiteral("%") + input.content + QStringLiteral("%");
    }
    search.sql = allLogRowsSql();
    // With every box empty the statement is allLogRowsSql() unchanged and binds stays empty.
    if (!conditions.isEmpty())
        search.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return search;
}

QString allLogRowsSql() { return QStringLiteral("SELECT * FROM bdusjl"); }

QStringList logGridHeaders()
{
    return {QStringLiteral("时间"), QStringLiteral("操作人员"), QStringLiteral("操作内容"), QStringLiteral("IP地址")};
}
