#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>

// Delete and void of a saved voucher: both statements and the log row in one transaction.
struct VoucherActionResult {
    bool done = false;
    QString message; // on failure: the message to show (a vanished voucher: the kind's "…已经被删除！！")
    QString title;
};

// Deletes the voucher's lines, then its header, and logs "<kind>删除--key--number".
// Refused while a line has a written-off quantity.
VoucherActionResult deleteVoucher(VoucherKind kind, const QString& key, const QString& number);
// Sets "作废" (voidIt) or "正常" on the lines, then the header, and logs
// "<kind>作废--key--number" or "<kind>取消作废--key--number".
VoucherActionResult setVoucherVoid(VoucherKind kind, const QString& key, const QString& number, bool voidIt);
