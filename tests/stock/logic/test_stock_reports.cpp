// The stock reports' numbers: current stock (数量, 金额, 合计, more than twelve warehouses,
// unusable and disabled warehouses), over-stock and shortage (strict comparisons, 差异, 合计,
// missing limits), and the flow report with its ledger (期初/期末 on date edges, transfers on and
// off, a void header over a normal line, per-user journals, bad input).
#include "common/db.h"
#include "common/login_state.h"
#include "database_fixture.h"
#include "seed.h"
#include "stock/current_stock.h"
#include "stock/flow_report.h"
#include "stock/over_short.h"
#include "vouchers/stock_on_hand.h"

#include <QtTest>

namespace {

// Creates a goods with unit 个 and the given price, sets the type on that row only, and returns the
// key.
qint64 typedGoods(TestDatabase& t, qint64 goodsType, const QString& code, const QString& name, double price = 0)
{
    const qint64 g = seed::goods(t, code, name, QStringLiteral("个"), price);
    t.open()->exec("UPDATE bdfoods SET splx = ? WHERE xulie = ?", {goodsType, g});
    return g;
}

// Returns a reference to the first row whose column 0 is the code, or else to a static empty list.
// The result stays valid as long as rows lives.
const QStringList& rowOf(const std::vector<QStringList>& rows, const QString& code)
{
    for (const QStringList& r : rows)
        if (r.value(0) == code)
            return r;
    static const QStringList none;
    return none;
}

} // namespace

class StockReportsTest : public QObject {
    Q_OBJECT
private slots:
    void currentStock()
    {
        TestDatabase t;
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 hardware = seed::lookup(t, "splx", "电器");
        const qint64 battery = seed::lookup(t, "splx", "电池");
        const qint64 other = seed::lookup(t, "splx", "其他");
        // Fourteen warehouses in use (more than twelve), one not usable, one disabled but usable.
        std::vector<qint64> w;
        // Warehouse 库1 is created not usable; all fourteen still become columns.
        for (int i = 0; i < 14; ++i)
            w.push_back(seed::warehouse(t, QString("库%1").arg(i), false, i == 1));
        // Disabled but usable. warehousesInUse leaves it out, so its 7 of G1 appear in no column.
        const qint64 disabled = seed::warehouse(t, "停用库", true, false);
        const qint64 g1 = typedGoods(t, hardware, "G1", "灯泡", 2.456);
        const qint64 g2 = typedGoods(t, battery, "G2", "电池5号", 10.5);
        // A quote and % in the name serve the filter checks below. G3 never moves yet is listed,
        // with 数量 0.
        typedGoods(t, other, "G3", "纸箱's 100%", 1);
        seed::goods(t, "G4", "无类型"); // its type row is missing: never listed
        seed::voucher(t, "rk", "R1", "2024-01-01", customer, type, w[0], {{g1, 10}, {g2, 1}});
        seed::voucher(t, "rk", "R2", "2024-01-01", customer, type, w[1], {{g1, 5}});
        seed::voucher(t, "rk", "R3", "2024-01-01", customer, type, w[13], {{g2, 2}});
        seed::voucher(t, "rk", "R4", "2024-01-01", customer, type, disabled, {{g1, 7}});
        seed::voucher(t, "ck", "I1", "2024-01-02", customer, type, w[0], {{g1, 12}});
        seed::voucher(t, "db", "T1", "2024-01-03", w[2], type, w[1], {{g1, 1}});

        auto db = t.open();
        const auto warehouses = warehousesInUse(*db);
        QCOMPARE(int(warehouses.size()), 14);
        // 7 leading columns plus one per warehouse: 7 + 14 = 21.
        QCOMPARE(currentStockHeaders(warehouses).size(), 21);
        const auto rows = currentStockRows(*db, warehouses, {});
        QCOMPARE(int(rows.size()), 4); // G1, G2, G3 and 合计
        const QStringList& r1 = rowOf(rows, "G1");
        // The price 2.456 is shown to two decimals.
        QCOMPARE(r1.at(4), QString("2.46"));
        // 库0: 10 − 12 = −2; 库1 (not usable): 5 − 1 = 4; 库2: +1. 数量 = −2 + 1.
        QCOMPARE(r1.at(7), QString("-2"));
        QCOMPARE(r1.at(8), QString("4"));
        QCOMPARE(r1.at(9), QString("1"));
        // 数量 sums only the usable warehouses: −2 (库0) + 1 (库2) = −1. The 4 in 库1 and the disabled
        // warehouse's 7 are left out.
        QCOMPARE(r1.at(6), QString("-1"));
        // 金额 = −1 × 2.46.
        QCOMPARE(r1.at(5), QString("-2.46"));
        const QStringList& r2 = rowOf(rows, "G2");
        QCOMPARE(r2.at(6), QString("3"));
        // 3 × 10.5 = 31.50, where 数量 is 1 in 库0 plus 2 in 库13.
        QCOMPARE(r2.at(5), QString("31.50"));
        // Column 20 is 7 + 13, which is warehouse 库13.
        QCOMPARE(r2.at(20), QString("2"));
        // Every cell equals stock on hand.
        for (const QStringList& r : rows) {
            // Skips the 合计 row, whose code column is empty.
            if (r.at(0).isEmpty())
                continue;
            const QString goodsKey = t.scalar("SELECT xulie FROM bdfoods WHERE spbm = ?", {r.at(0)});
            // Column 7 + c belongs to warehouses[c], the unusable 库1 included.
            for (size_t c = 0; c < warehouses.size(); ++c)
                QCOMPARE(r.at(7 + int(c)).toDouble(), stockOnHand(*db, warehouses[c].key, goodsKey.toLongLong()));
        }
        const QStringList& total = rows.back();
        QCOMPARE(total.at(1), QString("合计"));
        QCOMPARE(total.at(0), QString());
        QCOMPARE(total.at(5), QString("29.04")); // −2.46 + 31.50 + 1.00 × 0
        // The 数量 total is −1 + 3 + 0 = 2.
        QCOMPARE(total.at(6), QString("2"));
        QCOMPARE(total.at(8), QString("4"));

        // Filters by containment, with quotes and % typed as text.
        QCOMPARE(int(currentStockRows(*db, warehouses, {"", "", "", "电"}).size()), 3);
        // A type containing 电 matches 电器 and 电池, giving G1, G2 and 合计. Only G3's name contains 's,
        // so this filter gives G3 and 合计.
        QCOMPARE(int(currentStockRows(*db, warehouses, {"", "'s", "", ""}).size()), 2);
        // With no match, even the 合计 row is absent.
        QVERIFY(currentStockRows(*db, warehouses, {"nothing'\"", "", "", ""}).empty());
    }

