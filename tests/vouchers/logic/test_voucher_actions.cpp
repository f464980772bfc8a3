// Delete, void and unvoid of the three voucher kinds: statuses of header and lines, their effect
// on stock, the log rows, a voucher already deleted elsewhere, written-off lines, and a failure
// between the statements.
#include "database_fixture.h"
#include "seed.h"
#include "vouchers/stock_on_hand.h"
#include "vouchers/voucher_actions.h"
#include "vouchers/voucher_lookups.h"

#include <QtTest>

// Registers VoucherKind with Qt's meta-type system so the data-driven tests can carry it in
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(VoucherKind)

namespace {

// Each test builds its own World, so every test starts on a fresh database with two warehouses,
// one goods, one customer and one rklx lookup, and keeps their keys for seeding and queries.
struct World {
    TestDatabase t;
    qint64 one = 0, two = 0, goods = 0, customer = 0, type = 0;

    World()
    {
        one = seed::warehouse(t, "一号库");
        two = seed::warehouse(t, "二号库");
        goods = seed::goods(t, "A001", "螺丝");
        customer = seed::customer(t, "甲公司");
        type = seed::lookup(t, "rklx", "采购");
    }

    // A voucher of 10 and 5 of the goods: into 一号库, out of it, or moved from it to 二号库.
    qint64 voucher(VoucherKind kind, const QString& number)
    {
        const QString prefix = kind == VoucherKind::Receipt ? "rk" : kind == VoucherKind::Issue ? "ck" : "db";
        // Transfers name 二号库 as counterpart and 一号库 as warehouse, so each transfer moves its 15
        // out of 一号库, and the test data expects -15 for it, the same as for an issue.
        const qint64 counterpart = kind == VoucherKind::Transfer ? two : customer;
        return seed::voucher(t, prefix, number, "2024-03-05", counterpart, type, one, {{goods, 10}, {goods, 5}});
    }

    // Stock of the one seeded goods, read through the string-key StockOnHand; one voucher of 10
    // and 5 adds or takes 15.
    double stockIn(qint64 warehouse) const { return StockOnHand(QString::number(warehouse), QString::number(goods)); }

    // Gives the header status first and then each line's status in xuhao order, so a two-line
    // voucher yields three entries.
    QStringList statuses(VoucherKind kind, qint64 key) const
    {
        const VoucherKindInfo& k = voucherKindInfo(kind);
        QStringList out{t.scalar(QString("SELECT djzt FROM %1 WHERE xulie = ?").arg(k.headerTable), {key})};
        for (const TextRow& r : t.rows(QString("SELECT djzt FROM %1 WHERE %2 = ? ORDER BY xuhao")
                                           .arg(k.lineTable, k.lineHeaderColumn),
                                       {key}))
            out << r.at(0);
        return out;
    }

    QStringList logActions() const
    {
        QStringList out;
        // Reads bdusjl in insertion order, so last() is the action logged most recently.
        for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
            out << r.at(0);
        return out;
    }
};

// Calls each kind's own status function with the same string key, so all three readers are
// exercised.
QString statusOf(VoucherKind kind, const QString& key)
{
    return kind == VoucherKind::Receipt ? ReceiptVoucherStatus(key)
           : kind == VoucherKind::Issue ? IssueVoucherStatus(key)
                                        : TransferVoucherStatus(key);
}

// Shared data column for the tests that run once per voucher kind.
void addKinds()
{
    QTest::addColumn<VoucherKind>("kind");
    QTest::newRow("receipt") << VoucherKind::Receipt;
    QTest::newRow("issue") << VoucherKind::Issue;
    QTest::newRow("transfer") << VoucherKind::Transfer;
}

} // namespace

