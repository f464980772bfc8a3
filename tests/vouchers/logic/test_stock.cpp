// Stock on hand: receipts in, issues out, transfers out of the sender and into the receiver,
// void lines never counted, keys that match nothing, and one receipt or issue left out.
#include "database_fixture.h"
#include "seed.h"
#include "vouchers/stock_on_hand.h"

#include <QtTest>
#include <map>

class StockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Keys by name: warehouses, goods and vouchers.
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        key["A"] = seed::warehouse(t, "A库");
        key["B"] = seed::warehouse(t, "B库");
        key["C"] = seed::warehouse(t, "C库");
        key["g1"] = seed::goods(t, "G1", "螺丝");
        key["g2"] = seed::goods(t, "G2", "螺母");
        key["g3"] = seed::goods(t, "G3", "垫片");
        const qint64 a = key["A"], b = key["B"], g1 = key["g1"], g2 = key["g2"], g3 = key["g3"];

        // Receipts, issues and transfers count their keys from the same start, so the first
        // of each kind share a key.
        key["r1"] = seed::voucher(t, "rk", "R1", "2023-01-05", customer, type, a, {{g1, 10}, {g2, 1}});
        key["r2"] = seed::voucher(t, "rk", "R2", "2024-06-01", customer, type, a, {{g1, -3}});
        seed::voucher(t, "rk", "R3", "2024-06-02", customer, type, a, {{g1, 100}}, "作废");
        // A header still "正常" whose line was voided counts nothing.
        const qint64 r4 = seed::voucher(t, "rk", "R4", "2024-06-03", customer, type, a, {{g1, 50}});
        t.open()->exec("UPDATE rkmx SET djzt = '作废' WHERE rkxulie = ?", {r4});
        key["r5"] = seed::voucher(t, "rk", "R5", "2024-06-04", customer, type, b, {{g2, 7}, {g2, 0.25}});
        // G3 only on void vouchers.
        seed::voucher(t, "rk", "R6", "2024-06-05", customer, type, a, {{g3, 9}}, "作废");

        key["i1"] = seed::voucher(t, "ck", "I1", "2024-07-01", customer, type, a, {{g1, 4}});
        seed::voucher(t, "ck", "I0", "2024-06-05", customer, type, a, {{g3, 1}}, "作废");
        key["i2"] = seed::voucher(t, "ck", "I2", "2024-07-02", customer, type, b, {{g2, 2}, {g1, 0.5}});
        key["t1"] = seed::voucher(t, "db", "T1", "2024-08-01", b, type, a, {{g1, 2}});
        key["t2"] = seed::voucher(t, "db", "T2", "2024-08-02", a, type, b, {{g1, 0.5}});
        seed::voucher(t, "db", "T3", "2024-08-03", b, type, a, {{g1, 1}}, "作废");
        QCOMPARE(key["r1"], key["i1"]);
        QCOMPARE(key["r1"], key["t1"]);
    }

    void stock_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<int>("exceptKind"); // -1 none, 0 receipt, 1 issue
        QTest::addColumn<QString>("exceptVoucher");
        QTest::addColumn<double>("expected");

        // A: +10 −3 (R1, R2) −4 (I1) −2 (T1 out) +0.5 (T2 in); R3, R4 and T3 void.
        QTest::newRow("receipts, issues and transfers") << "A" << "g1" << -1 << "" << 1.5;
        // B: +2 (T1 in) −0.5 (T2 out) −0.5 (I2).
        QTest::newRow("transfers into the receiver") << "B" << "g1" << -1 << "" << 1.0;
        QTest::newRow("several lines of one voucher") << "B" << "g2" << -1 << "" << 5.25;
        QTest::newRow("no line in the warehouse") << "C" << "g1" << -1 << "" << 0.0;
        QTest::newRow("no line of the goods") << "A" << "g2" << -1 << "" << 1.0;
        QTest::newRow("only void vouchers") << "A" << "g3" << -1 << "" << 0.0;
        QTest::newRow("goods key matching nothing") << "A" << "none" << -1 << "" << 0.0;
        QTest::newRow("warehouse key matching nothing") << "none" << "g1" << -1 << "" << 0.0;
        QTest::newRow("key not a number") << "A" << "text" << -1 << "" << 0.0;
        QTest::newRow("key beyond any key") << "huge" << "g1" << -1 << "" << 0.0;
        QTest::newRow("receipt left out") << "A" << "g1" << 0 << "r1" << -8.5;
        QTest::newRow("negative receipt left out") << "A" << "g1" << 0 << "r2" << 4.5;
        QTest::newRow("issue left out") << "A" << "g1" << 1 << "i1" << 5.5;
        QTest::newRow("issue left out with any other kind") << "A" << "g1" << 2 << "i1" << 5.5;
        // R5's key names no issue: leaving out "the issue" with that key changes nothing.
        QTest::newRow("issue key that is only a receipt's") << "B" << "g2" << 1 << "r5" << 5.25;
        QTest::newRow("voucher of another warehouse left out") << "A" << "g1" << 0 << "r5" << 1.5;
    }

    void stock()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, goods);
        QFETCH(int, exceptKind);
        QFETCH(QString, exceptVoucher);
        QFETCH(double, expected);

        const QString w = textKey(warehouse);
        const QString g = textKey(goods);
        const double stock = exceptKind < 0 ? StockOnHand(w, g)
                                            : StockOnHandExcept(w, g, double(key.at(exceptVoucher)), exceptKind);
        QCOMPARE(stock, expected);

        // The computation on a caller's connection gives the same.
        if (key.count(warehouse) && key.count(goods)) {
            std::optional<ExcludedVoucher> except;
            if (exceptKind >= 0)
                except = ExcludedVoucher{VoucherKind(exceptKind), key.at(exceptVoucher)};
            QCOMPARE(stockOnHand(*t.open(), key.at(warehouse), key.at(goods), except), expected);
        }
    }

private:
    QString textKey(const QString& name) const
    {
        if (name == "none")
            return "999999";
        if (name == "text")
            return "G1";
        if (name == "huge")
            return "1e300";
        return QString::number(key.at(name));
    }

    TestDatabase t;
    std::map<QString, qint64> key;
};

QTEST_GUILESS_MAIN(StockTest)
#include "test_stock.moc"