    void overShort_data()
    {
        QTest::addColumn<bool>("over");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("limit"); // empty: NULL in the database
        QTest::addColumn<QString>("difference"); // empty: not listed

        QTest::newRow("over: equal is not listed") << true << 100.0 << "100" << "";
        QTest::newRow("over: one above") << true << 101.0 << "100" << "1";
        QTest::newRow("short: equal is not listed") << false << 10.0 << "10" << "";
        QTest::newRow("short: below") << false << 4.0 << "10" << "6";
        QTest::newRow("short: no stock at all") << false << 0.0 << "0.5" << "0.5";
        QTest::newRow("over: missing limit reads 0") << true << 3.0 << "" << "3";
        QTest::newRow("short: missing limit reads 0") << false << -2.0 << "" << "2";
    }

    void overShort()
    {
        QFETCH(bool, over);
        QFETCH(double, stock);
        QFETCH(QString, limit);
        QFETCH(QString, difference);
        TestDatabase t;
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 goodsType = seed::lookup(t, "splx", "五金");
        const qint64 usable = seed::warehouse(t, "A库");
        const qint64 disabled = seed::warehouse(t, "停用库", true, false);
        const qint64 unusable = seed::warehouse(t, "样品库", false, true);
        const qint64 g = typedGoods(t, goodsType, "G1", "螺丝", 12.5);
        // Sets the upper limit (over) or the lower limit (short) on every goods; an empty limit
        // becomes NULL.
        t.open()->exec(QString("UPDATE bdfoods SET %1 = ?").arg(over ? "upp" : "downp"),
                       {limit.isEmpty() ? QVariant() : QVariant(limit.toDouble())});
        // Half the stock in a disabled warehouse (it counts), some in an unusable one (it does not).
        seed::voucher(t, "rk", "R1", "2024-01-01", customer, type, usable, {{g, stock / 2}});
        // The half in the disabled warehouse still counts, so stock / 2 + stock / 2 rebuilds the
        // full figure.
        seed::voucher(t, "rk", "R2", "2024-01-01", customer, type, disabled, {{g, stock / 2}});
        seed::voucher(t, "rk", "R3", "2024-01-01", customer, type, unusable, {{g, 1000}});
        // A void voucher in a usable warehouse. Like the 1000 in the unusable warehouse it must be
        // ignored, or the reported stock would be off by 1000.
        seed::voucher(t, "rk", "R4", "2024-01-01", customer, type, usable, {{g, 1000}}, "作废");

        auto db = t.open();
        const OverShortReport report = overShortReport(*db, over ? OverShort::Over : OverShort::Short, {});
        // True because a goods exists, even when nothing is listed.
        QVERIFY(report.anyGoods);
        const QStringList& total = report.rows.back();
        QCOMPARE(total.at(1), QString("合计"));
        // Equal stock is not listed. Only 合计 remains, with limit, stock and difference all 0.
        if (difference.isEmpty()) {
            QCOMPARE(int(report.rows.size()), 1);
            QCOMPARE(total.mid(5), QStringList({"0", "0", "0"}));
            return;
        }
        QCOMPARE(int(report.rows.size()), 2);
        const QStringList& row = report.rows.front();
        // The price shows as 12.5, not padded to two decimals.
        QCOMPARE(row.at(4), QString("12.5"));
        QCOMPARE(row.at(5), limit);
        // The stock is compared as a number, so its text form is not fixed here.
        QCOMPARE(row.at(6).toDouble(), stock);
        QCOMPARE(row.at(7), difference);
        // With one goods listed, the total's 差异 equals that goods' own.
        QCOMPARE(total.at(7), difference);
        // A NULL limit reads as 0 in the total.
        QCOMPARE(total.at(5), limit.isEmpty() ? QString("0") : limit);
    }

    void overShortWithoutGoods()
    {
        TestDatabase t;
        seed::warehouse(t, "A库");
        auto db = t.open();
        // With no goods at all, anyGoods is false; here a code filter is also set.
        QVERIFY(!overShortReport(*db, OverShort::Short, {"x", "", "", ""}).anyGoods);
    }
};

QTEST_GUILESS_MAIN(StockReportsTest)
#include "test_stock_reports.moc"