class VoucherActionsTest : public QObject {
    Q_OBJECT
private slots:
    void voidUnvoidDelete_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("stockOfOne"); // what one normal voucher adds to 一号库
        QTest::newRow("receipt") << VoucherKind::Receipt << "R-1" << 15.0;
        QTest::newRow("issue") << VoucherKind::Issue << "C-1" << -15.0;
        // The transfer row has an empty number, so its log texts end in the key followed by '--'.
        QTest::newRow("transfer without number") << VoucherKind::Transfer << "" << -15.0;
    }

    void voidUnvoidDelete()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QString, number);
        QFETCH(double, stockOfOne);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        const qint64 key = w.voucher(kind, number);
        const QString keyText = QString::number(key);
        // A second voucher of the same kind shows that each action touches only the keyed voucher;
        // with both normal, 一号库 holds twice one voucher's effect, 30 for receipts and -30
        // otherwise.
        const qint64 other = w.voucher(kind, "other");
        QCOMPARE(w.stockIn(w.one), 2 * stockOfOne);

        Outcome r = setVoucherVoid(kind, keyText, number, true);
        QVERIFY(r.done());
        QCOMPARE(w.statuses(kind, key), QStringList({"作废", "作废", "作废"}));
        QCOMPARE(w.statuses(kind, other), QStringList({"正常", "正常", "正常"}));
        QCOMPARE(statusOf(kind, keyText), QString("作废"));
        // With one of the two vouchers void, only the other counts: 15 for a receipt, -15 for an
        // issue or transfer.
        QCOMPARE(w.stockIn(w.one), stockOfOne);
        // The log text is the kind's document name and the action, then the key and the number,
        // joined by '--'.
        QCOMPARE(w.logActions().last(), k.documentName + "作废--" + keyText + "--" + number);

        r = setVoucherVoid(kind, keyText, number, false);
        QVERIFY(r.done());
        QCOMPARE(w.statuses(kind, key), QStringList({"正常", "正常", "正常"}));
        QCOMPARE(statusOf(kind, keyText), QString("正常"));
        QCOMPARE(w.stockIn(w.one), 2 * stockOfOne);
        QCOMPARE(w.logActions().last(), k.documentName + "取消作废--" + keyText + "--" + number);

        r = deleteVoucher(kind, keyText, number);
        QVERIFY(r.done());
        // Only the other voucher's header and its two lines remain.
        QCOMPARE(w.t.count(k.headerTable), 1);
        QCOMPARE(w.t.count(k.lineTable), 2);
        QCOMPARE(w.statuses(kind, other), QStringList({"正常", "正常", "正常"}));
        QCOMPARE(w.logActions().last(), k.documentName + "删除--" + keyText + "--" + number);
        // Void, unvoid and delete each add exactly one log row.
        QCOMPARE(w.logActions().size(), 3);
        // A status asked of a header that is gone reads as a new header's.
        QCOMPARE(statusOf(kind, keyText), QString("正常"));
    }

    // A voucher already deleted on another machine: nothing is changed and nothing is logged.
    void voucherGone_data() { addKinds(); }

    void voucherGone()
    {
        QFETCH(VoucherKind, kind);
        World w;
        const QString key = QString::number(w.voucher(kind, "X"));
        QVERIFY(deleteVoucher(kind, key, "X").done());
        // Tries the key just deleted, a key that no row has, and an empty key; action 0 deletes, 1
        // voids and 2 unvoids, nine calls in all.
        for (const QString& gone : {key, QString("999999"), QString()}) {
            for (int action = 0; action < 3; ++action) {
                const Outcome r = action == 0 ? deleteVoucher(kind, gone, "X")
                                                          : setVoucherVoid(kind, gone, "X", action == 1);
                QVERIFY(!r.done());
                QCOMPARE(r.text, voucherKindInfo(kind).deletedMessage);
                QCOMPARE(r.title, QString("提示！！"));
            }
        }
        // Only the first, successful delete was logged; none of the nine refused calls added a
        // row.
        QCOMPARE(w.logActions().size(), 1);
    }

    // Written-off lines keep their voucher from deletion; void and unvoid stay allowed.
    void writtenOffVoucher_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::newRow("receipt") << VoucherKind::Receipt;
        QTest::newRow("issue") << VoucherKind::Issue;
    }

    void writtenOffVoucher()
    {
        QFETCH(VoucherKind, kind);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        const qint64 key = w.voucher(kind, "W-1");
        // Sets hxshu on the second line only; that one line is enough for deletion to be refused.
        w.t.open()->exec(QString("UPDATE %1 SET hxshu = 2.5 WHERE %2 = ? AND xuhao = 2").arg(k.lineTable,
                                                                                             k.lineHeaderColumn),
                         {key});

        const Outcome r = deleteVoucher(kind, QString::number(key), "W-1");
        QVERIFY(!r.done());
        QCOMPARE(r.text, QString("该单据已经核销，请先反核销！！"));
        QCOMPARE(r.title, QString("提示！！"));
        // The header and both lines are still present.
        QCOMPARE(w.statuses(kind, key).size(), 3);
        QVERIFY(w.logActions().isEmpty());

        // Voiding such a voucher is still expected to succeed and to reach every line.
        QVERIFY(setVoucherVoid(kind, QString::number(key), "W-1", true).done());
        QCOMPARE(w.statuses(kind, key), QStringList({"作废", "作废", "作废"}));
    }

    // A statement that fails after the lines were changed leaves lines and header as they were.
    void failureBetweenStatements_data() { addKinds(); }

    void failureBetweenStatements()
    {
        QFETCH(VoucherKind, kind);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        const qint64 key = w.voucher(kind, "F-1");
        // Both DELETE and UPDATE on the header table abort, so delete and void each fail at their
        // header statement.
        for (const char* event : {"DELETE", "UPDATE"})
            w.t.open()->exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END")
                                 .arg(event, k.headerTable));
        // Each attempt must throw DbError carrying the trigger's text and leave all three statuses
        // at 正常, so any line changes made before the header statement have to be undone.
        for (bool voiding : {false, true}) {
            QString description;
            try {
                voiding ? setVoucherVoid(kind, QString::number(key), "F-1", true)
                        : deleteVoucher(kind, QString::number(key), "F-1");
            } catch (const DbError& e) {
                description = e.description();
            }
            QVERIFY(description.contains("磁盘已满"));
            QCOMPARE(w.statuses(kind, key), QStringList({"正常", "正常", "正常"}));
        }
        // Neither failed attempt leaves a log row.
        QVERIFY(w.logActions().isEmpty());
    }
};

QTEST_GUILESS_MAIN(VoucherActionsTest)
#include "test_voucher_actions.moc"
