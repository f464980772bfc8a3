#include "vouchers/stock_on_hand.h"

#include "common/database_setup.h"
#include "common/db.h"
#include "common/login_state.h"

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

// The statements of the starter script that make the totals: the view, the two tables and the
// triggers, in the script's order.
struct TotalsSchema {
    QString view;
    QStringList tables;
    QStringList triggers;
    QStringList triggerNames;
    QString journalTable;
    QStringList journalIndexes;
};

const TotalsSchema& totalsSchema()
{
    static const TotalsSchema schema = [] {
        TotalsSchema s;
        for (const QString& statement : schemaStatements(QString::fromUtf8(starterSchemaSql()))) {
            const QString head = statement.simplified();
            if (head.startsWith(QLatin1String("CREATE VIEW stock_moves")))
                s.view = statement;
            else if (head.startsWith(QLatin1String("CREATE TABLE stock_")))
                s.tables << statement;
            else if (head.startsWith(QLatin1String("CREATE TRIGGER stock_totals_"))) {
                s.triggers << statement;
                s.triggerNames << head.section(QLatin1Char(' '), 2, 2);
            } else if (head.startsWith(QLatin1String("CREATE TABLE jxc")))
                s.journalTable = statement;
            else if (head.startsWith(QLatin1String("CREATE INDEX jxc_")))
                s.journalIndexes << statement;
        }
        return s;
    }();
    return schema;
}

bool exists(Db& db, const QString& type, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"), {type, name})
        .has_value();
}

const QString kRebuildStockSql = QStringLiteral(
    "SELECT goods, warehouse, round(total(qty), 9) AS q FROM stock_moves"
    " WHERE linestatus = '正常' AND goods IS NOT NULL AND warehouse IS NOT NULL GROUP BY goods, warehouse");
// The flow journal's conditions: header status, a date, and the counterpart, type and warehouse
// rows that its fills join.
const QString kRebuildPeriodSql = QStringLiteral(
    "SELECT goods, substr(movedate, 1, 7) AS period, warehouse,"
    " round(total(CASE WHEN kind IN (1, 3) THEN qty ELSE 0 END), 9) AS moved,"
    " round(total(CASE WHEN kind IN (2, 4) THEN qty ELSE 0 END), 9) AS transferred FROM stock_moves s"
    " WHERE headerstatus = '正常' AND movedate IS NOT NULL AND goods IS NOT NULL AND warehouse IS NOT NULL"
    " AND EXISTS (SELECT 1 FROM bdck e WHERE e.xulie = s.warehouse)"
    " AND EXISTS (SELECT 1 FROM bdcombo d WHERE d.xulie = s.vouchertype)"
    " AND ((kind IN (1, 3) AND EXISTS (SELECT 1 FROM bdcust c WHERE c.xulie = s.counterpart))"
    "   OR (kind IN (2, 4) AND EXISTS (SELECT 1 FROM bdck c WHERE c.xulie = s.counterpart)))"
    " GROUP BY 1, 2, 3");

// Per goods and month, moved up to and including that month, from the month totals.
const QString kRebuildBalancesSql = QStringLiteral(
    "SELECT goods, period, round(sum(sum(moved)) OVER (PARTITION BY goods ORDER BY period), 9) AS q"
    " FROM stock_period_totals GROUP BY goods, period");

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

bool stockTotalsKept(Db& db)
{
    const TotalsSchema& s = totalsSchema();
    QStringList names = s.triggerNames;
    names << QStringLiteral("stock_moves") << QStringLiteral("stock_totals") << QStringLiteral("stock_period_totals")
          << QStringLiteral("stock_goods_balances");
    QString marks;
    Binds binds;
    for (const QString& name : names) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        binds << name;
    }
    const auto count = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (%1)").arg(marks), binds);
    return count && count->toInt() == names.size();
}

