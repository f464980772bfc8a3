#include "vouchers/voucher_actions.h"

VoucherActionResult deleteVoucher(VoucherKind kind, const QString&, const QString&)
{
    return {false, voucherKindInfo(kind).deletedMessage, QStringLiteral("提示！！")};
}

VoucherActionResult setVoucherVoid(VoucherKind kind, const QString&, const QString&, bool)
{
    return {false, voucherKindInfo(kind).deletedMessage, QStringLiteral("提示！！")};
}
