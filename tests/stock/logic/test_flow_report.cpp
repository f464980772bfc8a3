// The flow report and its ledger on a small fixture: 期初/入库/出库/期末 with the date edges,
// transfers on and off, a void header over a normal line, the journal per user and its refill
// as one transaction, the ledger's order and running balance, and the refusals in their order.
#include "common/db.h"
#include "common/stock_totals.h"
#include "database_fixture.h"
#include "seed.h"
#include "stock/flow_report.h"

#include <QtTest>

class FlowReportTest : public QObject {
    Q_OBJECT
private:
    // One database serves every test function in this class. initTestCase seeds it once and each
    // run call journals into it, so journalsPerUser meets whatever the earlier functions left for
    // user 1.
    TestDatabase t;
    // Keys of warehouses A库, B库 and C库 and of goods G1 and G2, filled in by initTestCase.
    qint64 a = 0, b = 0, c = 0, g1 = 0, g2 = 0;

    // Opens a fresh connection for each call; the user code decides whose journal rows
    // runFlowQuery fills.
    FlowResult run(const QString& user, const QString& start, const QString& end, bool transfers,
                   const QString& warehouse = QString(), const GoodsFilters& filters = {})
    {
        FlowQuery q;
        q.start = start;
        q.end = end;
        q.transfers = transfers;
        q.warehouse = warehouse;
        q.filters = filters;
        auto db = t.open();
        return runFlowQuery(*db, user, q);
    }

    // Returns columns 5 onward (期初, 入库, 出库, 期末) of the first row whose column 0 holds the code. An
    // absent code gives an empty list, so the QCOMPARE against expected figures fails instead of
    // crashing.
    static QStringList numbers(const FlowResult& r, const QString& code)
    {
        for (const QStringList& row : r.rows)
            if (row.value(0) == code)
                return row.mid(5);
        return {};
    }

private slots:
    void initTestCase()
    {
        const qint64 customer = seed::customer(t, "甲公司", "C001");
        const qint64 rType = seed::lookup(t, "rklx", "采购入库");
        const qint64 iType = seed::lookup(t, "cklx", "销售出库");
        const qint64 tType = seed::lookup(t, "dblx", "调拨");
        const qint64 goodsType = seed::lookup(t, "splx", "五金");
        a = seed::warehouse(t, "A库");
        b = seed::warehouse(t, "B库");
        c = seed::warehouse(t, "C库");
        g1 = seed::goods(t, "G1", "螺丝");
        g2 = seed::goods(t, "G2", "螺母");
        // Gives every goods row the one seeded type. The sibling test shows that a goods whose
        // type row is missing is never listed.
        t.open()->exec("UPDATE bdfoods SET splx = ?", {goodsType});
        // Before the period (opening): G1 +10 in A (January), −3 in A on the day before the start.
        seed::voucher(t, "rk", "R1", "2024-01-15", customer, rType, a, {{g1, 10}});
        // Leap day, the day before the period. With a 2024-03-01 start G1 opens at 10 − 3 = 7;
        // with a 2024-02-29 start this issue falls inside the period and G1 opens at 10.
        seed::voucher(t, "ck", "I0", "2024-02-29", customer, iType, a, {{g1, 3}});
        // In the period 2024-03-01 … 2024-03-31, both edges inclusive.
        seed::voucher(t, "rk", "R2", "2024-03-01", customer, rType, a, {{g1, 5}});
        seed::voucher(t, "ck", "I1", "2024-03-31", customer, iType, a, {{g1, 2}});
        // The fifth argument is the receiving warehouse and the seventh the sending one, so this
        // one line adds 4 to B and takes 4 from A.
        seed::voucher(t, "db", "T1", "2024-03-10", b, tType, a, {{g1, 4}}); // A → B
        // Nets to zero across all warehouses, so it leaves the all-warehouse figures alone, but it
        // gives B an opening of 0 − 1 = −1.
        seed::voucher(t, "db", "T2", "2024-02-10", c, tType, b, {{g1, 1}}); // B → C, before the period
        // A void header whose line still reads 正常 is never journalled.
        const qint64 v = seed::voucher(t, "rk", "R3", "2024-03-05", customer, rType, a, {{g1, 100}});
        // Only the header is voided, and the next statement puts 正常 back on its line. The 100 must
        // therefore drop out on the header's status alone, and every expected figure below leaves
        // it out.
        t.open()->exec("UPDATE rkzz SET djzt = '作废' WHERE xulie = ?", {v});
        t.open()->exec("UPDATE rkmx SET djzt = '正常' WHERE rkxulie = ?", {v});
        // After the period.
        seed::voucher(t, "rk", "R4", "2024-04-01", customer, rType, a, {{g1, 7}, {g2, 1}});
    }