void ensureStockTotals(Db& db)
{
    if (stockTotalsKept(db) && exists(db, QStringLiteral("table"), QStringLiteral("jxc")))
        return;
    const TotalsSchema& s = totalsSchema();
    db.transaction([&] {
        // Another machine may have built them while this one waited for the lock.
        if (stockTotalsKept(db) && exists(db, QStringLiteral("table"), QStringLiteral("jxc")))
            return;
        if (!exists(db, QStringLiteral("table"), QStringLiteral("jxc"))) {
            db.exec(s.journalTable);
            for (const QString& index : s.journalIndexes)
                db.exec(index);
        }
        dropStockTotalTriggers(db);
        db.exec(QStringLiteral("DROP VIEW IF EXISTS stock_moves"));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_totals"));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_period_totals"));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_goods_balances"));
        db.exec(s.view);
        for (const QString& table : s.tables)
            db.exec(table);
        for (const QString& trigger : s.triggers)
            db.exec(trigger);
        rebuildStockTotals(db);
    });
}

void rebuildStockTotals(Db& db)
{
    db.exec(QStringLiteral("DELETE FROM stock_totals"));
    db.exec(QStringLiteral("DELETE FROM stock_period_totals"));
    db.exec(QStringLiteral("DELETE FROM stock_goods_balances"));
    db.exec(QStringLiteral("INSERT INTO stock_totals (goods, warehouse, qty) ") + kRebuildStockSql);
    // The running balances are computed in one pass after the month totals, not row by row by
    // their triggers.
    const TotalsSchema& s = totalsSchema();
    for (int i = 0; i < s.triggerNames.size(); ++i)
        if (s.triggerNames[i].startsWith(QLatin1String("stock_totals_balances_")))
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(s.triggerNames[i]));
    db.exec(QStringLiteral("INSERT INTO stock_period_totals (goods, period, warehouse, moved, transferred) ")
            + kRebuildPeriodSql);
    db.exec(QStringLiteral("INSERT INTO stock_goods_balances (goods, period, moved) ") + kRebuildBalancesSql);
    for (int i = 0; i < s.triggerNames.size(); ++i)
        if (s.triggerNames[i].startsWith(QLatin1String("stock_totals_balances_")))
            db.exec(s.triggers[i]);
}

void dropStockTotalTriggers(Db& db)
{
    for (const QString& name : totalsSchema().triggerNames)
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
}

QStringList stockTotalsDifferences(Db& db)
{
    QStringList out;
    const auto compare = [&](const QString& kept, const QString& fresh, const QString& keys, const QString& label) {
        // Rows on either side whose quantities differ; a kept row of 0 matches no fresh row.
        const QString sql = QStringLiteral(
                                "WITH k AS (%1), f AS (%2) "
                                "SELECT %3, k.q, f.q FROM k LEFT JOIN f USING (%3) WHERE abs(k.q - coalesce(f.q, 0)) > 1e-6 "
                                "UNION ALL SELECT %3, k.q, f.q FROM f LEFT JOIN k USING (%3) "
                                "WHERE k.q IS NULL AND abs(f.q) > 1e-6")
                                .arg(kept, fresh, keys);
        for (const TextRow& r : db.rows(sql))
            out << label + QLatin1Char(' ') + r.join(QLatin1Char('|'));
    };
    compare(QStringLiteral("SELECT goods, warehouse, qty AS q FROM stock_totals"), kRebuildStockSql,
            QStringLiteral("goods, warehouse"), QStringLiteral("stock"));
    compare(QStringLiteral("SELECT goods, period, warehouse, moved AS q FROM stock_period_totals"),
            QStringLiteral("SELECT goods, period, warehouse, moved AS q FROM (%1)").arg(kRebuildPeriodSql),
            QStringLiteral("goods, period, warehouse"), QStringLiteral("moved"));
    compare(QStringLiteral("SELECT goods, period, warehouse, transferred AS q FROM stock_period_totals"),
            QStringLiteral("SELECT goods, period, warehouse, transferred AS q FROM (%1)").arg(kRebuildPeriodSql),
            QStringLiteral("goods, period, warehouse"), QStringLiteral("transferred"));
    compare(QStringLiteral("SELECT goods, period, moved AS q FROM stock_goods_balances"), kRebuildBalancesSql,
            QStringLiteral("goods, period"), QStringLiteral("balance"));
    return out;
}
