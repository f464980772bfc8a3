#pragma once

#include "vouchers/windows/voucher_entry_window.h"

// 调拨单: the transfer voucher entry window, from the sending warehouse Combo1(4) to the
// receiving warehouse Combo1(3). Its 打 印 button has no action.
class Fywdb : public VoucherEntryWindow {
    Q_OBJECT
public:
    explicit Fywdb(QWidget* parent = nullptr);
};
