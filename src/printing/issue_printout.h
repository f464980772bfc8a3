#pragma once

#include "common/outcome.h"

#include <QString>
#include <optional>
#include <vector>

class Db;

// One thing drawn on a page. Positions are millimetres from the top-left corner of the
// printer's printable area; a text's position is the top-left corner of the printed text.
struct DrawOp {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    // A line's end point and its pen width in printer dots.
    double x2 = 0;
    double y2 = 0;
    int penWidth = 0;
    // A text with its font: name, size in points, bold or regular.
    QString text;
    QString fontName;
    double pointSize = 0;
    bool bold = false;

    bool operator==(const DrawOp&) const = default;
};

// One printed page, sent to the printer as a print job of its own.
struct PrintedPage {
    int number = 0;
    int count = 0;
    std::vector<DrawOp> ops; // in drawing order: label, lines, header items, body items
};

// The pages of an issue voucher laid out by the default issue template, or why it cannot be
// printed (nothing is printed then).
struct IssuePrintout {
    std::optional<Outcome> refusal;
    std::vector<PrintedPage> pages;
};

// Lays out the saved issue voucher of the key (empty for a voucher not saved yet) with the
// default template of kind "出库单": every page carries its "p/N" label, every line item and
// every header item (with the first voucher line's values); body items repeat once per voucher
// line, btshu lines a page. Expressions are used only when they are the catalogue's; fixed texts
// are printed as stored. Throws DbError.
IssuePrintout composeIssuePrintout(Db& db, const QString& voucherKey);

// The completion message and its title.
QString printedMessage(); // "打印完成！！"
