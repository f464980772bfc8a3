#pragma once

#include <QString>

// Keeps the text before its first carriage return and removes every blank and tab from it.
QString StripBlanks(const QString& text);
