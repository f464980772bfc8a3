// The balance query: its filters, inner joins, void vouchers and the formatting of its rows.
#include "../writeoff_fixture.h"
#include "writeoff/balance_query.h"

#include <QtTest>

namespace {
// Builds one firm with seven issue vouchers, C1 to C7, and one receipt line. Each voucher is set
// up to meet one filter or formatting case of the balance query, so the expected number lists in
// the tests below can be read off voucher by voucher.
struct Firm {
    TestDatabase t;
    LoanFirm firm{t, "华东贸易"};
    Firm()
    {
        // The supplier type goes to the second customer, which lets the customer-type filter pick
        // out C3 and C4.
        const qint64 otherType = seed::lookup(t, "kslx", "供应商");
        const qint64 sale = seed::lookup(t, "cklx", "借出补发");
        const qint64 north = seed::customer(t, "华北物流", QString(), otherType);
        const qint64 untyped = seed::customer(t, "无类型客户");
        // With kslx set to 0 this customer has no customer type. C5 is therefore missing from
        // every result, including the unfiltered ones, because the query joins the customer type
        // as an inner join.
        t.open()->exec("UPDATE bdcust SET kslx = 0 WHERE xulie = ?", {untyped});
        // C6 uses this goods, so it is dropped from every result by the inner join on goods type,
        // just as C5 is.
        const qint64 loose = seed::goods(t, "X", "无类型商品"); // splx 0: no goods type
        auto voucher = [&](const QString& number, const QString& date, qint64 cust, qint64 type, qint64 goods, double q,
                           double price) {
            return seed::voucher(t, "ck", number, date, cust, type, firm.warehouse, {{goods, q, price}});
        };
        voucher("C1", "2024-01-05", firm.customer, firm.issueType, firm.goodsKey("A"), 3, 12.5);
        const qint64 settled = voucher("C2", "2024-02-05", firm.customer, firm.issueType, firm.goodsKey("A"), 4, 2);
        // Writing off all 4 of C2's quantity leaves nothing outstanding. C2 then appears only when
        // the settled flag is set.
        t.open()->exec("UPDATE ckmx SET hxshu = 4 WHERE ckxulie = ?", {settled});
        voucher("C3", "2024-03-05", north, sale, firm.goodsKey("B"), -4, 1.25);
        const qint64 voided = voucher("C4", "2024-04-05", north, firm.issueType, firm.goodsKey("B"), 2, 0);
        // Only the voucher head is voided. C4 still appears in the default list, so void vouchers
        // are not filtered out here.
        t.open()->exec("UPDATE ckzz SET djzt = '作废' WHERE xulie = ?", {voided});
        voucher("C5", "2024-05-05", untyped, firm.issueType, firm.goodsKey("A"), 1, 1);
        voucher("C6", "2024-06-05", firm.customer, firm.issueType, loose, 1, 1);
        const qint64 noPrice = voucher("C7", "2024-07-05", firm.customer, firm.issueType, firm.goodsKey("B"), 2, 0);
        // With a NULL price, the rows test expects C7 to show empty price and amount cells rather
        // than zeros.
        t.open()->exec("UPDATE ckmx SET ckprice = NULL WHERE ckxulie = ?", {noPrice});
        // A receipt line of 6 with 1 written off, so it stays outstanding. The receipt search
        // expects it under the number RK001.
        firm.line("rk", "A", 6, QString(), 1);
    }
};

// Collects column 4, the voucher number, of each row. Sorting makes the comparison independent of
// the order the query returns rows in.
QStringList numbersFound(Firm& f, const BalanceInput& in)
{
    const BalanceSearch s = buildBalanceSearch(in);
    QStringList out;
    for (const QStringList& r : balanceRows(*f.t.open(), s))
        out << r[4];
    out.sort();
    return out;
}
} // namespace

