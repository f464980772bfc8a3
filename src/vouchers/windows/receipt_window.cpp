/*
 * Builds the receipt entry window on the shared entry window, adding nothing.
 */
#include "vouchers/windows/receipt_window.h"

Fywrk::Fywrk(QWidget* parent) : VoucherEntryWindow(VoucherKind::Receipt, parent) {}
