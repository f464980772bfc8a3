/*
 * Creates, checks, rebuilds and audits the kept stock totals, taking their DDL from the starter
 * schema script. totalsSchema sorts the script's statements once by their leading words. The
 * ensure functions compare names in sqlite_master against that set, create the flow journal jxc
 * when it is absent, and otherwise drop and recreate the view, tables and triggers before
 * rebuildStockTotals refills them from stock_moves. stockTotalsDifferences runs the same rebuild
 * queries, only reading, and lists the rows where the kept tables disagree.
 */
#include "common/stock_totals.h"

#include "common/database_setup.h"
#include "common/db.h"

namespace {

// The statements of the starter script that make the totals: the view, the two tables and the
// triggers, in the script's order.
struct TotalsSchema {
    QString view;
    QStringList tables;
    // triggers and triggerNames are parallel lists: triggerNames[i] names triggers[i], and
    // rebuildStockTotals depends on that pairing.
    QStringList triggers;
    QStringList triggerNames;
    QString journalTable;
    QStringList journalIndexes;
};

const TotalsSchema& totalsSchema()
{
    static const TotalsSchema schema = [] {
        TotalsSchema s;
        // simplified collapses runs of whitespace, so a statement written across several lines
        // still matches its prefix. Statements that match no prefix are ignored.
        for (const QString& statement : schemaStatements(QString::fromUtf8(starterSchemaSql()))) {
            const QString head = statement.simplified();
            if (head.startsWith(QLatin1String("CREATE VIEW stock_moves")))
                s.view = statement;
            else if (head.startsWith(QLatin1String("CREATE TABLE stock_")))
                s.tables << statement;
            else if (head.startsWith(QLatin1String("CREATE TRIGGER stock_totals_"))) {
                s.triggers << statement;
                // The name is the third word, as in "CREATE TRIGGER stock_totals_x ...", which
                // gives stock_totals_x.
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

// Whether every one of the names is in the schema, in one look.
bool allInSchema(Db& db, const QStringList& names)
{
    QString marks;
    Binds binds;
    for (const QString& name : names) {
        // One placeholder per name, so three names give "?, ?, ?".
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        binds << name;
    }
    const auto count = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (%1)").arg(marks), binds);
    // A missing name makes the count fall short. A failed query gives no value and counts as
    // false.
    return count && count->toInt() == names.size();
}

QStringList totalsNames()
{
    // The names are the script's trigger names plus the view and the three totals tables.
    QStringList names = totalsSchema().triggerNames;
    names << QStringLiteral("stock_moves") << QStringLiteral("stock_totals") << QStringLiteral("stock_period_totals")
          << QStringLiteral("stock_goods_balances");
    return names;
}

bool totalsAndJournalKept(Db& db)
{
    // Built once. It adds jxc, which stockTotalsKept leaves out.
    static const QStringList names = totalsNames() << QStringLiteral("jxc");
    return allInSchema(db, names);
}

// Current stock per goods and warehouse, from lines whose status is '正常'. Each sum is rounded to 9
// decimals so that floating-point noise does not show up as a difference.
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

// Checks only the view, the tables and the triggers; the journal is not part of this check.
bool stockTotalsKept(Db& db)
{
    static const QStringList names = totalsNames();
    return allInSchema(db, names);
}

void ensureStockTotals(Db& db)
{
    // A file that already keeps everything is passed without opening a transaction.
    if (totalsAndJournalKept(db))
        return;
    // Another machine may build them while this one waits for the lock: the look is repeated inside.
    db.transaction([&] { ensureStockTotalsInTransaction(db); });
}

void ensureStockTotalsInTransaction(Db& db)
{
    // This second look runs under the transaction, so a build that finished elsewhere is not
    // repeated.
    if (totalsAndJournalKept(db))
        return;
    const TotalsSchema& s = totalsSchema();
    // A missing journal is created with its indexes. If the totals are already complete, that is
    // all; otherwise the rebuild below still runs.
    if (!allInSchema(db, {QStringLiteral("jxc")})) {
        db.exec(s.journalTable);
        for (const QString& index : s.journalIndexes)
            db.exec(index);
        if (stockTotalsKept(db))
            return;
    }
    // Everything is dropped first, so the creates below start from nothing, whatever part of the
    // old set survived.
    dropStockTotalTriggers(db);
    db.exec(QStringLiteral("DROP VIEW IF EXISTS stock_moves"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_totals"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_period_totals"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS stock_goods_balances"));
    // The view, the tables and the triggers are recreated in the script's order.
    db.exec(s.view);
    for (const QString& table : s.tables)
        db.exec(table);
    for (const QString& trigger : s.triggers)
        db.exec(trigger);
    // The totals are refilled on the same transaction, so a failure leaves the file as it was.
    rebuildStockTotals(db);
}

void rebuildStockTotals(Db& db)
{
    // All three tables are emptied before any insert, so no old row survives next to a fresh one.
    db.exec(QStringLiteral("DELETE FROM stock_totals"));
    db.exec(QStringLiteral("DELETE FROM stock_period_totals"));
    db.exec(QStringLiteral("DELETE FROM stock_goods_balances"));
    db.exec(QStringLiteral("INSERT INTO stock_totals (goods, warehouse, qty) ") + kRebuildStockSql);
    // The running balances are computed in one pass after the month totals, not row by row by
    // their triggers.
    const TotalsSchema& s = totalsSchema();
    // The balance triggers are dropped while the month totals are inserted, which keeps those
    // inserts from firing them. They are recreated below from the statement at the same index.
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
    // IF EXISTS lets this run when some of the triggers are already gone.
    for (const QString& name : totalsSchema().triggerNames)
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
}

QStringList stockTotalsDifferences(Db& db)
{
    QStringList out;
    // kept and fresh both return the key columns and a quantity q, and keys names the columns they
    // are joined on.
    const auto compare = [&](const QString& kept, const QString& fresh, const QString& keys, const QString& label) {
        // Rows on either side whose quantities differ; a kept row of 0 matches no fresh row.
        const QString sql = QStringLiteral(
                                "WITH k AS (%1), f AS (%2) "
                                "SELECT %3, k.q, f.q FROM k LEFT JOIN f USING (%3) WHERE abs(k.q - coalesce(f.q, 0)) > 1e-6 "
                                "UNION ALL SELECT %3, k.q, f.q FROM f LEFT JOIN k USING (%3) "
                                "WHERE k.q IS NULL AND abs(f.q) > 1e-6")
                                .arg(kept, fresh, keys);
        // Each difference is the label followed by the keys, the kept quantity and the fresh
        // quantity, separated by '|'. For example, kept 5 against fresh 4.5 gives "stock
        // g|w|5|4.5".
        for (const TextRow& r : db.rows(sql))
            out << label + QLatin1Char(' ') + r.join(QLatin1Char('|'));
    };
    compare(QStringLiteral("SELECT goods, warehouse, qty AS q FROM stock_totals"), kRebuildStockSql,
            QStringLiteral("goods, warehouse"), QStringLiteral("stock"));
    // The period query is wrapped so that only moved is compared as q. The next call does the same
    // for transferred.
    compare(QStringLiteral("SELECT goods, period, warehouse, moved AS q FROM stock_period_totals"),
            QStringLiteral("SELECT goods, period, warehouse, moved AS q FROM (%1)").arg(kRebuildPeriodSql),
            QStringLiteral("goods, period, warehouse"), QStringLiteral("moved"));
    compare(QStringLiteral("SELECT goods, period, warehouse, transferred AS q FROM stock_period_totals"),
            QStringLiteral("SELECT goods, period, warehouse, transferred AS q FROM (%1)").arg(kRebuildPeriodSql),
            QStringLiteral("goods, period, warehouse"), QStringLiteral("transferred"));
    // The balances are compared per goods and month, without a warehouse.
    compare(QStringLiteral("SELECT goods, period, moved AS q FROM stock_goods_balances"), kRebuildBalancesSql,
            QStringLiteral("goods, period"), QStringLiteral("balance"));
    return out;
}
