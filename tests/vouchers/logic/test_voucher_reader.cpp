// Reading a saved voucher back for its entry window: header names through their joins, lines in
// line-number order with two-decimal quantities, prices and amounts, missing custom texts as
// empty, and nothing when the voucher or one of its joined rows is gone.
#include "database_fixture.h"
#include "seed.h"
#include "vouchers/voucher_reader.h"

#include <QtTest>

// Registers VoucherKind with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(VoucherKind)

namespace {

// Each test gets a fresh database with two warehouses, a customer, an rklx lookup and two goods:
// the bolt seeded with unit 个 and M6, the nut with unit 箱 and an empty string in that field.
struct World {
    TestDatabase t;
    qint64 one = 0, two = 0, customer = 0, type = 0, bolt = 0, nut = 0;

    World()
    {
        one = seed::warehouse(t, "一号库");
        two = seed::warehouse(t, "二号库");
        customer = seed::customer(t, "甲公司");
        type = seed::lookup(t, "rklx", "采购");
        bolt = seed::goods(t, "A001", "螺丝", "个", 0, "M6");
        nut = seed::goods(t, "A002", "螺母", "箱", 0, "");
    }

    // Lines stored out of their order; the custom texts filled in.
    qint64 voucher(VoucherKind kind, const QString& status = "正常")
    {
        const VoucherKindInfo& k = voucherKindInfo(kind);
        // The seed prefix is the first two letters of the kind's header table name.
        const QString prefix = k.headerTable.left(2);
        const qint64 counterpart = kind == VoucherKind::Transfer ? two : customer;
        // Lines are seeded as nut, bolt, bolt; the last one's quantity of -0.001 at price 1 is
        // expected to print as 0.00 for both quantity and amount.
        const qint64 key = seed::voucher(t, prefix, "N-7", "2024-03-05", counterpart, type, one,
                                         {{nut, 2.5, 4, "箱"}, {bolt, 3, 12.5}, {bolt, -0.001, 1}}, status);
        auto db = t.open();
        db->exec(QString("UPDATE %1 SET xuhao = 4 - xuhao WHERE %2 = ?").arg(k.lineTable, k.lineHeaderColumn), {key});
        // Fills the remark and custom-type columns named in the kind's info, so each kind's column
        // names are checked.
        db->exec(QString("UPDATE %1 SET %2 = '备一', %3 = '备二', %4 = '备注', %5 = '类一', %6 = '类二' WHERE xulie = ?")
                     .arg(k.headerTable, k.remark1Column, k.remark2Column, k.remarkColumn, k.customType1Column,
                          k.customType2Column),
                 {key});
        return key;
    }
};

} // namespace

