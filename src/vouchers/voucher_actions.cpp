#include "vouchers/voucher_actions.h"

#include "common/db.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/stock_totals.h"

namespace {

// Runs the statements of one action on a voucher that must still exist, with its log row, in
// one transaction; nothing is written when the voucher is gone or the statements fail.
template <class Statements>
Outcome actOnVoucher(VoucherKind kind, const QString& key, const QString& logText, Statements statements)
{
    const VoucherKindInfo& k = voucherKindInfo(kind);
    const QString machine = machineText();
    Outcome result;
    bool numeric = false;
    const qint64 headerKey = key.toLongLong(&numeric);
    Db db;
    db.transaction([&] {
        // The voucher tables' triggers write the stock totals: a file without them gets them first.
        ensureStockTotalsInTransaction(db);
        if (!numeric || !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE xulie = ?").arg(k.headerTable), {headerKey})) {
            result = Outcome::refused(k.deletedMessage);
            return;
        }
        if (!statements(db, k, headerKey, result))
            return;
        writeOperationLogRow(db, logText, machine);
    });
    return result;
}

} // namespace

Outcome deleteVoucher(VoucherKind kind, const QString& key, const QString& number)
{
    const VoucherKindInfo& k = voucherKindInfo(kind);
    const QString logText = k.documentName + QStringLiteral("删除--") + key + QStringLiteral("--") + number;
    return actOnVoucher(kind, key, logText, [kind](Db& db, const VoucherKindInfo& k, qint64 headerKey, Outcome& r) {
        // Lines matched by the loan and return write-off keep their voucher until the matching is undone.
        if (kind != VoucherKind::Transfer &&
            db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND hxshu <> 0 LIMIT 1")
                          .arg(k.lineTable, k.lineHeaderColumn),
                      {headerKey})) {
            r = Outcome::refused(QStringLiteral("该单据已经核销，请先反核销！！"));
            return false;
        }
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(k.lineTable, k.lineHeaderColumn), {headerKey});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE xulie = ?").arg(k.headerTable), {headerKey});
        return true;
    });
}

Outcome setVoucherVoid(VoucherKind kind, const QString& key, const QString& number, bool voidIt)
{
    const VoucherKindInfo& k = voucherKindInfo(kind);
    const QString action = voidIt ? QStringLiteral("作废") : QStringLiteral("取消作废");
    const QString status = voidIt ? QStringLiteral("作废") : QStringLiteral("正常");
    const QString logText = k.documentName + action + QStringLiteral("--") + key + QStringLiteral("--") + number;
    return actOnVoucher(kind, key, logText, [&status](Db& db, const VoucherKindInfo& k, qint64 headerKey, Outcome&) {
        db.exec(QStringLiteral("UPDATE %1 SET djzt = ? WHERE %2 = ?").arg(k.lineTable, k.lineHeaderColumn),
                {status, headerKey});
        db.exec(QStringLiteral("UPDATE %1 SET djzt = ? WHERE xulie = ?").arg(k.headerTable), {status, headerKey});
        return true;
    });
}