    void periods_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("transfers");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("g1"); // 期初, 入库, 出库, 期末

        // For G1: opening 10 − 3 = 7, 入库 from R2 is 5, 出库 from I1 is 2 on the inclusive end date,
        // and 期末 is 7 + 5 − 2 = 10. The start has no zero padding and is still accepted.
        QTest::newRow("one month, no transfers") << "2024-3-1" << "2024-03-31" << false << "" << QStringList{"7", "5", "2", "10"};
        // With transfers on, T1 counts as 4 in and 4 out, giving 5 + 4 = 9 and 2 + 4 = 6. T2 nets
        // to 0 before the period, so the opening stays 7 and 期末 stays 10.
        QTest::newRow("one month, transfers count both ways")
            << "2024-03-01" << "2024-3-31" << true << "" << QStringList{"7", "9", "6", "10"};
        // For A: opening 7, 入库 5, 出库 2 + 4 (T1 out) = 6, 期末 7 + 5 − 6 = 6.
        QTest::newRow("warehouse A with transfers") << "2024-03-01" << "2024-03-31" << true << "A库" << QStringList{"7", "5", "6", "6"};
        // For B: T2 gives an opening of −1 and T1 gives 入库 4, so 期末 is 3.
        QTest::newRow("warehouse B with transfers") << "2024-03-01" << "2024-03-31" << true << "B库" << QStringList{"-1", "4", "0", "3"};
        // With no start, every movement up to the end falls in the period: 入库 10 + 5 = 15, 出库 3 +
        // 2 = 5, opening 0.
        QTest::newRow("empty start date") << "" << "2024-03-31" << false << "" << QStringList{"0", "15", "5", "10"};
        // With no end, R4 joins the period: 入库 5 + 7 = 12, 期末 17.
        QTest::newRow("empty end date") << "2024-03-01" << "" << false << "" << QStringList{"7", "12", "2", "17"};
        // Putting the start on I0's date pulls that issue in: opening 10, 出库 3 + 2 = 5.
        QTest::newRow("start in mid-month") << "2024-02-29" << "2024-03-31" << false << "" << QStringList{"10", "5", "5", "10"};
    }

    void periods()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, transfers);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, g1);
        const FlowResult r = run("1", start, end, transfers, warehouse);
        // A successful run carries no message text.
        QVERIFY(r.outcome.done() && r.outcome.text.isEmpty());
        QCOMPARE(numbers(r, "G1"), g1);
        // The last row is the 合计 row, with its label in column 1.
        QCOMPARE(r.rows.back().at(1), QString("合计"));
        // Only an open end reaches R4. R4 lists G2 as 0, 1, 0, 1 and makes the totals G1 plus G2:
        // 7, 13, 2, 18.
        if (end.isEmpty()) {
            QCOMPARE(numbers(r, "G2"), QStringList({"0", "1", "0", "1"}));
            QCOMPARE(r.rows.back().mid(5), QStringList({"7", "13", "2", "18"}));
        } else {
            // Otherwise G2 has no movement and is not listed. The rows are then G1 and 合计, so the
            // total equals G1.
            QCOMPARE(int(r.rows.size()), 2);
            QCOMPARE(r.rows.back().mid(5), g1);
        }
    }

    void ledgerOrderAndBalance()
    {
        // The flow run comes first. ledgerRows is then given the same user, the result's start and
        // G1's 期初 of 7 as its starting balance.
        const FlowResult r = run("1", "2024-03-01", "2024-03-31", true);
        auto db = t.open();
        const auto rows = ledgerRows(*db, "1", "G1", r.start, numbers(r, "G1").at(0));
        // One 期初 row plus R2, T1 in, T1 out and I1. The void R3 and the vouchers outside the
        // period are absent.
        QCOMPARE(int(rows.size()), 1 + 4);
        // Columns 0 to 3 hold the date or label, 入库, 出库 and the balance.
        QCOMPARE(rows[0].mid(0, 4), QStringList({"期初", "7", "", "7"}));
        // 03-01 receipt, 03-10 transfer in (B) before transfer out (A), 03-31 issue.
        QStringList kinds, balances;
        for (size_t i = 1; i < rows.size(); ++i) {
            kinds << rows[i].at(6);
            balances << rows[i].at(3);
        }
        QCOMPARE(kinds, QStringList({"入库单", "调入单", "调出单", "出库单"}));
        // Running balance: 7 + 5 = 12, + 4 = 16, − 4 = 12, − 2 = 10, which ends at the flow
        // report's 期末.
        QCOMPARE(balances, QStringList({"12", "16", "12", "10"}));
        QCOMPARE(rows[1].at(0), QString("2024-03-01"));
        QCOMPARE(rows[1].at(2), QString()); // no 出库 on a receipt
        QCOMPARE(rows[1].at(9), QString("C001"));
        // On the transfer-in row, column 8 reads the receiving B库 and column 10 the sending A库.
        QCOMPARE(rows[2].at(8), QString("B库"));
        QCOMPARE(rows[2].at(10), QString("A库"));
        QCOMPARE(rows[2].at(4), rows[3].at(4)); // both rows of one transfer line
        // ledgerVoucherOf maps the kind text from column 6 back to a voucher kind; 期初 maps to
        // None.
        QCOMPARE(ledgerVoucherOf(rows[2].at(6)), LedgerVoucher::Transfer);
        QCOMPARE(ledgerVoucherOf("期初"), LedgerVoucher::None);
        QCOMPARE(ledgerVoucherOf("出库单"), LedgerVoucher::Issue);
    }

    // On one date: receipts, transfers in, issues, transfers out, whatever order they were made in.
    void ledgerOrderWithinADay()
    {
        TestDatabase local;
        const qint64 customer = seed::customer(local, "甲公司");
        const qint64 type = seed::lookup(local, "rklx", "采购入库");
        const qint64 goodsType = seed::lookup(local, "splx", "五金");
        const qint64 x = seed::warehouse(local, "X库"), y = seed::warehouse(local, "Y库");
        const qint64 g = seed::goods(local, "G1", "螺丝");
        local.open()->exec("UPDATE bdfoods SET splx = ?", {goodsType});
        // The three vouchers are created on one date in the order issue, transfer, receipt, the
        // reverse of the expected ledger order. One type key is reused for all three.
        seed::voucher(local, "ck", "I1", "2024-05-05", customer, type, x, {{g, 1}});
        // Y receives 2 from X.
        seed::voucher(local, "db", "T1", "2024-05-05", y, type, x, {{g, 2}});
        seed::voucher(local, "rk", "R1", "2024-05-05", customer, type, x, {{g, 8}});
        auto db = local.open();
        FlowQuery q;
        q.start = "2024-05-01";
        q.transfers = true;
        q.warehouse = "X库";
        const FlowResult r = runFlowQuery(*db, "1", q);
        // X alone: 入库 8, 出库 1 + 2 = 3, 期末 8 − 3 = 5.
        QCOMPARE(r.rows.front().mid(5), QStringList({"0", "8", "3", "5"}));
        q.warehouse.clear();
        // Reruns over every warehouse, with the result unused, before the ledger is read. The
        // ledger that follows includes Y's transfer-in.
        runFlowQuery(*db, "1", q);
        const auto rows = ledgerRows(*db, "1", "G1", "2024-05-01", "0");
        QStringList kinds, balances;
        for (size_t i = 1; i < rows.size(); ++i) {
            kinds << rows[i].at(6);
            balances << rows[i].at(3);
        }
        QCOMPARE(kinds, QStringList({"入库单", "调入单", "出库单", "调出单"}));
        // From an opening of 0: receipt 8, transfer in + 2 = 10, issue − 1 = 9, transfer out − 2 =
        // 7.
        QCOMPARE(balances, QStringList({"8", "10", "9", "7"}));
    }

    void journalsPerUser()
    {
        // User 1 over March without transfers journals R2 and I1, which is 2 rows, replacing
        // whatever user 1 had before.
        run("1", "2024-03-01", "2024-03-31", false);
        // User 2 over all dates with transfers gets 10 rows. They are R1, I0, R2, I1, the two
        // lines of R4, and two rows each for T1 and T2. The void R3 is left out.
        run("2", "", "", true);
        QCOMPARE(t.scalar("SELECT count(*) FROM jxc WHERE usbm = '1'"), QString("2"));
        QCOMPARE(t.scalar("SELECT count(*) FROM jxc WHERE usbm = '2'"), QString("10"));
        // A refused query of user 1 leaves both journals as they were.
        const FlowResult refused = run("1", "2024-03-01", "2024-03-31", false, "无此库");
        QVERIFY(!refused.outcome.done());
        QVERIFY(!refused.journalWritten);
        QCOMPARE(t.scalar("SELECT count(*) FROM jxc WHERE usbm = '1'"), QString("2"));
        QCOMPARE(t.scalar("SELECT count(*) FROM jxc WHERE usbm = '2'"), QString("10"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        const QString badDate = "日期格式不对！！正确的为：YYYY-MM-DD";
        // Every field is bad here, yet the start date is reported first, with focus Text1(0).
        // February 30 is refused as well as malformed text.
        QTest::newRow("impossible start") << "2024-02-30" << "abc" << "无此库" << "" << badDate << "Text1(0)";
        // Once the start is valid the end is checked next. A date without dashes is refused, and
        // the unknown warehouse waits behind it.
        QTest::newRow("bad end after a good start") << "2024-02-01" << "20240301" << "无此库" << "" << badDate << "Text1(1)";
        // A quote appended to an existing name matches no warehouse rather than breaking the
        // lookup.
        QTest::newRow("unknown warehouse") << "" << "" << "A库'" << "" << "仓库名称不存在，请重新选择！！" << "Combo1(0)";
        // A reversed period passes the checks but finds nothing, and the message carries no focus.
        QTest::newRow("start after end") << "2024-04-01" << "2024-03-01" << "" << "" << "没有符合要求的记录！！" << "";
        // The name filter takes quotes and % as literal text.
        QTest::newRow("quotes and % match nothing") << "" << "" << "" << "'%\"" << "没有符合要求的记录！！" << "";
    }

    void refusals()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, warehouse);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        // User 3, no transfers; the second filter slot is the goods name.
        const FlowResult r = run("3", start, end, false, warehouse, {"", name, "", ""});
        QCOMPARE(r.outcome.text, text);
        QCOMPARE(r.outcome.title, QString("提示！"));
        QCOMPARE(r.outcome.focus, focus);
        // The journal is written exactly when the outcome counts as done, whichever way each row
        // lands.
        QCOMPARE(r.outcome.done(), r.journalWritten);
        QVERIFY(r.rows.empty());
    }

    // The opening after edits: the kept period totals follow voids, moved dates and deletes.
    void openingFollowsChanges()
    {
        TestDatabase local;
        const qint64 customer = seed::customer(local, "甲公司");
        const qint64 rType = seed::lookup(local, "rklx", "采购入库");
        const qint64 goodsType = seed::lookup(local, "splx", "五金");
        const qint64 w = seed::warehouse(local, "A库");
        const qint64 g = seed::goods(local, "G1", "螺丝");
        local.open()->exec("UPDATE bdfoods SET splx = ?", {goodsType});
        const qint64 r1 = seed::voucher(local, "rk", "R1", "2024-01-15", customer, rType, w, {{g, 10}});
        seed::voucher(local, "rk", "R2", "2024-03-02", customer, rType, w, {{g, 1}});
        auto db = local.open();
        FlowQuery q;
        q.start = "2024-03-01";
        // The opening of 10 comes from R1 in January.
        QCOMPARE(runFlowQuery(*db, "1", q).rows.front().at(5), QString("10"));
        // The edits go straight to the tables with SQL, yet each following run reflects them.
        db->exec("UPDATE rkzz SET rkdate = '2024-03-01' WHERE xulie = ?", {r1}); // into the period
        // On the start date R1 counts inside the period: 入库 10 + 1 = 11, opening 0.
        QCOMPARE(runFlowQuery(*db, "1", q).rows.front().mid(5), QStringList({"0", "11", "0", "11"}));
        // Moved back before the period and voided at the same time, R1 drops out and only R2's 1
        // remains.
        db->exec("UPDATE rkzz SET rkdate = '2023-12-31', djzt = '作废' WHERE xulie = ?", {r1});
        QCOMPARE(runFlowQuery(*db, "1", q).rows.front().mid(5), QStringList({"0", "1", "0", "1"}));
        // Restoring the status alone brings R1 back into the opening, still dated 2023-12-31.
        db->exec("UPDATE rkzz SET djzt = '正常' WHERE xulie = ?", {r1});
        QCOMPARE(runFlowQuery(*db, "1", q).rows.front().at(5), QString("10"));
        // The kept totals agree with the vouchers after all these direct edits.
        QVERIFY(stockTotalsDifferences(*db).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FlowReportTest)
#include "test_flow_report.moc"
