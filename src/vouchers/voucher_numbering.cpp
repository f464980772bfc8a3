#include "vouchers/voucher_numbering.h"

#include "common/numbers.h"

#include <cmath>

namespace {

bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// Adds one to a text of digits, keeping its length unless the sum needs another digit.
QString incrementDigits(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// A rest that reads as a number in another form ("1e3", " 12", "12.5"): its value plus one,
// rounded to whole units, with leading zeros to the rest's length.
QString incrementValue(const QString& rest)
{
    const double next = *parseNumber(rest) + 1;
    if (!(std::fabs(next) < 1e15))
        return QString();
    const long long whole = std::llround(next);
    const QString digits = QString::number(std::llabs(whole)).rightJustified(rest.size(), QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

QString nextVoucherNumber(const std::optional<QString>& greatestOfDate, const QDate& today)
{
    if (!greatestOfDate)
        return today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("001");
    const QString& found = *greatestOfDate;
    if (found.size() <= 2)
        return QString();
    const qsizetype firstLength = found.at(0).isHighSurrogate() ? 2 : 1;
    const QString first = found.left(firstLength);
    const QString rest = found.mid(firstLength);
    if (allDigits(rest))
        return first + incrementDigits(rest);
    if (!readsAsNumber(rest))
        return QString();
    const QString next = incrementValue(rest);
    return next.isEmpty() ? QString() : first + next;
}
