#pragma once

#include "vouchers/windows/voucher_entry_window.h"

// 入库单: the receipt voucher entry window. Its 打 印 button has no action.
class Fywrk : public VoucherEntryWindow {
    Q_OBJECT
public:
    explicit Fywrk(QWidget* parent = nullptr);
};
