#include "vouchers/stock_on_hand.h"

#include "common/db.h"
#include "common/login_state.h"
#include "common/stock_totals.h"

#include <cmath>

namespace {

constexpr qint64 kNoVoucher = -1;

// Lines of the voucher left out, as they count in the kept stock. Bound: goods, warehouse,
// receipt left out, issue left out.
const QString kLeftOutSql = QStringLiteral(
    "SELECT total(qty) FROM stock_moves WHERE goods = ? AND warehouse = ? AND linestatus = '正常'"
    " AND ((kind = 1 AND voucher = ?) OR (kind = 3 AND voucher = ?))");
// The whole rule from the movements, for a file without kept totals.
const QString kFromMovesSql = QStringLiteral(
    "SELECT total(qty) FROM stock_moves WHERE goods = ? AND warehouse = ? AND linestatus = '正常'"
    " AND NOT (kind = 1 AND voucher = ?) AND NOT (kind = 3 AND voucher = ?)");

std::optional<qint64> keyFromText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Beyond 2^53 a double names no whole number exactly, and no key gets that far.
    if (!ok || !(std::fabs(value) < 9e15) || value != std::trunc(value))
        return std::nullopt;
    return qint64(value);
}

double stockFromText(const QString& warehouseKey, const QString& goodsKey, std::optional<ExcludedVoucher> except)
{
    const auto warehouse = keyFromText(warehouseKey);
    const auto goods = keyFromText(goodsKey);
    // A key that is no number names no row.
    if (!warehouse || !goods)
        return 0;
    Db db(loginState().ConnString, 300000);
    return stockOnHand(db, *warehouse, *goods, except);
}

} // namespace

double stockOnHand(Db& db, qint64 warehouseKey, qint64 goodsKey, std::optional<ExcludedVoucher> except)
{
    qint64 receiptLeftOut = kNoVoucher;
    qint64 issueLeftOut = kNoVoucher;
    if (except) {
        if (except->kind == VoucherKind::Receipt)
            receiptLeftOut = except->key;
        else
            issueLeftOut = except->key;
    }
    const Binds binds{goodsKey, warehouseKey, receiptLeftOut, issueLeftOut};
    if (!stockTotalsKept(db)) {
        QSqlQuery q = db.exec(kFromMovesSql, binds);
        return q.next() ? q.value(0).toDouble() : 0;
    }
    double stock = 0;
    QSqlQuery kept = db.exec(QStringLiteral("SELECT qty FROM stock_totals WHERE goods = ? AND warehouse = ?"),
                             {goodsKey, warehouseKey});
    if (kept.next())
        stock = kept.value(0).toDouble();
    if (except) {
        QSqlQuery q = db.exec(kLeftOutSql, binds);
        if (q.next())
            stock -= q.value(0).toDouble();
    }
    return stock;
}

double StockOnHand(const QString& warehouseKey, const QString& goodsKey)
{
    return stockFromText(warehouseKey, goodsKey, std::nullopt);
}

double StockOnHandExcept(const QString& warehouseKey, const QString& goodsKey, double voucherKey, double kind)
{
    const VoucherKind leftOutKind = kind == 0 ? VoucherKind::Receipt : VoucherKind::Issue;
    // A voucher key that is no whole key leaves nothing out.
    const bool whole = std::fabs(voucherKey) < 9e15 && voucherKey == std::trunc(voucherKey);
    const qint64 leftOut = whole ? qint64(voucherKey) : kNoVoucher;
    return stockFromText(warehouseKey, goodsKey, ExcludedVoucher{leftOutKind, leftOut});
}
