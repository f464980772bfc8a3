#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <optional>

class Db;

// Stock of a goods item in a warehouse: receipts into it, plus transfers into it, minus issues
// out of it, minus transfers out of it, counting only lines whose own status is "正常", all
// dates. 0 for keys that match nothing. Each opens its own connection.
double StockOnHand(const QString& warehouseKey, const QString& goodsKey);
// The same leaving out the lines of one receipt (kind 0) or of one issue (any other kind).
double StockOnHandExcept(const QString& warehouseKey, const QString& goodsKey, double voucherKey, double kind);

// The computation on the caller's connection (the save runs it inside its transaction). It reads
// the kept stock totals, or the movements themselves on a file that does not keep them.
struct ExcludedVoucher {
    VoucherKind kind;
    qint64 key;
};
double stockOnHand(Db& db, qint64 warehouseKey, qint64 goodsKey,
                   std::optional<ExcludedVoucher> except = std::nullopt);
