#pragma once

#include "vouchers/windows/voucher_entry_window.h"

#include <functional>

// 出库单: the issue voucher entry window. Its 打 印 prints the saved voucher shown through the
// print templates.
class Fywck : public VoucherEntryWindow {
    Q_OBJECT
public:
    explicit Fywck(QWidget* parent = nullptr);
};

// What 打 印 runs, with the window and the key of the voucher shown (empty while it is not
// saved). Printing lives above this library, so the program installs it; without it the button
// is disabled.
std::function<void(QWidget* window, const QString& voucherKey)>& issuePrintAction();
