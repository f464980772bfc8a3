#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <map>

// The quantity and price of a saved line as stored, in a text that reads back as the very same
// number. The entry windows show them rounded ("###0.00") and keep these beside the shown text,
// so that saving a reopened voucher writes back what was stored, not the rounded text.
struct StoredLineValues {
    QString quantity;
    QString price;
};

// The exact quantity and price of each shown line of a voucher, by line number (xuhao as text).
// Throws DbError.
std::map<QString, StoredLineValues> readStoredLineValues(VoucherKind kind, const QString& key);

// A text for the value that parses back to exactly the same double: the plain decimal text when
// it does, otherwise seventeen significant digits.
QString exactNumberText(double value);
