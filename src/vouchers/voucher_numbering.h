#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The number automatic numbering gives after the greatest number found for a date ("090328001"
// gives "090328002"); empty when that number cannot be continued. With no number found it is
// today's "yymmdd001".
QString nextVoucherNumber(const std::optional<QString>& greatestOfDate, const QDate& today);
