/*
 * Parses numbers typed as text and writes doubles back as text. parseNumber is the single parser:
 * readsAsNumber and numericValue only take its result, the second one with 0 as the fallback.
 */
#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace {
const QRegularExpression& numberPattern()
{
    // Each thousands group after a comma must have exactly three digits and the first group one to
    // three, so "12,34" and ",123" fail. Blanks may sit between the sign and the digits.
    static const QRegularExpression re(QStringLiteral(
        R"(^[ \t]*[+-]?[ \t]*(?:(?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?[ \t]*$)"));
    return re;
}
} // namespace

bool readsAsNumber(const QString& text) { return parseNumber(text).has_value(); }

std::optional<double> parseNumber(const QString& text)
{
    if (!numberPattern().match(text).hasMatch())
        return std::nullopt;
    QString plain = text;
    plain.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // A text that fits the pattern can still overflow, as "1e999" does, and the result is refused
    // rather than returned as infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double numericValue(const QString& text) { return parseNumber(text).value_or(0.0); }

QString formatMoney(double value)
{
    QString s = QString::number(value, 'f', 2);
    // Small negative values such as -0.001 round to "-0.00", and that is written as "0.00".
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits, then write without exponent.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    // The number of decimals gives 15 significant digits. For 1234.5 the magnitude is 3 and the
    // decimals are 11; for 1e20 the decimals are 0. The decimals are capped at 300 for very small
    // values.
    const int decimals = std::max(0, 14 - magnitude);
    QString s = QString::number(value, 'f', std::min(decimals, 300));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value can round to "-0" once the zeros are cut.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}
