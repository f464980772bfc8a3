#pragma once

#include <QString>
#include <optional>

// Whether a text reads as a number: optional blanks, sign, digits (thousands separators allowed
// between digit groups), decimal point and exponent. "3", " 2.5 ", "-1", "1,234.5", "1e3" pass;
// "", "abc", "1.2.3" fail.
bool readsAsNumber(const QString& text);
// The value of a text that reads as a number; nullopt otherwise.
std::optional<double> parseNumber(const QString& text);
// The value compared "as a number": 0 when the text does not read as one.
double numericValue(const QString& text);

// "###0.00": at least one integer digit, two decimals, no grouping.
QString formatMoney(double value);
// Plain decimal text of at most 15 significant digits, no exponent, no trailing zeros.
QString plainNumber(double value);
