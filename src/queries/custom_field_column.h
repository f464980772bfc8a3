#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>

class Db;

// The column of the query statements (aliases a header, c goods, d customer) that a custom-field
// item names by its prefix, e.g. "出库单类型一--车号" → "a.cklx1"; "" when no prefix matches. The
// caption after the prefix never matters. The result is always one of a fixed set of column
// names, so it may stand in a statement's text.
QString CustomFieldColumn(const QString& item);

// One custom field a query window may offer: its caption key, its default caption (the field is
// not in use while its caption equals it) and the item's prefix.
struct CustomFieldItemDef {
    QString key;
    QString defaultCaption;
    QString prefix;
};

// The fields a query window of the kind offers, in list order: the kind's four header fields,
// the six goods fields and, for receipts and issues, the six customer fields.
QList<CustomFieldItemDef> customFieldItemDefs(VoucherKind kind);

// The items of the window's custom-field list: prefix + caption for every field whose caption
// row exists, is not null and differs from the default. Throws DbError.
QStringList customFieldItems(Db& db, VoucherKind kind);
