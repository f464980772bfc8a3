#pragma once

#include "common/outcome.h"
#include "vouchers/voucher_kind.h"

#include <QString>

// Delete and void of a saved voucher: both statements and the log row in one transaction. A
// voucher that is gone is refused with the kind's "…已经被删除！！".

// Deletes the voucher's lines, then its header, and logs "<kind>删除--key--number".
// Refused while a line has a written-off quantity.
Outcome deleteVoucher(VoucherKind kind, const QString& key, const QString& number);
// Sets "作废" (voidIt) or "正常" on the lines, then the header, and logs
// "<kind>作废--key--number" or "<kind>取消作废--key--number".
Outcome setVoucherVoid(VoucherKind kind, const QString& key, const QString& number, bool voidIt);
