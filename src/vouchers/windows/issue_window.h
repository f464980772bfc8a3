#pragma once

#include "vouchers/windows/voucher_entry_window.h"

// 出库单: the issue voucher entry window. Its 打 印 prints through the print templates, which
// this window does not offer yet: the button stays disabled.
class Fywck : public VoucherEntryWindow {
    Q_OBJECT
public:
    explicit Fywck(QWidget* parent = nullptr);
};
