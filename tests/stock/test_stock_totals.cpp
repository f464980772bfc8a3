// The kept stock totals: the stock rule across receipts, issues and transfers (void lines,
// transfers both ways) read from the totals equals the rule computed from the lines; the totals
// equal a rebuild after a random mix of saves, voids, deletes, imports and direct edits; a file
// without them gets them when a user logs in.
#include "app/login.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/stock_totals.h"
#include "database_fixture.h"
#include "seed.h"
#include "stock/current_stock.h"
#include "vouchers/stock_on_hand.h"
#include "vouchers/voucher_actions.h"
#include "vouchers/voucher_save.h"

#include <QtTest>
#include <random>

namespace {

// Stock by the rule, straight from the lines, for comparison.
double stockFromLines(TestDatabase& t, qint64 warehouse, qint64 goods)
{
    // Adds receipt lines into the warehouse and transfer lines whose header names it as rkmc. It
    // subtracts issue lines and transfer lines whose header names it as ckmc. Only line status 正常
    // counts and header status is ignored. total() yields 0.0 rather than NULL when nothing
    // matches, so each term stays numeric.
    return t.scalar("SELECT (SELECT total(m.rkshu) FROM rkmx m JOIN rkzz h ON h.xulie = m.rkxulie"
                    "  WHERE m.spbm = ? AND m.djzt = '正常' AND h.ckmc = ?)"
                    " + (SELECT total(m.dbshu) FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie"
                    "  WHERE m.spbm = ? AND m.djzt = '正常' AND h.rkmc = ?)"
                    " - (SELECT total(m.ckshu) FROM ckmx m JOIN ckzz h ON h.xulie = m.ckxulie"
                    "  WHERE m.spbm = ? AND m.djzt = '正常' AND h.ckmc = ?)"
                    " - (SELECT total(m.dbshu) FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie"
                    "  WHERE m.spbm = ? AND m.djzt = '正常' AND h.ckmc = ?)",
                    {goods, warehouse, goods, warehouse, goods, warehouse, goods, warehouse})
        .toDouble();
}

} // namespace

