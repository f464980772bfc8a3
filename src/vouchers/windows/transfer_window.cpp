/*
 * Builds the transfer entry window on the shared entry window, adding nothing.
 */
#include "vouchers/windows/transfer_window.h"

Fywdb::Fywdb(QWidget* parent) : VoucherEntryWindow(VoucherKind::Transfer, parent) {}
