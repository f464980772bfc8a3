/*
 * Turns goods codes and unit names into stored keys, and reads a voucher header's status column.
 * When no row matches, a key lookup returns the text it was given. Each function comes in two
 * forms: one takes the caller's Db, and a capitalised one opens its own Db for that single query.
 */
#include "vouchers/voucher_lookups.h"

#include "common/db.h"
#include "masterdata/master_records.h"

namespace {

const QString kNormal = QStringLiteral("正常");

// Runs the status query on a connection of its own rather than on one supplied by the caller.
QString statusOnOwnConnection(VoucherKind kind, const QString& key)
{
    Db db;
    return voucherStatus(db, kind, key);
}

} // namespace

QString goodsKeyFromCode(Db& db, const QString& code)
{
    const auto key = db.scalar(QStringLiteral("SELECT xulie FROM bdfoods WHERE spbm = ? LIMIT 1"), {code});
    // When no goods row has this code, the code itself comes back, so the caller always gets text.
    return key ? *key : code;
}

QString unitKeyFromName(Db& db, const QString& name)
{
    const auto key = lookupKey(db, QStringLiteral("jldw"), name);
    return key ? QString::number(*key) : name;
}

QString voucherStatus(Db& db, VoucherKind kind, const QString& key)
{
    bool numeric = false;
    // A key that is not an integer after trimming, such as the empty key of an unsaved voucher,
    // cannot name a header. It reads as normal without any query.
    const qint64 k = key.trimmed().toLongLong(&numeric);
    if (!numeric)
        return kNormal;
    const auto status = db.scalar(
        QStringLiteral("SELECT djzt FROM %1 WHERE xulie = ?").arg(voucherKindInfo(kind).headerTable), {k});
    // A header without a status reads as its column default would.
    return status && !status->isEmpty() ? *status : kNormal;
}

QString GoodsKeyFromCode(const QString& code)
{
    Db db;
    return goodsKeyFromCode(db, code);
}

QString UnitKeyFromName(const QString& name)
{
    Db db;
    return unitKeyFromName(db, name);
}

QString ReceiptVoucherStatus(const QString& key) { return statusOnOwnConnection(VoucherKind::Receipt, key); }
QString IssueVoucherStatus(const QString& key) { return statusOnOwnConnection(VoucherKind::Issue, key); }
QString TransferVoucherStatus(const QString& key) { return statusOnOwnConnection(VoucherKind::Transfer, key); }