class BalanceTest : public QObject {
    Q_OBJECT
private slots:
    // Makes any locale-aware number formatting use C conventions, so texts such as "12.50" do not
    // depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void filters_data()
    {
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QStringList>("boxes"); // from, to, type, customer, goods type, customer type
        QTest::addColumn<QStringList>("numbers");
        // All six boxes blank means only the receipts and settled flags narrow the search.
        const QStringList none{"", "", "", "", "", ""};
        QTest::newRow("outstanding issues, void ones too") << false << false << none
                                                           << QStringList{"C1", "C3", "C4", "C7"};
        QTest::newRow("including settled") << false << true << none << QStringList{"C1", "C2", "C3", "C4", "C7"};
        // "借出" is part of both the plain issue type and "借出补发", so every outstanding issue voucher
        // matches; the type box matches on a substring.
        QTest::newRow("type contains") << false << false << QStringList{"", "", "借出", "", "", ""}
                                       << QStringList{"C1", "C3", "C4", "C7"};
        // "补发" appears only inside C3's type "借出补发", so C3 is the only voucher left.
        QTest::newRow("type: whole other name") << false << false << QStringList{"", "", "补发", "", "", ""}
                                                << QStringList{"C3"};
        // Both ends are inclusive: C3 on 03-05 and C4 on 04-05 are kept. The end box is given as
        // "2024/4/5", which shows that slashes and unpadded parts are accepted.
        QTest::newRow("dates") << false << false << QStringList{"2024-03-05", "2024/4/5", "", "", "", ""}
                               << QStringList{"C3", "C4"};
        QTest::newRow("customer contains") << false << false << QStringList{"", "", "", "华北", "", ""}
                                           << QStringList{"C3", "C4"};
        // The goods type box must match the whole name: "工具" keeps every voucher of goods A and B,
        // while the part "工" below finds nothing.
        QTest::newRow("goods type whole") << false << false << QStringList{"", "", "", "", "工具", ""}
                                          << QStringList{"C1", "C3", "C4", "C7"};
        QTest::newRow("goods type part") << false << false << QStringList{"", "", "", "", "工", ""} << QStringList{};
        // Only the second customer has the supplier type, so only its vouchers C3 and C4 are
        // found.
        QTest::newRow("customer type whole") << false << false << QStringList{"", "", "", "", "", "供应商"}
                                             << QStringList{"C3", "C4"};
        // The receipt side lists only receipt vouchers, here the single line added by the fixture.
        QTest::newRow("receipts") << true << false << none << QStringList{"RK001"};
    }
    void filters()
    {
        QFETCH(bool, receipts);
        QFETCH(bool, settled);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, numbers);
        Firm f;
        // The six boxes are passed in the order from, to, type, customer, goods type, customer
        // type, after the receipts and settled flags.
        QCOMPARE(numbersFound(f, {receipts, settled, boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]}),
                 numbers);
    }

    void rows()
    {
        Firm f;
        // The settled flag is set so that C2 is among the rows.
        const BalanceSearch s = buildBalanceSearch({false, true, "", "", "", "", "", ""});
        std::map<QString, QStringList> byNumber;
        for (const QStringList& r : balanceRows(*f.t.open(), s))
            byNumber[r[4]] = r;
        const QStringList c1 = byNumber["C1"];
        // Column 3 is copied from the row itself and so is not checked. The amount is 3 × 12.5 =
        // 37.50, and the last column repeats the quantity 3.
        QCOMPARE(c1, (QStringList{"华东贸易", "2024-01-05", "借出", c1[3], "C1", "工具", "A", "商品A", "3", "12.50",
                                  "37.50", "3"}));
        // C2 is fully written off: its outstanding column shows 0, so the amount is 0 × 2 = 0.00,
        // while the last column keeps its quantity 4.
        QCOMPARE(byNumber["C2"].mid(8), (QStringList{"0", "2.00", "0.00", "4"}));
        // A negative quantity carries its sign into the amount: -4 × 1.25 = -5.00.
        QCOMPARE(byNumber["C3"].mid(8), (QStringList{"-4", "1.25", "-5.00", "-4"}));
        // A NULL price leaves both the price and the amount blank.
        QCOMPARE(byNumber["C7"].mid(8), (QStringList{"2", "", "", "2"}));
        // The header of column 2 is built from the side word passed in, giving "入库类型" for "入库".
        QCOMPARE(balanceHeaders("入库").at(2), QString("入库类型"));
    }

    void badDates_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("focus");
        // 2024-02-30 is no real day. The from box is checked first and gets the focus, even though
        // "x" in the to box is also bad.
        QTest::newRow("from") << "2024-02-30" << "x" << 0;
        // A date written without separators, "20240203", is refused, and the focus goes to the to
        // box.
        QTest::newRow("to") << "2024-02-03" << "20240203" << 1;
    }
    void badDates()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, focus);
        const BalanceSearch s = buildBalanceSearch({false, false, from, to, "", "", "", ""});
        QCOMPARE(s.outcome.text, QString("日期格式不对！！"));
        QCOMPARE(s.outcome.title, QString("提示！！"));
        // The focus names the offending box as Text1(n), with n its index.
        QCOMPARE(s.outcome.focus, QString("Text1(%1)").arg(focus));
    }
};

QTEST_GUILESS_MAIN(BalanceTest)
#include "test_balance.moc"
