#pragma once

#include <QString>

class VoucherEntryWindow;

// Show a saved voucher of the given key in its entry window (入库单, 出库单, 调拨单), opening
// the window first when it is not open. A voucher that cannot be found (deleted, or one of its
// counterpart, type or warehouse rows gone) gives "该…单已经被删除！！" and leaves the window as
// it was.
void OpenReceiptVoucher(const QString& key);
void OpenIssueVoucher(const QString& key);
void OpenTransferVoucher(const QString& key);

// The filling itself, into a window already shown: reads the voucher of the window's kind and
// shows it, or the kind's message. Returns whether the voucher was shown.
bool openVoucherIn(VoucherEntryWindow& window, const QString& key);
