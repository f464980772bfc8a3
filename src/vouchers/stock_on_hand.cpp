#include "vouchers/stock_on_hand.h"

#include "common/db.h"
#include "common/login_state.h"

#include <cmath>

namespace {

// One statement for the four sums. Each term reads the lines of the goods item through the
// goods index and finds its warehouse on the header by key; only lines whose own status is
// "正常" count. Bound in order: warehouse, receipt left out (-1: none), warehouse, warehouse,
// issue left out, warehouse, goods.
const QString kStockSql = QStringLiteral(
    "SELECT"
    " (SELECT total(m.rkshu) FROM rkmx m JOIN rkzz h ON h.xulie = m.rkxulie"
    "   WHERE m.spbm = f.xulie AND m.djzt = '正常' AND h.ckmc = ? AND m.rkxulie <> ?)"
    " + (SELECT total(m.dbshu) FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie"
    "   WHERE m.spbm = f.xulie AND m.djzt = '正常' AND h.rkmc = ?)"
    " - (SELECT total(m.ckshu) FROM ckmx m JOIN ckzz h ON h.xulie = m.ckxulie"
    "   WHERE m.spbm = f.xulie AND m.djzt = '正常' AND h.ckmc = ? AND m.ckxulie <> ?)"
    " - (SELECT total(m.dbshu) FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie"
    "   WHERE m.spbm = f.xulie AND m.djzt = '正常' AND h.ckmc = ?)"
    " FROM bdfoods f WHERE f.xulie = ?");

constexpr qint64 kNoVoucher = -1;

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
    QSqlQuery q = db.exec(kStockSql, {warehouseKey, receiptLeftOut, warehouseKey, warehouseKey, issueLeftOut, warehouseKey, goodsKey});
    if (!q.next())
        return 0;
    return q.value(0).toDouble();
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
