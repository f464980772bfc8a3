// Saves, voids, deletes and the opening-stock import on a file whose kept stock totals are missing:
// tables dropped by hand with their triggers left (every write would fail on them), or an older
// file without any of it. The write builds the totals first and does its work; the totals then
// equal a rebuild from the movements.
#include "common/login_state.h"
#include "common/stock_totals.h"
#include "database_fixture.h"
#include "seed.h"
#include "vouchers/stock_on_hand.h"
#include "vouchers/voucher_actions.h"
#include "vouchers/voucher_save.h"
#include "vouchers/workbook_import.h"

#include <QtTest>

namespace {

// What a hand edit or an older program left of the totals.
void damage(Db& db, const QString& how)
{
    // "older file" also drops the triggers, the stock_moves view and jxc, and then falls through
    // to drop all three totals tables. "stock table dropped" drops only stock_totals. "tables
    // dropped, triggers left" drops the three tables and leaves the triggers.
    if (how == "older file") {
        dropStockTotalTriggers(db);
        db.exec("DROP VIEW stock_moves");
        db.exec("DROP TABLE jxc");
    }
    if (how == "stock table dropped") {
        db.exec("DROP TABLE stock_totals");
        return;
    }
    db.exec("DROP TABLE stock_totals");
    db.exec("DROP TABLE stock_period_totals");
    db.exec("DROP TABLE stock_goods_balances");
}

// Builds one line of 3 or so units of G1 at price 0 into A库 with type 采购. For a transfer the
// counterpart is the receiving warehouse's name.
VoucherSaveInput saveInput(VoucherKind kind, const QString& key, const QString& counterpart, const QString& quantity)
{
    VoucherSaveInput in;
    in.kind = kind;
    in.key = key;
    in.number = "N-9";
    in.date = "2024-03-05";
    in.typeName = "采购";
    in.counterpart = counterpart;
    in.warehouse = "A库";
    in.gridRows = {{QString(), "G1", "螺丝", QString(), "个", quantity, "0", QString()}};
    return in;
}

} // namespace

class MissingStockTotalsTest : public QObject {
    Q_OBJECT
private slots:
    void writeBuildsTheTotalsFirst_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("action");
        // Traced from R1's 10 in A: a new receipt of 3 gives 13, and saving R1 over with 7 gives
        // 7. An issue of 4 leaves 6, and a transfer of 2 leaves 8. Voiding or deleting R1 gives 0,
        // and unvoiding R2 adds its 4 for 14. Importing 5 as opening stock gives 15.
        QTest::addColumn<double>("stockInA"); // of G1 afterwards; R1 brought 10, void R2 would bring 4
        const struct {
            const char* action;
            double stock;
        } actions[] = {{"save a new receipt", 13}, {"save over the receipt", 7}, {"save an issue", 6},
                       {"save a transfer", 8},     {"void", 0},                  {"unvoid", 14},
                       {"delete", 0},              {"import opening stock", 15}};
        // 3 kinds of damage times 8 actions make 24 rows.
        for (const char* how : {"tables dropped, triggers left", "stock table dropped", "older file"})
            for (const auto& a : actions)
                QTest::addRow("%s: %s", how, a.action) << QString(how) << QString(a.action) << a.stock;
    }
    void writeBuildsTheTotalsFirst()
    {
        QFETCH(QString, damage);
        QFETCH(QString, action);
        QFETCH(double, stockInA);
        TestDatabase t;
        LoginState& s = loginState();
        // The saves read these settings from the shared login state, as texts "0" and "1".
        s.PriceRequired = "0";
        s.UnitConversion = "0";
        s.AutoVoucherNumber = "0";
        s.NoNegativeStock = "1"; // the stock check reads stock before the totals are built
        const qint64 customer = seed::customer(t, "甲公司");
        // The saves name the unit 个 and the type 采购, so the lookup for each voucher kind holds
        // that name.
        seed::lookup(t, "jldw", "个");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        seed::lookup(t, "cklx", "采购");
        seed::lookup(t, "dblx", "采购");
        const qint64 a = seed::warehouse(t, "A库");
        const qint64 b = seed::warehouse(t, "B库");
        const qint64 g = seed::goods(t, "G1", "螺丝");
        // The vouchers are seeded before the damage, while the totals are still kept.
        const QString r1 = QString::number(seed::voucher(t, "rk", "R1", "2024-01-05", customer, type, a, {{g, 10}}));
        const QString r2 =
            QString::number(seed::voucher(t, "rk", "R2", "2024-01-06", customer, type, a, {{g, 4}}, "作废"));
        {
            auto db = t.open();
            ::damage(*db, damage);
            // This checks that the damage really left the totals unkept before the action runs.
            QVERIFY(!stockTotalsKept(*db));
        }

        Outcome outcome;
        if (action == "save a new receipt")
            outcome = saveVoucher(saveInput(VoucherKind::Receipt, QString(), "甲公司", "3")).outcome;
        else if (action == "save over the receipt")
            outcome = saveVoucher(saveInput(VoucherKind::Receipt, r1, "甲公司", "7")).outcome;
        else if (action == "save an issue")
            outcome = saveVoucher(saveInput(VoucherKind::Issue, QString(), "甲公司", "4")).outcome;
        else if (action == "save a transfer")
            outcome = saveVoucher(saveInput(VoucherKind::Transfer, QString(), "B库", "2")).outcome;
        else if (action == "void")
            outcome = setVoucherVoid(VoucherKind::Receipt, r1, "R1", true);
        else if (action == "unvoid")
            outcome = setVoucherVoid(VoucherKind::Receipt, r2, "R2", false);
        else if (action == "delete")
            outcome = deleteVoucher(VoucherKind::Receipt, r1, "R1");
        else {
            ImportRows rows{{"商品编码", "仓库名称", "数量", "单价"}, {"G1", "A库", "5", "0"}};
            // The import takes a header row and one data row for G1 in A库, and runs on the
            // database directly rather than through a voucher save.
            outcome = saveOpeningStockImport(*t.open(), rows, "机器", QDate(2024, 2, 1)).outcome;
        }
        // On failure the outcome's text is printed.
        QVERIFY2(outcome.done(), qPrintable(outcome.text));

        auto db = t.open();
        QVERIFY(stockTotalsKept(*db));
        // Every difference between the kept totals and a rebuild from the movements is listed, so
        // a failure shows them all.
        const QStringList differences = stockTotalsDifferences(*db);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        QCOMPARE(stockOnHand(*db, a, g), stockInA);
        // Only the transfer moves stock into B库.
        QCOMPARE(stockOnHand(*db, b, g), action == "save a transfer" ? 2.0 : 0.0);
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MissingStockTotalsTest)
#include "test_missing_stock_totals.moc"
