#include "vouchers/voucher_reader.h"

std::optional<StoredVoucher> readVoucher(VoucherKind, const QString&)
{
    return std::nullopt;
}