// Checks that the totals kept in stock_totals agree with stockFromLines, and that
// stockTotalsDifferences finds nothing, whatever wrote the lines: voucher saves, direct SQL,
// imports, or an older file without the totals.
class StockTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void stockRuleAcrossKinds()
    {
        TestDatabase t;
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 a = seed::warehouse(t, "A库"), b = seed::warehouse(t, "B库");
        const qint64 g1 = seed::goods(t, "G1", "螺丝"), g2 = seed::goods(t, "G2", "螺母");
        // R1 puts G1 10 and G2 0.1 + 0.2 into A库. R2 is void, and its 100 count nowhere.
        seed::voucher(t, "rk", "R1", "2024-01-05", customer, type, a, {{g1, 10}, {g2, 0.1}, {g2, 0.2}});
        seed::voucher(t, "rk", "R2", "2024-01-06", customer, type, a, {{g1, 100}}, "作废");
        // R3's header stays 正常, but its only line is voided below, so B库 gets nothing from it.
        const qint64 r3 = seed::voucher(t, "rk", "R3", "2024-01-07", customer, type, b, {{g1, 50}});
        // A header still 正常 whose line is void counts nothing.
        t.open()->exec("UPDATE rkmx SET djzt = '作废' WHERE rkxulie = ?", {r3});
        seed::voucher(t, "ck", "I1", "2024-02-01", customer, type, a, {{g1, 4}});
        // For a transfer, the seed's fifth argument is the destination and the seventh the source.
        // T1 moves G1 2 and G2 0.3 from A库 to B库, T2 moves G1 0.5 back, and T3 is void.
        seed::voucher(t, "db", "T1", "2024-03-01", b, type, a, {{g1, 2}, {g2, 0.3}});
        seed::voucher(t, "db", "T2", "2024-03-02", a, type, b, {{g1, 0.5}});
        seed::voucher(t, "db", "T3", "2024-03-03", a, type, b, {{g1, 9}}, "作废");

        const struct {
            qint64 warehouse, goods;
            double expected;
        } cases[] = {{a, g1, 10 - 4 - 2 + 0.5}, {b, g1, 2 - 0.5}, {a, g2, 0}, {b, g2, 0.3}};
        for (const auto& c : cases) {
            // The string-keyed StockOnHand and the line rule must each give the expected value for
            // every case.
            QCOMPARE(StockOnHand(QString::number(c.warehouse), QString::number(c.goods)), c.expected);
            QCOMPARE(stockFromLines(t, c.warehouse, c.goods), c.expected);
        }
        // 0.1 + 0.2 − 0.3 leaves no binary residue in the kept total.
        QCOMPARE(t.scalar("SELECT qty FROM stock_totals WHERE goods = ? AND warehouse = ?", {g2, a}), QString("0"));
        auto db = t.open();
        // An empty list means stockTotalsDifferences found no mismatch.
        QVERIFY(stockTotalsDifferences(*db).isEmpty());
    }

    void totalsEqualRebuildAfterRandomWork()
    {
        TestDatabase t;
        LoginState& s = loginState();
        // These flags are set before any save so that each random save can succeed, which the
        // QVERIFY2 after saveVoucher requires.
        s.PriceRequired = "0";
        s.NoNegativeStock = "0";
        s.AutoVoucherNumber = "1";
        const qint64 customer = seed::customer(t, "甲公司");
        seed::lookup(t, "rklx", "采购入库");
        seed::lookup(t, "cklx", "销售出库");
        seed::lookup(t, "dblx", "调拨");
        const QStringList warehouses{"A库", "B库", "C库"};
        for (const QString& w : warehouses)
            seed::warehouse(t, w);
        QStringList codes;
        for (int i = 0; i < 6; ++i) {
            codes << QString("G%1").arg(i);
            seed::goods(t, codes.back(), QString("商品%1").arg(i));
        }
        // The saves below name the customer 甲公司 rather than using its key.
        Q_UNUSED(customer);

        // A fixed seed makes every run replay the same 160 steps, so a failure can be reproduced.
        std::mt19937 random(20261214);
        // pick(n) returns a value from 0 to n − 1.
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        struct Saved {
            VoucherKind kind;
            QString key;
        };
        std::vector<Saved> saved;
        // These parallel arrays are indexed by int(kind), so they assume Receipt, Issue and
        // Transfer convert to 0, 1 and 2.
        const VoucherKind kinds[] = {VoucherKind::Receipt, VoucherKind::Issue, VoucherKind::Transfer};
        const QString types[] = {"采购入库", "销售出库", "调拨"};
        const char* lineTables[] = {"rkmx", "ckmx", "dbmx"};
        const char* qtyColumns[] = {"rkshu", "ckshu", "dbshu"};
        const char* headerTables[] = {"rkzz", "ckzz", "dbzz"};
        const char* dateColumns[] = {"rkdate", "ckdate", "dbdate"};

        for (int step = 0; step < 160; ++step) {
            // Actions 0–2 save (a third of the steps), 3 voids, 4 deletes, 5–6 edit lines and
            // headers by SQL, 7 imports and 8 writes off. A save is forced while nothing is saved,
            // because the other actions need a voucher.
            const int action = pick(9);
            if (action <= 2 || saved.empty()) {
                // A save, new or over an existing voucher.
                VoucherSaveInput in;
                const int k = pick(3);
                in.kind = kinds[k];
                // Once vouchers exist, one save in three goes over an existing voucher and takes
                // its kind and key.
                if (!saved.empty() && pick(3) == 0) {
                    const Saved& old = saved[size_t(pick(int(saved.size())))];
                    in.kind = old.kind;
                    in.key = old.key;
                }
                const int kk = int(in.kind);
                // Month 1–12 and day 1–28 always make a real date, written without zero padding,
                // e.g. 2024-3-7.
                in.date = QString("2024-%1-%2").arg(1 + pick(12)).arg(1 + pick(28));
                in.typeName = types[kk];
                const int from = pick(3);
                in.warehouse = warehouses[from];
                // A transfer's counterpart is always another warehouse, since (from + 1 + 0 or 1)
                // % 3 never equals from. For example, from 2 and pick 1 give (2 + 2) % 3 = 1.
                in.counterpart = in.kind == VoucherKind::Transfer ? warehouses[(from + 1 + pick(2)) % 3] : "甲公司";
                // Each save has one to four lines of random goods. Each quantity is pick(40)/4 +
                // 0.1, ranging from 0.1 to 9.85 and never zero.
                for (int l = 0, n = 1 + pick(4); l < n; ++l)
                    in.gridRows.push_back({QString(), codes[pick(6)], QString(), QString(), "个",
                                           QString::number(pick(40) / 4.0 + 0.1), "0", QString()});
                const VoucherSaveResult r = saveVoucher(in);
                QVERIFY2(r.outcome.done(), qPrintable(r.outcome.text));
                // Only new vouchers are recorded; a save over an existing key leaves the list
                // unchanged.
                if (in.key.isEmpty())
                    saved.push_back({in.kind, r.key});
            } else {
                const size_t at = size_t(pick(int(saved.size())));
                const Saved v = saved[at];
                const int k = int(v.kind);
                auto db = t.open();
                switch (action) {
                case 3: setVoucherVoid(v.kind, v.key, QString(), pick(2) == 0); break;
                case 4:
                    deleteVoucher(v.kind, v.key, QString());
                    // A deleted voucher leaves the list, so later steps never pick it.
                    saved.erase(saved.begin() + qsizetype(at));
                    break;
                case 5: // a direct edit of a quantity and of a line's goods
                    // These SQL edits bypass saveVoucher. First, 1.25 is added to one line at
                    // offset 0–4 of the kind's line table, belonging to any voucher, or to none
                    // when fewer lines exist. Then the newest line is moved to the highest goods
                    // key. The totals must follow such edits on their own.
                    db->exec(QString("UPDATE %1 SET %2 = %2 + 1.25 WHERE rowid IN (SELECT rowid FROM %1 LIMIT 1 OFFSET ?)")
                                 .arg(lineTables[k], qtyColumns[k]),
                             {pick(5)});
                    db->exec(QString("UPDATE %1 SET spbm = (SELECT max(xulie) FROM bdfoods) WHERE rowid IN "
                                     "(SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT 1)")
                                 .arg(lineTables[k]));
                    break;
                case 6: // a direct edit of a header: its warehouse and date, or only the line's status
                    // The header moves to a random existing warehouse (ckmc, the source side for
                    // transfers) and to a 2025 date. Then the table's first line is voided while
                    // its header stays unchanged.
                    db->exec(QString("UPDATE %1 SET ckmc = (SELECT xulie FROM bdck ORDER BY random() LIMIT 1), %2 = "
                                     "'2025-02-03' WHERE xulie = ?")
                                 .arg(headerTables[k], dateColumns[k]),
                             {v.key});
                    db->exec(QString("UPDATE %1 SET djzt = '作废' WHERE rowid IN (SELECT rowid FROM %1 LIMIT 1)")
                                 .arg(lineTables[k]));
                    break;
                case 7: { // an import of opening stock, as the goods import writes it
                    // Opening stock is written straight by SQL: one IMP header on the lowest
                    // customer, receipt type and warehouse, then 3.3 of every goods.
                    const qint64 header = db->insert(
                        "INSERT INTO rkzz (rkdjbm, rkbz, rkdate, custbm, rklx, ckmc, jine, usbm) "
                        "VALUES ('IMP', '期初', '2024-01-01', (SELECT min(xulie) FROM bdcust), "
                        "(SELECT min(xulie) FROM bdcombo WHERE bsbm = 'rklx'), (SELECT min(xulie) FROM bdck), 0, 'x')");
                    db->exec("INSERT INTO rkmx (rkxulie, xuhao, spbm, jldw, rkshu, rkprice, rkdate) "
                             "SELECT ?, 1, xulie, '个', 3.3, 0, '2024-01-01' FROM bdfoods",
                             {header});
                    break;
                }
                default: // the written-off quantity, and a header voided without its lines
                    // For transfers, the written-off column is changed on issue lines instead.
                    // Setting hxshu to 1 and back must leave the totals unchanged.
                    db->exec(QString("UPDATE %1 SET hxshu = 1").arg(k == 2 ? "ckmx" : lineTables[k]));
                    db->exec(QString("UPDATE %1 SET hxshu = 0").arg(k == 2 ? "ckmx" : lineTables[k]));
                    // Flips only the header's status. Because the line rule ignores header status,
                    // the totals must not move.
                    db->exec(QString("UPDATE %1 SET djzt = CASE djzt WHEN '正常' THEN '作废' ELSE '正常' END "
                                     "WHERE xulie = ?")
                                 .arg(headerTables[k]),
                             {v.key});
                    break;
                }
            }
        }
        auto db = t.open();
        const QStringList differences = stockTotalsDifferences(*db);
        // Each difference goes into the failure message on its own line.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        // And stock on hand from the totals equals the rule from the lines everywhere.
        for (const TextRow& w : t.rows("SELECT xulie FROM bdck"))
            for (const TextRow& g : t.rows("SELECT xulie FROM bdfoods"))
                QVERIFY(qAbs(stockOnHand(*db, w[0].toLongLong(), g[0].toLongLong())
                             - stockFromLines(t, w[0].toLongLong(), g[0].toLongLong()))
                        < 1e-9);
    }

    // An older file: no totals, no view, no triggers, no journal. Stock on hand still follows the
    // rule; logging in builds them, and from then on the database keeps them.
    void olderFileGetsTotalsAtLogin()
    {
        TestDatabase t;
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 a = seed::warehouse(t, "A库");
        const qint64 g = seed::goods(t, "G1", "螺丝");
        seed::voucher(t, "rk", "R1", "2024-01-05", customer, type, a, {{g, 10}});
        {
            auto db = t.open();
            // With the triggers, the stock_moves view and the total tables dropped, the file looks
            // like one made before them, and stockTotalsKept must detect that.
            dropStockTotalTriggers(*db);
            db->exec("DROP VIEW stock_moves");
            db->exec("DROP TABLE stock_totals");
            db->exec("DROP TABLE stock_period_totals");
            db->exec("DROP TABLE jxc");
            QVERIFY(!stockTotalsKept(*db));
        }
        // This issue is written while nothing keeps totals, so the rebuild at login must count it:
        // 10 − 4 = 6.
        seed::voucher(t, "ck", "I1", "2024-01-06", customer, type, a, {{g, 4}});
        LoginUser user;
        // Logging in as admin with kPassword is the step that rebuilds the totals.
        QCOMPARE(checkLogin("admin", TestDatabase::kPassword, &user), LoginOutcome::Ok);
        auto db = t.open();
        QVERIFY(stockTotalsKept(*db));
        QCOMPARE(stockOnHand(*db, a, g), 6.0);
        // A receipt after login moves the total to 7 without another rebuild, so the database now
        // keeps the total up to date itself.
        seed::voucher(t, "rk", "R2", "2024-01-07", customer, type, a, {{g, 1}});
        QCOMPARE(stockOnHand(*db, a, g), 7.0);
        QVERIFY(stockTotalsDifferences(*db).isEmpty());
        // jxc holds no rows after the rebuild.
        QCOMPARE(t.count("jxc"), 0);
    }

    // Dropped triggers (a bulk load) are noticed: the reports rebuild before reading.
    void droppedTriggersAreRebuiltBeforeAReport()
    {
        TestDatabase t;
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 a = seed::warehouse(t, "A库");
        const qint64 g = seed::goods(t, "G1", "螺丝");
        t.open()->exec("UPDATE bdfoods SET splx = ?", {seed::lookup(t, "splx", "五金")});
        {
            auto db = t.open();
            // Only the triggers are dropped and the tables stay, so later writes leave the totals
            // stale until something notices.
            dropStockTotalTriggers(*db);
        }
        seed::voucher(t, "rk", "R1", "2024-01-05", customer, type, a, {{g, 10}});
        auto db = t.open();
        QCOMPARE(stockOnHand(*db, a, g), 10.0); // from the lines while the totals are not kept
        // Column 7 is the first warehouse column after 商品编码 … 数量, here A库. Building the report
        // rebuilds the totals first, which stockTotalsKept then confirms.
        const auto rows = currentStockRows(*db, warehousesInUse(*db), {});
        QCOMPARE(rows.front().at(7), QString("10"));
        QVERIFY(stockTotalsKept(*db));
    }
};

// No widgets are created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(StockTotalsTest)
#include "test_stock_totals.moc"
