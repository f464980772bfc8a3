/*
 * Receipt entry window: the shared voucher entry window set to receipts.
 */
#include "vouchers/receipt_window.h"

Fywrk::Fywrk(QWidget* parent) : VoucherEntryWindow(VoucherKind::Receipt, parent) {}
