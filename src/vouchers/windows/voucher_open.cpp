/*
 * Opens saved vouchers in their entry windows. Each of the three public entry points passes its
 * kind to openVoucher, which asks the shell for the kind's window by its menu item and fills it
 * through openVoucherIn. The read runs under runGuarded, and the stored line values are read only
 * for a voucher that was found. A missing voucher gives the kind's deleted message instead.
 */
#include "vouchers/windows/voucher_open.h"

#include "common/db.h"
#include "common/windows/prompt.h"
#include "common/windows/shell.h"
#include "common/windows/window_helpers.h"
#include "vouchers/stored_line_values.h"
#include "vouchers/voucher_reader.h"
#include "vouchers/windows/voucher_entry_window.h"

namespace {
void openVoucher(VoucherKind kind, const QString& key)
{
    // With no showWindow hook in the shell, nothing opens.
    if (!shell().showWindow)
        return;
    // A shown window that is not a VoucherEntryWindow makes the cast null, so it is left unfilled.
    if (auto* window = qobject_cast<VoucherEntryWindow*>(shell().showWindow(voucherKindInfo(kind).menuItem)))
        openVoucherIn(*window, key);
}
} // namespace

bool openVoucherIn(VoucherEntryWindow& window, const QString& key)
{
    std::optional<StoredVoucher> voucher;
    std::map<QString, StoredLineValues> stored;
    // When runGuarded reports failure, the window keeps what it showed and no deleted message
    // follows.
    if (!runGuarded(&window, [&] {
            voucher = readVoucher(window.kind(), key);
            if (voucher)
                stored = readStoredLineValues(window.kind(), key);
        }))
        return false;
    if (!voucher) {
        Prompt::info(voucherKindInfo(window.kind()).deletedMessage, QStringLiteral("提示！！"), &window);
        return false;
    }
    window.showStoredVoucher(*voucher, stored);
    return true;
}

void OpenReceiptVoucher(const QString& key) { openVoucher(VoucherKind::Receipt, key); }
void OpenIssueVoucher(const QString& key) { openVoucher(VoucherKind::Issue, key); }
void OpenTransferVoucher(const QString& key) { openVoucher(VoucherKind::Transfer, key); }
