#pragma once

#include <QString>

class QWidget;

// 打 印 of the issue window: prints the saved issue voucher of the key (empty while the voucher
// shown is not saved) with the default issue template, one print job per page, on the installed
// print back-end, and tells the user how it went. Nothing is printed when the voucher, the
// template or the printer cannot be used; nothing in the database changes.
void PrintIssueVoucher(QWidget* window, const QString& voucherKey);

// Makes the issue window's 打 印 run PrintIssueVoucher.
void installIssuePrinting();
