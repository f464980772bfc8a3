/*
 * Parses and formats the program's date texts. parseDate is the single test of what counts as a
 * date, and readsAsDate only asks it.
 */
#include "common/dates.h"

#include <QRegularExpression>

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})(?:-(\d{1,2})-(\d{1,2})|/(\d{1,2})/(\d{1,2}))(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Group 2 matches only in the dashed form, so its presence picks which pair of groups holds
    // month and day; "2024/2/29" takes groups 4 and 5.
    const bool dashed = !m.captured(2).isEmpty();
    const int y = m.captured(1).toInt();
    const int mo = (dashed ? m.captured(2) : m.captured(4)).toInt();
    const int d = (dashed ? m.captured(3) : m.captured(5)).toInt();
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    // A trailing time is checked and then dropped: "2024-1-5 25:00" fails, while "2024-1-5 9:30"
    // returns 5 January 2024.
    if (!m.captured(6).isEmpty()) {
        const int h = m.captured(6).toInt();
        const int mi = m.captured(7).toInt();
        const int s = m.captured(8).isEmpty() ? 0 : m.captured(8).toInt();
        if (!QTime::isValid(h, mi, s))
            return std::nullopt;
    }
    return date;
}

bool readsAsDate(const QString& text) { return parseDate(text).has_value(); }

QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString dateTimeText(const QDateTime& stamp)
{
    return stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
