#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The one test of what reads as a date: yyyy-m-d, yyyy-mm-dd or yyyy/m/d, a real calendar date,
// optionally followed by a time of day (H:mm or H:mm:ss). Blanks around are allowed; a text of
// digits alone never reads as a date.
std::optional<QDate> parseDate(const QString& text);
bool readsAsDate(const QString& text);

// Dates are stored and bound as "yyyy-MM-dd"; time stamps as "yyyy-MM-dd HH:mm:ss".
QString dateText(const QDate& date);
QString dateTimeText(const QDateTime& stamp);
