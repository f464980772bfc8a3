#pragma once

#include <QMap>
#include <QString>

// A cell of sheet 1 of an .xlsx file as the test reads it back.
struct XlsxCell {
    enum Kind { String, Number, Formula } kind = String;
    QString text;   // string value, or the number as written
    bool styled = false; // a number with a format (dates carry one)
};

// Cells of the first worksheet keyed by "A1"-style reference; empty on a read failure.
QMap<QString, XlsxCell> readSheet1(const QString& path);
