// The master-data rules every writer keeps: lookup keys, uniqueness ignoring letter case, the
// delete guards in their order (void vouchers count), and the remembered free texts.
#include "database_fixture.h"
#include "masterdata/master_records.h"
#include "seed.h"

#include <QtTest>

namespace {
QStringList namesOfKind(const TestDatabase& t, const QString& kind)
{
    QStringList out;
    for (const TextRow& r : t.rows("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie", {kind}))
        out << r.at(0);
    return out;
}

// The rows a delete-guard case needs: the record under test, and others to fill the other roles
// of the vouchers that refer to it.
struct GuardScene {
    qint64 goods, otherGoods, customer, otherCustomer, warehouse, otherWarehouse, type;
    // Seeds two of each record kind and one lookup row of kind rklx, so every voucher in a case
    // can hold the record under test in one role and the other rows in the rest. Only the record
    // under test may be refused, and the other rows exist to fill the voucher's remaining slots.
    explicit GuardScene(TestDatabase& t)
    {
        goods = seed::goods(t, "G1", "螺丝");
        otherGoods = seed::goods(t, "G2", "螺母");
        customer = seed::customer(t, "甲公司");
        otherCustomer = seed::customer(t, "乙公司");
        warehouse = seed::warehouse(t, "一号库");
        otherWarehouse = seed::warehouse(t, "二号库");
        type = seed::lookup(t, "rklx", "采购");
    }
};

// Carried through the data tables as an int and turned back with comparisons, so Goods, Customer
// and Warehouse must keep the order the tests compare against.
enum Record { Goods, Customer, Warehouse };

// One voucher that refers to the record under test. reference: "rk", "ck", "db-in" (the record
// receives the transfer), "db-out" (it sends it); "/void" makes the voucher void.
void addReference(TestDatabase& t, const GuardScene& s, int record, const QString& reference)
{
    // A trailing "/void" only sets the status. The part before the first slash names the role, and
    // its first two letters name the voucher kind, so "db-out/void" gives role "db-out" and kind
    // "db".
    const bool isVoid = reference.endsWith("/void");
    const QString role = reference.section('/', 0, 0);
    const QString kind = role.left(2);
    const QString status = isVoid ? QStringLiteral("作废") : QStringLiteral("正常");
    // By default the record under test goes into the one slot that matches its kind, and the other
    // slots get the scene's "other" rows.
    const qint64 goods = record == Goods ? s.goods : s.otherGoods;
    qint64 counterpart = record == Customer ? s.customer : s.otherCustomer;
    qint64 warehouse = record == Warehouse ? s.warehouse : s.otherWarehouse;
    // Transfers put warehouses in both the counterpart slot and the warehouse slot. For Warehouse
    // with "db-in" the counterpart is s.warehouse and the warehouse slot is otherWarehouse;
    // "db-out" swaps them. For Goods or Customer both slots get otherWarehouse.
    if (kind == "db") {
        counterpart = record == Warehouse && role == "db-in" ? s.warehouse : s.otherWarehouse;
        warehouse = record == Warehouse && role == "db-out" ? s.warehouse : s.otherWarehouse;
    }
    // The voucher number is one more than what t.count returns for kind + "zz". Each voucher has
    // one line: the chosen goods, quantity 1, price 0. The status picked above decides void or
    // normal.
    seed::voucher(t, kind, "N" + QString::number(t.count(kind + "zz") + 1), "2024-03-01", counterpart, s.type,
                  warehouse, {{goods, 1, 0}}, status);
}
} // namespace

class MasterRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // The cases pin down lookups that ignore letter case in both kind and name, match the whole
    // name exactly, and treat quote, percent and underscore as plain characters.
    void lookupKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // the name of the row found, "" for none
        QTest::newRow("exact name") << "jldw" << "kg" << "kg";
        QTest::newRow("name in other letter case") << "JLDW" << "KG" << "kg";
        QTest::newRow("name of another kind") << "splx" << "kg" << "";
        QTest::newRow("empty name") << "jldw" << "" << "";
        // A trailing blank is not trimmed, so "kg " does not find the stored "kg".
        QTest::newRow("blank after the name is part of it") << "jldw" << "kg " << "";
        QTest::newRow("apostrophe") << "splx" << "O'Neil's" << "O'Neil's";
        // "1%" must not match "10", and "a_c" must not match "abc". Both of those rows are seeded
        // below to catch pattern matching.
        QTest::newRow("percent is no wildcard") << "splx" << "1%" << "";
        QTest::newRow("percent stored literally") << "splx" << "50%" << "50%";
        QTest::newRow("underscore is no wildcard") << "splx" << "a_c" << "";
    }
    void lookupKey()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, found);
        TestDatabase t;
        QMap<QString, qint64> keys;
        keys["kg"] = seed::lookup(t, "jldw", "kg");
        keys["O'Neil's"] = seed::lookup(t, "splx", "O'Neil's");
        keys["50%"] = seed::lookup(t, "splx", "50%");
        seed::lookup(t, "splx", "10");
        seed::lookup(t, "splx", "abc");
        // lookupKey returns an optional key. An empty "found" expects no value. Otherwise
        // value_or(-1) makes a missing key fail the compare instead of matching a real key.
        const auto key = ::lookupKey(*t.open(), kind, name);
        if (found.isEmpty())
            QVERIFY(!key);
        else
            QCOMPARE(key.value_or(-1), keys.value(found));
    }

    // Each case names a UniqueField, the text being checked, and whether the row that already
    // holds the matching value is excluded, as when that row is being edited.
    void uniqueness_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("excludeOwnRow"); // edit the row that holds the stored value
        QTest::addColumn<bool>("taken");
        const int goods = int(UniqueField::GoodsCode), custCode = int(UniqueField::CustomerCode),
                  custName = int(UniqueField::CustomerName), store = int(UniqueField::WarehouseName);
        QTest::newRow("goods code taken") << goods << "ab-01" << false << true;
        QTest::newRow("goods code in other case") << goods << "AB-01" << false << true;
        QTest::newRow("goods code free") << goods << "ab-02" << false << false;
        // Excluding the row that holds "ab-01" frees "AB-01", even though the case differs.
        QTest::newRow("own code while editing") << goods << "AB-01" << true << false;
        QTest::newRow("code with quote") << goods << "X'1\"" << false << true;
        QTest::newRow("percent pattern matches nothing") << goods << "ab%" << false << false;
        QTest::newRow("underscore pattern matches nothing") << goods << "ab_01" << false << false;
        QTest::newRow("customer code in other case") << custCode << "C-ONE" << false << true;
        QTest::newRow("customer code of own row") << custCode << "c-one" << true << false;
        QTest::newRow("customer name") << custName << "甲公司" << false << true;
        QTest::newRow("customer name with apostrophe") << custName << "o'brien ltd" << false << true;
        // "c-one" is only seeded through the customer's code slot, so the name check must not see
        // it.
        QTest::newRow("customer name is not its code") << custName << "c-one" << false << false;
        QTest::newRow("warehouse name in other case") << store << "MAIN" << false << true;
        QTest::newRow("warehouse name of own row") << store << "main" << true << false;
        QTest::newRow("warehouse with trailing blank differs") << store << "main " << false << false;
    }
    void uniqueness()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, excludeOwnRow);
        QFETCH(bool, taken);
        TestDatabase t;
        // The goods code "X'1\"" carries both quote kinds, and "O'Brien Ltd" carries an
        // apostrophe. The cases hit them with the same text and with a lowercased copy.
        const qint64 goods = seed::goods(t, "ab-01", "螺丝");
        seed::goods(t, "X'1\"", "引号");
        const qint64 customer = seed::customer(t, "甲公司", "c-one");
        seed::customer(t, "O'Brien Ltd", "c-two");
        const qint64 store = seed::warehouse(t, "main");
        // own picks the row seeded with the value of the field under test. Both customer fields
        // map to the same customer row.
        qint64 own = 0;
        switch (UniqueField(field)) {
        case UniqueField::GoodsCode: own = goods; break;
        case UniqueField::CustomerCode:
        case UniqueField::CustomerName: own = customer; break;
        case UniqueField::WarehouseName: own = store; break;
        }
        // An empty QString means no row is excluded. Otherwise the key is passed as decimal text,
        // for example "1".
        const QString exclude = excludeOwnRow ? QString::number(own) : QString();
        QCOMPARE(valueTaken(*t.open(), UniqueField(field), text, exclude), taken);
    }

    void lookupNameTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("excludeOwnRow");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same kind, other case") << "splx" << "TOOLS" << false << true;
        // The same name under another kind is free, so uniqueness is scoped by kind.
        QTest::newRow("same name in another kind") << "kslx" << "tools" << false << false;
        QTest::newRow("own row excluded") << "splx" << "Tools" << true << false;
        QTest::newRow("apostrophe") << "splx" << "it's" << false << true;
    }
    void lookupNameTaken()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, excludeOwnRow);
        QFETCH(bool, taken);
        TestDatabase t;
        const qint64 tools = seed::lookup(t, "splx", "tools");
        seed::lookup(t, "splx", "it's");
        const QString exclude = excludeOwnRow ? QString::number(tools) : QString();
        QCOMPARE(::lookupNameTaken(*t.open(), kind, name, exclude), taken);
    }

    // refusal is the message deleteRefusal must return, or "" when the delete may go on.
    void deleteGuards_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QString>("refusal"); // "" = the delete may go on
        const QString rk = "不能删除！已经有入库单！！", ck = "不能删除！已经有出库单！！", db = "不能删除！已经有调拨单！！";
        QTest::newRow("goods: nothing refers") << int(Goods) << QStringList() << "";
        // References are inserted in reverse of the check order (transfer, issue, receipt), so the
        // expected message shows the receipt check comes first no matter which voucher was written
        // first.
        QTest::newRow("goods: receipt before issue and transfer")
            << int(Goods) << QStringList{"db-in", "ck", "rk"} << rk;
        QTest::newRow("goods: issue before transfer") << int(Goods) << QStringList{"db-in", "ck"} << ck;
        QTest::newRow("goods: transfer") << int(Goods) << QStringList{"db-in"} << db;
        // A void voucher still blocks the delete, since the status is not consulted.
        QTest::newRow("goods: void receipt counts") << int(Goods) << QStringList{"rk/void"} << rk;
        QTest::newRow("customer: nothing refers") << int(Customer) << QStringList() << "";
        QTest::newRow("customer: receipt before issue") << int(Customer) << QStringList{"ck", "rk"} << rk;
        QTest::newRow("customer: void issue counts") << int(Customer) << QStringList{"ck/void"} << ck;
        QTest::newRow("warehouse: nothing refers") << int(Warehouse) << QStringList() << "";
        QTest::newRow("warehouse: receipt first") << int(Warehouse) << QStringList{"db-out", "ck", "rk"} << rk;
        QTest::newRow("warehouse: issue before transfer") << int(Warehouse) << QStringList{"db-out", "ck"} << ck;
        // The warehouse is refused whether it receives the transfer ("db-in", counterpart slot) or
        // sends it ("db-out", warehouse slot).
        QTest::newRow("warehouse: receiving side of a transfer") << int(Warehouse) << QStringList{"db-in"} << db;
        QTest::newRow("warehouse: sending side of a void transfer")
            << int(Warehouse) << QStringList{"db-out/void"} << db;
    }
    void deleteGuards()
    {
        QFETCH(int, record);
        QFETCH(QStringList, references);
        QFETCH(QString, refusal);
        TestDatabase t;
        const GuardScene s(t);
        for (const QString& reference : references)
            addReference(t, s, record, reference);
        // The key of the record under test is chosen by the same int-to-kind mapping that
        // addReference uses.
        const qint64 key = record == Goods ? s.goods : record == Customer ? s.customer : s.warehouse;
        const MasterRecord which = record == Goods      ? MasterRecord::Goods
                                   : record == Customer ? MasterRecord::Customer
                                                        : MasterRecord::Warehouse;
        const auto got = deleteRefusal(*t.open(), which, QString::number(key));
        QCOMPARE(got.value_or(QString()), refusal);
        // The other rows of the scene are never the ones refused.
        if (references.isEmpty()) {
            const auto other = deleteRefusal(*t.open(), which,
                                             QString::number(record == Goods      ? s.otherGoods
                                                             : record == Customer ? s.otherCustomer
                                                                                  : s.otherWarehouse));
            QVERIFY(!other);
        }
    }

    // use names how the lookup row is referred to. refusal holds the placeholder name "用品", which
    // lookupRowGuards swaps for the row's name as stored.
    void lookupRowGuards_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("use"); // how the row is referred to, "" for not at all
        QTest::addColumn<QString>("refusal");
        QTest::newRow("goods type used by goods") << "splx" << "goods" << "商品类型用品--已经引用！！不能删除！！";
        QTest::newRow("goods type unused") << "splx" << "" << "";
        QTest::newRow("customer type used") << "kslx" << "customer" << "客商类型用品--已经引用！！不能删除！！";
        QTest::newRow("receipt type on a void receipt") << "rklx" << "rk/void" << "入库类型用品--已经引用！！不能删除！！";
        QTest::newRow("issue type") << "cklx" << "ck" << "出库类型用品--已经引用！！不能删除！！";
        QTest::newRow("transfer type") << "dblx" << "db" << "调拨类型用品--已经引用！！不能删除！！";
        QTest::newRow("unit named by a goods item") << "jldw" << "goods-unit" << "计量单位用品--已经引用！！不能删除！！";
        QTest::newRow("unit named by a goods item in other case") << "jldw" << "goods-unit-case"
                                                                  << "计量单位用品--已经引用！！不能删除！！";
        // A unit that appears only as text on a voucher line, and not on any goods item, does not
        // block deleting the unit row.
        QTest::newRow("unit only on voucher lines") << "jldw" << "line-unit" << "";
        // Writing the unit row's key into a goods item's splx column must not count as using the
        // unit, because units are matched by name, not by key.
        QTest::newRow("key of a unit row held by a goods type is no unit use") << "jldw" << "goods" << "";
    }
    void lookupRowGuards()
    {
        QFETCH(QString, kind);
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        TestDatabase t;
        // Every case seeds one lookup row of the kind under test, plus one warehouse, one customer
        // and one goods item with unit "个" to refer to it.
        const qint64 row = seed::lookup(t, kind, "用品");
        const qint64 store = seed::warehouse(t, "一号库");
        const qint64 cust = seed::customer(t, "甲公司");
        const qint64 g = seed::goods(t, "G1", "螺丝", "个");
        auto db = t.open();
        if (use == "goods")
            db->exec("UPDATE bdfoods SET splx = ?", {row});
        else if (use == "customer")
            db->exec("UPDATE bdcust SET kslx = ?", {row});
        else if (use == "goods-unit")
            db->exec("UPDATE bdfoods SET jldw = '用品'");
        else if (use == "goods-unit-case") {
            // This case renames the unit row to "Kg" and sets the goods unit to "kG". The refusal
            // then still fires, and the message shows "Kg", the name read back below.
            db->exec("UPDATE bdcombo SET bsmc = 'Kg' WHERE xulie = ?", {row});
            db->exec("UPDATE bdfoods SET jldw = 'kG'");
        }
        else if (use == "line-unit")
            seed::voucher(t, "rk", "1", "2024-03-01", cust, 0, store, {{g, 1, 0, "用品"}});
        else if (use.startsWith("rk") || use == "ck")
            seed::voucher(t, use.left(2), "1", "2024-03-01", cust, row, store, {{g, 1, 0}},
                          use.endsWith("/void") ? "作废" : "正常");
        else if (use == "db")
            seed::voucher(t, "db", "1", "2024-03-01", seed::warehouse(t, "二号库"), row, store, {{g, 1, 0}});
        // The name is read back after the updates, so the case that renamed the row passes its new
        // name both to deleteRefusal and into the expected message.
        const QString name = t.scalar("SELECT bsmc FROM bdcombo WHERE xulie = ?", {row});
        const auto got = deleteRefusal(*db, MasterRecord::LookupRow, QString::number(row), kind, name);
        QString expected = refusal;
        expected.replace("用品", name);
        QCOMPARE(got.value_or(QString()), expected);
    }

    void lookupKindCaptions()
    {
        // "splx1" and "check10" begin with known kinds but must get an empty caption, so only
        // whole kind names are matched.
        const QStringList kinds{"splx", "kslx", "rklx", "cklx", "dblx", "jldw", "splx1", "check10"};
        QStringList captions;
        for (const QString& k : kinds)
            captions << lookupKindCaption(k);
        QCOMPARE(captions, QStringList({"商品类型", "客商类型", "入库类型", "出库类型", "调拨类型", "计量单位", "", ""}));
    }

    void rememberFreeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("remembered"); // the new row's name, "" for none
        QTest::addColumn<QStringList>("kindAfter");
        const QStringList before{"已有"};
        // Blanks and tabs anywhere in the text are dropped. For example "红 色 " becomes "红色", which
        // is added after the existing row.
        QTest::newRow("blanks inside are removed") << "红 色 " << "红色" << (before + QStringList{"红色"});
        QTest::newRow("tabs are removed") << "\t蓝\t" << "蓝" << (before + QStringList{"蓝"});
        QTest::newRow("only blanks: nothing") << "   " << "" << before;
        QTest::newRow("empty: nothing") << "" << "" << before;
        // The text is cut at the first carriage return, so "上层\r\n下层" keeps "上层". A carriage
        // return at the start leaves nothing, so no row is added.
        QTest::newRow("cut at the carriage return") << "上层\r\n下层" << "上层" << (before + QStringList{"上层"});
        QTest::newRow("carriage return first: nothing") << "\r下层" << "" << before;
        QTest::newRow("line feed stays") << "甲\n乙" << "甲\n乙" << (before + QStringList{"甲\n乙"});
        // A line feed and the ideographic space U+3000 are not removed.
        QTest::newRow("ideographic space stays") << "红\u3000色" << "红\u3000色" << (before + QStringList{"红\u3000色"});
        QTest::newRow("already there") << "已有" << "" << before;
        // The duplicate check uses the cleaned text, so " 已 有" matches the stored "已有" and nothing
        // is added.
        QTest::newRow("already there once cleaned") << " 已 有" << "" << before;
        QTest::newRow("already there in other case") << "ABC" << "" << QStringList{"已有", "abc"};
        // Removing spaces turns "it's 5%" into "it's5%", and the quote and percent are kept in the
        // stored name.
        QTest::newRow("quote and percent kept") << "it's 5%" << "it's5%" << (before + QStringList{"it's5%"});
    }
    void rememberFreeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, remembered);
        QFETCH(QStringList, kindAfter);
        TestDatabase t;
        seed::lookup(t, "splx1", "已有");
        if (typed == "ABC")
            seed::lookup(t, "splx1", "abc");
        // A "红色" row under kind splx2 must not stop "红色" from being added under splx1.
        seed::lookup(t, "splx2", "红色"); // another kind does not count
        const auto got = RememberFreeText(*t.open(), "splx1", typed);
        QCOMPARE(got.value_or(QString()), remembered);
        // namesOfKind orders by xulie, so a remembered name is expected to appear after the seeded
        // rows.
        QCOMPARE(namesOfKind(t, "splx1"), kindAfter);
        // No row, whether seeded or remembered, may end up with a non-empty bsbz. The count comes
        // back as text.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE bsbz <> ''"), QStringLiteral("0"));
    }
};

QTEST_MAIN(MasterRecordsTest)
#include "test_master_records.moc"