class VoucherReaderTest : public QObject {
    Q_OBJECT
private slots:
    void readsHeaderAndLines_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("counterpart");
        QTest::newRow("receipt") << VoucherKind::Receipt << "正常" << "甲公司";
        QTest::newRow("issue, void") << VoucherKind::Issue << "作废" << "甲公司";
        // For a transfer the counterpart reads back as the receiving warehouse's name, not a
        // customer's.
        QTest::newRow("transfer: receiver and sender") << VoucherKind::Transfer << "正常" << "二号库";
    }

    void readsHeaderAndLines()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QString, status);
        QFETCH(QString, counterpart);
        World w;
        const QString key = QString::number(w.voucher(kind, status));

        const auto v = readVoucher(kind, key);
        QVERIFY(v.has_value());
        QCOMPARE((QStringList{v->key, v->number, v->remark1, v->remark2, v->remark, v->date, v->counterpart,
                              v->typeName, v->customType1, v->customType2, v->warehouse, v->status}),
                 (QStringList{key, "N-7", "备一", "备二", "备注", "2024-03-05", counterpart, "采购", "类一", "类二",
                              "一号库", status}));
        // Each line reads as number, code, name, the goods' M6 field, unit, then quantity, price
        // and amount with two decimals: 3 × 12.50 gives 37.50 and 2.50 × 4.00 gives 10.00.
        QCOMPARE(v->lines, (std::vector<QStringList>{{"1", "A001", "螺丝", "M6", "个", "0.00", "1.00", "0.00"},
                                                     {"2", "A001", "螺丝", "M6", "个", "3.00", "12.50", "37.50"},
                                                     {"3", "A002", "螺母", "", "箱", "2.50", "4.00", "10.00"}}));
    }

    // A receipt written without its custom columns, as the opening-stock import leaves it.
    void missingCustomTextsReadEmpty()
    {
        World w;
        // The insert sets no remark columns, no custom-type columns and no status, and adds no
        // lines.
        const qint64 key = w.t.open()->insert(
            "INSERT INTO rkzz (rkdjbm, rkbz, rkdate, custbm, rklx, ckmc, jine, usbm) VALUES ('', '', '2024-01-01', ?, ?, ?, "
            "0, '管理员')",
            {w.customer, w.type, w.one});
        const auto v = readVoucher(VoucherKind::Receipt, QString::number(key));
        QVERIFY(v.has_value());
        // The missing texts are expected as empty strings and the unset status as 正常.
        QCOMPARE((QStringList{v->remark1, v->remark2, v->customType1, v->customType2, v->status}),
                 (QStringList{"", "", "", "", "正常"}));
        QVERIFY(v->lines.empty());
    }

    void nothingToShow_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("missing");
        QTest::newRow("deleted voucher") << VoucherKind::Issue << "voucher";
        QTest::newRow("key not a number") << VoucherKind::Issue << "text";
        QTest::newRow("customer gone") << VoucherKind::Receipt << "customer";
        QTest::newRow("type gone") << VoucherKind::Issue << "type";
        QTest::newRow("warehouse gone") << VoucherKind::Receipt << "one";
        QTest::newRow("receiving warehouse gone") << VoucherKind::Transfer << "two";
        QTest::newRow("sending warehouse gone") << VoucherKind::Transfer << "one";
        QTest::newRow("receipt key asked as a transfer") << VoucherKind::Transfer << "kind";
    }

    void nothingToShow()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QString, missing);
        World w;
        // In the kind case a receipt is seeded and then asked for as a transfer.
        QString key = QString::number(w.voucher(missing == "kind" ? VoucherKind::Receipt : kind));
        auto db = w.t.open();
        if (missing == "voucher")
            db->exec("DELETE FROM ckzz WHERE xulie = ?", {key});
        else if (missing == "text")
            key = "abc";
        else if (missing == "customer")
            db->exec("DELETE FROM bdcust WHERE xulie = ?", {w.customer});
        else if (missing == "type")
            db->exec("DELETE FROM bdcombo WHERE xulie = ?", {w.type});
        else if (missing == "one" || missing == "two")
            db->exec("DELETE FROM bdck WHERE xulie = ?", {missing == "one" ? w.one : w.two});
        // Each case removes one row the reader joins to, or makes the key unusable; in every case
        // no voucher at all must come back, not a partial one.
        QVERIFY(!readVoucher(kind, key).has_value());
    }

    void lineOfMissingGoodsNotShown()
    {
        World w;
        const QString key = QString::number(w.voucher(VoucherKind::Issue));
        // With the nut's goods row gone, only the two bolt lines come back; lines.at(1) is the 3 ×
        // 12.5 line, and both bolt lines carry A001.
        w.t.open()->exec("DELETE FROM bdfoods WHERE xulie = ?", {w.nut});
        const auto v = readVoucher(VoucherKind::Issue, key);
        QVERIFY(v.has_value());
        QCOMPARE(v->lines.size(), size_t(2));
        QCOMPARE(v->lines.at(1).at(1), QString("A001"));
    }
};

QTEST_GUILESS_MAIN(VoucherReaderTest)
#include "test_voucher_reader.moc"
