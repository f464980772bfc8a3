#include "statistics/cell_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

double valueOfNumberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? 0.0 : value;
    // A whole number below 10^15 has at most 15 digits: its text is itself.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return value;
    // plainNumber keeps 14 - magnitude decimals; round the same way, then read back.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::min(std::max(0, 14 - magnitude), 340);
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return value;
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    return back == 0 ? 0.0 : back; // no negative zero: plainNumber writes "0"
}

double addToCell(double cell, double value)
{
    if (value == 0)
        return cell;
    if (cell == 0)
        return value;
    return valueOfNumberText(cell + value);
}
