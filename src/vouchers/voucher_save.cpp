#include "vouchers/voucher_save.h"

VoucherSaveResult saveVoucher(const VoucherSaveInput& input)
{
    VoucherSaveResult r;
    r.number = input.number;
    r.key = input.key;
    r.message = QStringLiteral("数据库操作失败");
    r.title = QStringLiteral("提示！！");
    return r;
}

QString nextVoucherNumber(const std::optional<QString>& greatestOfDate, const QDate& today)
{
    if (!greatestOfDate)
        return today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("001");
    return QString();
}
