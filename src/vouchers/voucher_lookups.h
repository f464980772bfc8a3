#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>

class Db;

// The key of the goods whose code equals the text (letter case ignored), as text; the text
// itself when none matches. Own connection.
QString GoodsKeyFromCode(const QString& code);
// The key of the unit (lookup kind jldw) named by the text, as text; the text itself when none.
QString UnitKeyFromName(const QString& name);
// The status of a header by key; "正常" when there is no such header.
QString ReceiptVoucherStatus(const QString& key);
QString IssueVoucherStatus(const QString& key);
QString TransferVoucherStatus(const QString& key);

// The same on the caller's connection.
QString goodsKeyFromCode(Db& db, const QString& code);
QString unitKeyFromName(Db& db, const QString& name);
QString voucherStatus(Db& db, VoucherKind kind, const QString& key);
