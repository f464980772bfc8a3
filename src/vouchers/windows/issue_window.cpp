#include "vouchers/windows/issue_window.h"

#include <QPushButton>

Fywck::Fywck(QWidget* parent) : VoucherEntryWindow(VoucherKind::Issue, parent)
{
    Command9->setEnabled(false);
}
