// The write-off history: its filters and refusals, the detail of a number and the reversal of
// both kinds, with the lines given back exactly what the deleted records held.
#include "../writeoff_fixture.h"
#include "common/login_state.h"
#include "writeoff/matching_engine.h"
#include "writeoff/open_lines.h"
#include "writeoff/red_blue_offset.h"
#include "writeoff/writeoff_history.h"

#include <QtTest>

namespace C = OpenLineColumn;

namespace {
// Writes one write-off record and adds q to both lines, in the same way a run does, so the stored
// sums stay consistent for the reversal tests.
void addPair(TestDatabase& t, const QString& moment, const QString& number, qint64 issue, qint64 receipt, double q,
             int issueLine = 1, int receiptLine = 1)
{
    auto db = t.open();
    // The user key comes from the login state, and the two line numbers default to 1.
    db->exec("INSERT INTO hxzz (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {moment, number, loginState().CurrentUserKey, issue, issueLine, receipt, receiptLine, q});
    db->exec("UPDATE ckmx SET hxshu = hxshu + ? WHERE ckxulie = ? AND xuhao = ?", {q, issue, issueLine});
    db->exec("UPDATE rkmx SET hxshu = hxshu + ? WHERE rkxulie = ? AND xuhao = ?", {q, receipt, receiptLine});
}

void addOffset(TestDatabase& t, const QString& moment, const QString& number, const QString& kind, qint64 larger,
               qint64 smaller, double q, const QString& customer, const QString& largerNo, const QString& smallerNo)
{
    auto db = t.open();
    db->exec("INSERT INTO hxzf (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu, djmc, csmc, ckbm, rkbm) "
             "VALUES (?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?)",
             {moment, number, loginState().CurrentUserKey, larger, smaller, q, kind, customer, largerNo, smallerNo});
    // The stored kind picks the line table: "出库单" means ckmx, and anything else means rkmx.
    const QString p = kind == "出库单" ? "ck" : "rk";
    // Both %1 placeholders take the prefix, so the table name and the key column always match.
    db->exec(QStringLiteral("UPDATE %1mx SET hxshu = hxshu - ? WHERE %1xulie = ?").arg(p), {q, larger});
    db->exec(QStringLiteral("UPDATE %1mx SET hxshu = hxshu + ? WHERE %1xulie = ?").arg(p), {q, smaller});
}

// Joins the first two columns of each list row. The expected texts, such as "2024-03-05 N1", show
// these are the day and the write-off number.
QStringList numbersOf(TestDatabase& t, const HistoryInput& in)
{
    const HistorySearch s = buildHistorySearch(in);
    QStringList out;
    for (const QStringList& r : historyRows(*t.open(), s, in.kind))
        out << r[0] + " " + r[1];
    return out;
}
} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("dates"); // Text1(0) .. Text1(3)
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // A trailing blank makes the kind unknown, so it is refused as if none had been chosen. A
        // focus of -1 stands for no box to focus.
        QTest::newRow("kind with a blank") << "核销 " << QStringList{"", "", "", ""} << "请选择核销类型！" << -1;
        // The kind is checked before any date, so the bad "x" in the first box is never reported.
        QTest::newRow("no kind") << "" << QStringList{"x", "", "", ""} << "请选择核销类型！" << -1;
        // The voucher-date box Text1(2) is checked before the write-off date boxes: the first box
        // is also invalid, yet the focus goes to 2.
        QTest::newRow("voucher date first") << "核销" << QStringList{"2024-02-30", "", "abc", ""} << "日期格式不对！！" << 2;
        QTest::newRow("write-off from") << "核销" << QStringList{"20240101", "", "", ""} << "日期格式不对！！" << 0;
        QTest::newRow("write-off to") << "核销" << QStringList{"", "2024-13-01", "", ""} << "日期格式不对！！" << 1;
        QTest::newRow("voucher to") << "核销" << QStringList{"", "", "", "x"} << "日期格式不对！！" << 3;
        // Voucher dates are checked for offsets too, even though the offset search below does not
        // narrow by them.
        QTest::newRow("offsets test voucher dates too") << "红蓝对冲" << QStringList{"", "", "2024-1-32", ""}
                                                         << "日期格式不对！！" << 2;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, dates);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const HistorySearch s = buildHistorySearch({kind, dates[0], dates[1], dates[2], dates[3], "", "", ""});
        QCOMPARE(s.outcome.text, message);
        // A message ending in "！！" carries the title "提示！！"; any other message carries "提示！".
        QCOMPARE(s.outcome.title, message.endsWith("！！") ? QString("提示！！") : QString("提示！"));
        QCOMPARE(s.outcome.focus, focus < 0 ? QString() : QString("Text1(%1)").arg(focus));
        // A refusal never counts as done, so callers will not go on to run the search.
        QVERIFY(!s.outcome.done());
    }

    void search_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("boxes"); // from, to, voucher from, voucher to, customer, serial, number
        QTest::addColumn<QStringList>("found");
        const QStringList none{"", "", "", "", "", "", ""};
        // Rows are grouped by moment and number and ordered by moment. N9 is missing because its
        // issue voucher has lost its lines.
        QTest::newRow("all pairs by moment") << "核销" << none
                                             << QStringList{"2024-03-05 N1", "2024-03-10 N2", "2024-03-10 N3"};
        // The end date excludes its own day: N2 and N3, written on 03-10, are cut off by an end of
        // 2024-03-10.
        QTest::newRow("end day excludes its own write-offs")
            << "核销" << QStringList{"2024-03-05", "2024-03-10", "", "", "", "", ""} << QStringList{"2024-03-05 N1"};
        // Moving the end one day on, to 03-11, brings in the write-offs of 03-10, while the start
        // of 03-06 drops N1.
        QTest::newRow("end the next day") << "核销" << QStringList{"2024-03-06", "2024-03-11", "", "", "", "", ""}
                                          << QStringList{"2024-03-10 N2", "2024-03-10 N3"};
        // N2: issue 2009-02-20, receipt 2009-03-10; N3 both 2009-04-02.
        QTest::newRow("voucher dates: either voucher") << "核销"
                                                       << QStringList{"", "", "2009-03-01", "2009-03-31", "", "", ""}
                                                       << QStringList{"2024-03-05 N1", "2024-03-10 N2"};
        // "甲" is a part of "客户甲", the customer of the issue vouchers in N1 and N2. N3 belongs to
        // 客户乙.
        QTest::newRow("customer of the issue") << "核销" << QStringList{"", "", "", "", "甲", "", ""}
                                               << QStringList{"2024-03-05 N1", "2024-03-10 N2"};
        // N3 is found through its receipt voucher number, RK-4.
        QTest::newRow("voucher number") << "核销" << QStringList{"", "", "", "", "", "", "RK-4"}
                                        << QStringList{"2024-03-10 N3"};
        // A customer box holding a quote and an OR clause matches no customer name, so it finds
        // nothing rather than every record.
        QTest::newRow("typed quote") << "核销" << QStringList{"", "", "", "", "x' OR '1'='1", "", ""} << QStringList{};
        // The offset kind reads the offset records, so none of the pairs N1 to N9 appear.
        QTest::newRow("offsets") << "红蓝对冲" << none << QStringList{"2024-03-07 F1", "2024-03-08 F2"};
        // The offset filter looks at the customer name stored in the record ("旧名客户"), not at the
        // customer's current name.
        QTest::newRow("offsets: stored customer") << "红蓝对冲" << QStringList{"", "", "", "", "旧名", "", ""}
                                                  << QStringList{"2024-03-07 F1"};
        // Voucher dates far from every voucher still return both offsets, because they do not
        // narrow this kind.
        QTest::newRow("offsets: voucher dates do not narrow")
            << "红蓝对冲" << QStringList{"", "", "1999-01-01", "1999-01-02", "", "", ""}
            << QStringList{"2024-03-07 F1", "2024-03-08 F2"};
        // D-2 is the document number stored for the larger line of F2.
        QTest::newRow("offsets: document number") << "红蓝对冲" << QStringList{"", "", "", "", "", "", "D-2"}
                                                  << QStringList{"2024-03-08 F2"};
    }
    void search()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, found);
        TestDatabase t;
        LoanFirm firm(t, "客户甲");
        const qint64 other = seed::customer(t, "客户乙");
        auto voucher = [&](const QString& k, const QString& number, const QString& date, qint64 cust) {
            // Each voucher holds one line of goods A with quantity 10, so every pair below has
            // room for its quantity.
            return seed::voucher(t, k, number, date, cust, k == "ck" ? firm.issueType : firm.receiptType, firm.warehouse,
                                 {{firm.goodsKey("A"), 10}});
        };
        const qint64 i1 = voucher("ck", "CK-1", "2009-03-02", firm.customer);
        const qint64 r1 = voucher("rk", "RK-1", "2009-03-03", firm.customer);
        const qint64 i2 = voucher("ck", "CK-2", "2009-02-20", firm.customer);
        const qint64 r2 = voucher("rk", "RK-2", "2009-03-10", firm.customer);
        const qint64 i3 = voucher("ck", "CK-3", "2009-04-02", other);
        const qint64 r3 = voucher("rk", "RK-4", "2009-04-02", other);
        addPair(t, "2024-03-05 09:00:00", "N1", i1, r1, 1);
        addPair(t, "2024-03-10 10:00:00", "N2", i2, r2, 1);
        addPair(t, "2024-03-10 10:00:00", "N2", i2, r2, 2); // one moment, one list row
        addPair(t, "2024-03-10 11:00:00", "N3", i3, r3, 1);
        // A voucher that is written off and then loses its lines; its number N9 must never be
        // listed.
        const qint64 gone = voucher("ck", "CK-9", "2009-03-02", firm.customer);
        addPair(t, "2024-03-12 09:00:00", "N9", gone, r1, 1);
        t.open()->exec("DELETE FROM ckmx WHERE ckxulie = ?", {gone}); // its voucher lost its lines
        // F1 stores a customer name different from the current one, so the stored-customer case
        // can tell them apart.
        addOffset(t, "2024-03-07 08:00:00", "F1", "出库单", i1, i2, 1, "旧名客户", "D-1", "D-3");
        addOffset(t, "2024-03-08 08:00:00", "F2", "入库单", r1, r2, 1, "客户甲", "D-2", "D-4");
        HistoryInput in{kind, boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], boxes[6]};
        QCOMPARE(numbersOf(t, in), found);
    }

    // The detail shows every record of the number; an offset names its customer and goods once.
    void detail()
    {
        TestDatabase t;
        LoanFirm firm(t);
        // Each call makes a new voucher. The detail expects CK001, RK002, CK003 and CK004 in call
        // order.
        const qint64 i = firm.line("ck", "A", 5), r = firm.line("rk", "A", 5);
        const qint64 blue = firm.line("ck", "B", 4), red = firm.line("ck", "B", -4);
        addPair(t, "2024-03-05 09:00:00", "N1", i, r, 2);
        addPair(t, "2024-03-05 09:00:01", "N1", i, r, 3);
        // With q = -4 the blue line's hxshu rises to 4 and the red line's falls to -4, so both end
        // with remainder 0.
        addOffset(t, "2024-03-05 09:00:02", "F1", "出库单", blue, red, -4, "借用客户", "CK003", "CK004");
        // A second record of F1 with nothing moved, written at the same moment, which gives F1 two
        // detail rows.
        addOffset(t, "2024-03-05 09:00:02", "F1", "出库单", blue, red, 0, "借用客户", "CK003", "CK004");
        auto db = t.open();
        const auto pairs = writeOffDetail(*db, "核销", "N1");
        QCOMPARE(int(pairs.size()), 2);
        // The second record of N1, with quantity 3. Its columns are customer, goods code, goods
        // name, quantity, then kind, voucher key, voucher number and line number, first for the
        // issue and then for the receipt.
        QCOMPARE(pairs[1], (QStringList{"借用客户", "A", "商品A", "3", "出库单", QString::number(i), "CK001", "1",
                                        "入库单", QString::number(r), "RK002", "1"}));
        const auto offsets = writeOffDetail(*db, "红蓝对冲", "F1");
        QCOMPARE(int(offsets.size()), 2);
        QCOMPARE(offsets[0], (QStringList{"借用客户", "B", "商品B", "-4", "出库单", QString::number(blue), "CK003", "1",
                                          "出库单", QString::number(red), "CK004", "1"}));
        // Only the first record of an offset carries the customer and goods; the following records
        // leave them blank.
        QCOMPARE(offsets[1].mid(0, 3), (QStringList{"", "", ""}));
        QVERIFY(writeOffDetail(*db, "核销", "nothing").empty());
    }

    // Reversal of engine runs and offsets made by the program itself: the lines return to what
    // they were and the records of the number are gone.
    void reverseRuns()
    {
        TestDatabase t;
        LoanFirm firm(t);
        // Issue 9 against receipts 2, 3 and 1 gives three records and writes off 6 of the issue.
        const qint64 i = firm.line("ck", "A", 9);
        firm.line("rk", "A", 2);
        firm.line("rk", "A", 3);
        firm.line("rk", "A", 1);
        // A blue receipt line of 5 and a red one of -3, for the offset made after the run.
        const qint64 blue = firm.line("rk", "B", 5), red = firm.line("rk", "B", -3);
        const QString user = loginState().CurrentUserKey;
        const auto clock = [] { return QDateTime(QDate(2024, 6, 1), QTime(8, 0)); };
        auto db = t.open();
        OpenLineRows is = readOpenLines(*db, LineSide::Issue, "借用客户");
        OpenLineRows rs = readOpenLines(*db, LineSide::Receipt, "借用客户");
        for (auto& row : is)
            row[C::Tick] = "1";
        // Only the first three receipt rows are ticked, so the run uses the A receipts and leaves
        // B for the offset.
        for (int k = 0; k < 3; ++k)
            rs[size_t(k)][C::Tick] = "1";
        const MatchingResult run = WriteOffSelectedPairs(*db, is, rs, false, user, clock);
        QCOMPARE(run.records, 3);
        // Every receipt row left in the grid is ticked for the offset.
        for (auto& row : rs)
            row[C::Tick] = "1";
        const OffsetResult off = OffsetRedBluePair(*db, rs, LineSide::Receipt, "借用客户", user, clock);
        QVERIFY(off.recorded);
        QCOMPARE(firm.hxshu("ck", i), 6.0);
        // The offset moves the red line's -3 onto the blue line, so the blue line's hxshu becomes
        // 3.
        QCOMPARE(firm.hxshu("rk", blue), 3.0);

        // The reversal returns how many records it removed: the three of the run.
        QCOMPARE(reverseWriteOff(*db, "核销", run.number), 3);
        QCOMPARE(firm.hxshu("ck", i), 0.0);
        // All three A receipt lines are back at zero written off: 2 + 3 + 1 are given back.
        QCOMPARE(t.scalar("SELECT sum(hxshu) FROM rkmx WHERE spbm = ?", {firm.goodsKey("A")}).toDouble(), 0.0);
        QCOMPARE(t.count("hxzz"), 0);
        // An empty text from the invariant check means no line's hxshu disagrees with the records.
        QCOMPARE(writeOffInvariantBreak(t), QString());
        // Reversed once: a second reversal finds nothing.
        QCOMPARE(reverseWriteOff(*db, "核销", run.number), 0);

        // Reversing the offset gives its quantity back in the receipt table, returning both B
        // lines to 0.
        QCOMPARE(reverseWriteOff(*db, "红蓝对冲", off.number), 1);
        QCOMPARE(firm.hxshu("rk", blue), 0.0);
        QCOMPARE(firm.hxshu("rk", red), 0.0);
        QCOMPARE(t.count("hxzf"), 0);
        QCOMPARE(writeOffInvariantBreak(t), QString());
    }

    // One number holding offsets of both kinds (two offsets in one second, written by an older
    // version): each record is given back in its own line table.
    void reverseBothKinds()
    {
        TestDatabase t;
        LoanFirm firm(t);
        const qint64 ib = firm.line("ck", "A", 5), ir = firm.line("ck", "A", -3);
        const qint64 rb = firm.line("rk", "A", 4), rr = firm.line("rk", "A", -4);
        // With q = -3 the blue issue line ends at hxshu 3 and the red one at -3.
        addOffset(t, "2024-03-05 09:00:00", "S1", "出库单", ib, ir, -3, "借用客户", "CK001", "CK002");
        addOffset(t, "2024-03-05 09:00:00", "S1", "入库单", rb, rr, -4, "借用客户", "RK003", "RK004");
        // The check passes before the reversal, so the zeros found after it come from the reversal
        // alone.
        QCOMPARE(writeOffInvariantBreak(t), QString());
        // Both records of S1 are removed in one call, each given back according to its own stored
        // kind.
        QCOMPARE(reverseWriteOff(*t.open(), "红蓝对冲", "S1"), 2);
        for (auto [k, key] : {std::pair{"ck", ib}, {"ck", ir}, {"rk", rb}, {"rk", rr}})
            QCOMPARE(firm.hxshu(k, key), 0.0);
        QCOMPARE(t.count("hxzf"), 0);
    }

    // A record whose line has gone is neither given back nor deleted; the rest of its number is.
    void reverseKeepsRecordsWithoutLines()
    {
        TestDatabase t;
        LoanFirm firm(t);
        const qint64 i = firm.line("ck", "A", 5), r1 = firm.line("rk", "A", 2), r2 = firm.line("rk", "A", 3);
        // Two records under one number, both on issue i: 2 with r1 and 3 with r2.
        addPair(t, "2024-03-05 09:00:00", "N1", i, r1, 2);
        addPair(t, "2024-03-05 09:00:00", "N1", i, r2, 3);
        // With r2's lines gone, its record has nothing to give back.
        t.open()->exec("DELETE FROM rkmx WHERE rkxulie = ?", {r2});
        QCOMPARE(reverseWriteOff(*t.open(), "核销", "N1"), 1);
        // Only the 2 of the first record returns, so the issue keeps 3 of its 5 written off.
        QCOMPARE(firm.hxshu("ck", i), 3.0);
        QCOMPARE(firm.hxshu("rk", r1), 0.0);
        // The record without a line stays, with its quantity 3 unchanged.
        QCOMPARE(t.rows("SELECT rkxl, hxshu FROM hxzz"), (std::vector<TextRow>{{QString::number(r2), "3"}}));
    }

    // A voucher voided after its lines were written off: the reversal still gives back.
    void reverseOnVoidedVoucher()
    {
        TestDatabase t;
        LoanFirm firm(t);
        const qint64 i = firm.line("ck", "A", 5), r = firm.line("rk", "A", 5);
        addPair(t, "2024-03-05 09:00:00", "N1", i, r, 5);
        // Both the head and the lines are voided, yet the reversal still finds the lines and gives
        // back all 5.
        t.open()->exec("UPDATE ckzz SET djzt = '作废'");
        t.open()->exec("UPDATE ckmx SET djzt = '作废'");
        QCOMPARE(reverseWriteOff(*t.open(), "核销", "N1"), 1);
        QCOMPARE(firm.hxshu("ck", i), 0.0);
        QCOMPARE(writeOffInvariantBreak(t), QString());
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "test_history.moc"
