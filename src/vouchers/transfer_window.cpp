/*
 * Transfer entry window: the shared voucher entry window set to transfers.
 */
#include "vouchers/transfer_window.h"

Fywdb::Fywdb(QWidget* parent) : VoucherEntryWindow(VoucherKind::Transfer, parent) {}
