// The voucher save of receipts, issues and transfers: its refusals in their order with message,
// title and focus, the rows it writes and replaces, automatic numbering, number uniqueness, the
// stock check, a voucher deleted or written off elsewhere, and a failure half-way.
#include "common/login_state.h"
#include "database_fixture.h"
#include "seed.h"
#include "vouchers/voucher_actions.h"
#include "vouchers/voucher_lookups.h"
#include "vouchers/voucher_numbering.h"
#include "vouchers/voucher_save.h"

#include <QtTest>

// Registers VoucherKind with Qt's meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(VoucherKind)

namespace {

// Type names seeded under rklx, cklx and dblx; validInput picks the one that matches each kind.
const QString kIssueType = "销售出库";
const QString kReceiptType = "采购入库";
const QString kTransferType = "移库";

// A database with the names a voucher needs and one voucher of each kind numbered "R-0",
// "C-0" and "D-0". 一号库 holds 100 of A001 and 100 of A002, less an issue of 1 of A001.
struct World {
    TestDatabase t;
    qint64 customer = 0, one = 0, two = 0, a001 = 0, a002 = 0, b001 = 0;
    qint64 receiptType = 0, issueType = 0, transferType = 0;

    World()
    {
        receiptType = seed::lookup(t, "rklx", kReceiptType);
        issueType = seed::lookup(t, "cklx", kIssueType);
        transferType = seed::lookup(t, "dblx", kTransferType);
        seed::lookup(t, "jldw", "个");
        seed::lookup(t, "jldw", "箱");
        customer = seed::customer(t, "甲公司");
        one = seed::warehouse(t, "一号库");
        two = seed::warehouse(t, "二号库");
        // North is used only by the sameWarehouse fault, which pairs it with NORTH.
        seed::warehouse(t, "North");
        a001 = seed::goods(t, "A001", "螺丝");
        a002 = seed::goods(t, "A002", "螺母", "箱");
        b001 = seed::goods(t, "B001", "垫片");
        // The number tests treat R-0, C-0 and D-0 as numbers already taken; D-0 moves 1 of A002
        // from 一号库 to 二号库, and C-0 leaves 99 of A001 in 一号库.
        seed::voucher(t, "rk", "R-0", "2024-01-01", customer, receiptType, one, {{a001, 100}, {a002, 100}});
        seed::voucher(t, "ck", "C-0", "2024-01-02", customer, issueType, one, {{a001, 1}});
        seed::voucher(t, "db", "D-0", "2024-01-03", two, transferType, one, {{a002, 1}});
        // Login state is shared by the whole process, so each World resets all four switches to
        // "0" before a test sets its own.
        setParameters("0", "0", "0", "0");
    }

    // Writes the four switches as text into the shared login state, in this order: price required,
    // unit conversion, automatic numbering, no negative stock.
    static void setParameters(const QString& price, const QString& units, const QString& autoNumber,
                              const QString& noNegative)
    {
        LoginState& s = loginState();
        s.PriceRequired = price;
        s.UnitConversion = units;
        s.AutoVoucherNumber = autoNumber;
        s.NoNegativeStock = noNegative;
    }

    // Row counts of every table a save writes.
    QList<int> counts(VoucherKind kind) const
    {
        const VoucherKindInfo& k = voucherKindInfo(kind);
        // Header, line, bdusjl and bdcombo row counts; a refused or failed save must leave all
        // four as they were.
        return {t.count(k.headerTable), t.count(k.lineTable), t.count("bdusjl"), t.count("bdcombo")};
    }

    QStringList logActions() const
    {
        QStringList out;
        for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
            out << r.at(0);
        return out;
    }
};

QStringList gridRow(const QString& code, const QString& name, const QString& unit, const QString& quantity,
                    const QString& price)
{
    // Eight grid columns: index 1 is the code, 2 the name, 4 the unit, 5 the quantity and 6 the
    // price; the others stay empty.
    return {QString(), code, name, QString(), unit, quantity, price, QString()};
}

// A voucher that every check accepts: three lines, an empty row, then a row the save drops.
VoucherSaveInput validInput(VoucherKind kind)
{
    VoucherSaveInput in;
    in.kind = kind;
    in.number = "N-1";
    in.remark1 = "备一";
    in.remark2 = "备二";
    // A remark with a quote, a percent sign and a newline is expected to be stored unchanged.
    in.remark = "O'Brien 50% 备注\n第二行";
    // A slash-separated date without leading zeros is expected back in dashed, zero-padded form.
    in.date = "2024/3/5";
    in.typeName = kind == VoucherKind::Issue ? kIssueType : kind == VoucherKind::Receipt ? kReceiptType : kTransferType;
    // The custom type is stored as typed, spaces included, but is remembered in bdcombo as AB.
    in.customType1 = " A B ";
    in.customType2 = QString();
    // Transfers name the receiving warehouse as counterpart; receipts and issues name the
    // customer.
    in.counterpart = kind == VoucherKind::Transfer ? "二号库" : "甲公司";
    in.warehouse = "一号库";
    // The second row's code a002 must match A002 despite its case; rows one to three are the
    // lines, the fourth is empty, and the fifth, after it, is expected not to be saved.
    in.gridRows = {gridRow("A001", "螺丝", "个", "2", "1.5"), gridRow("a002", "螺母", "箱", "3", "2"),
                   gridRow("A001", "螺丝", "个", "1", "4"), gridRow("", "", "", "", ""),
                   gridRow("A002", "螺母", "箱", "9", "9")};
    // A fixed today makes the generated numbers predictable.
    in.today = QDate(2024, 5, 6);
    return in;
}

QString kindName(VoucherKind kind)
{
    return kind == VoucherKind::Issue ? "issue" : kind == VoucherKind::Receipt ? "receipt" : "transfer";
}

// Each fault breaks one check; refusalsInOrder applies a list of faults from the last to the
// first, so where two faults set the same field, the fault of the earlier check is written last
// and wins.
void applyFault(const QString& fault, VoucherSaveInput& in)
{
    const bool transfer = in.kind == VoucherKind::Transfer;
    if (fault == "badDate") {
        in.date = "2024-02-30";
    } else if (fault == "numberRequired") {
        in.number.clear();
        in.numberRequired = true;
    } else if (fault == "numberUnique") {
        in.number.clear();
        in.numberUnique = true;
    } else if (fault == "noType") {
        in.typeName.clear();
    } else if (fault == "noCounterpart") {
        in.counterpart.clear();
    } else if (fault == "noWarehouse") {
        in.warehouse.clear();
    } else if (fault == "sameWarehouse") {
        in.counterpart = "North";
        in.warehouse = "NORTH";
    } else if (fault == "noLines") {
        // Clearing only the first row's code is expected to give the refusal for no lines at all,
        // so rows after the first row without a code are not expected to count.
        in.gridRows[0][1].clear();
    } else if (fault == "noQuantity") {
        in.gridRows[1][5].clear();
    } else if (fault == "badQuantity") {
        in.gridRows[1][5] = "abc";
    } else if (fault == "noPrice") {
        in.gridRows[2][6].clear();
    } else if (fault == "badPrice") {
        // 1e400 overflows a double, so it must be refused as not a valid number.
        in.gridRows[2][6] = "1e400";
    } else if (fault == "unknownType") {
        in.typeName = "没有的类型";
    } else if (fault == "unknownCounterpart") {
        in.counterpart = "没有的名称";
    } else if (fault == "unknownWarehouse") {
        in.warehouse = "没有的仓库";
    } else if (fault == "unknownGoods") {
        in.gridRows[1][1] = "ZZZ";
    } else if (fault == "unknownUnit") {
        // 盒 is not one of the seeded jldw units, which are 个 and 箱.
        in.gridRows[0][4] = "盒";
    } else if (fault == "numberTaken") {
        // Another voucher of the kind has this number in other letter case.
        in.number = in.kind == VoucherKind::Issue ? "c-0" : in.kind == VoucherKind::Receipt ? "r-0" : "d-0";
        in.numberUnique = true;
    } else if (fault == "negativeStock") {
        // Against the 99 of A001 in 一号库, issuing 1000 or receiving -1000 is expected to break the
        // no-negative-stock rule.
        in.gridRows[0][5] = in.kind == VoucherKind::Receipt ? "-1000" : "1000";
    } else {
        QFAIL(qPrintable("unknown fault " + fault));
    }
    Q_UNUSED(transfer);
}

// row and col stay -1 when the refusal names no grid cell; rows count from 1, so gridRows[1] is
// reported as row 2, which matches 第2行 in the message.
struct Expected {
    QString message;
    QString focus; // the control's objectName, "" for none
    int row = -1;  // a cell of the line grid
    int col = -1;
};

// Gives the message and focus for the first fault of a list; the wording for transfers differs for
// the date, counterpart and warehouse refusals.
Expected expectedRefusal(VoucherKind kind, const QString& fault)
{
    const bool transfer = kind == VoucherKind::Transfer;
    const QString typeLabel = voucherKindInfo(kind).typeLabel;
    if (fault == "badDate")
        return {kind == VoucherKind::Issue ? "出库日期格式不对！！" : transfer ? "调拨日期格式不对！！" : "日期格式不对！！",
                "Text1(4)"};
    if (fault == "numberRequired" || fault == "numberUnique")
        return {"请输入单据号码！！", "Text1(0)"};
    if (fault == "noType")
        return {"请选择" + typeLabel + "！！", "Combo1(0)"};
    if (fault == "noCounterpart")
        return {transfer ? "请选择仓库名称！！" : "请选择客商名称！！", "Combo1(3)"};
    if (fault == "noWarehouse")
        return {"请选择仓库名称！！", "Combo1(4)"};
    if (fault == "sameWarehouse")
        return {"调入仓库不能等于调出仓库！！", "Combo1(4)"};
    if (fault == "noLines")
        return {"单据内容不能为空！！", "MSH1", 1, 1};
    if (fault == "noQuantity")
        return {"单据内容：第2行，数量不能为空！！", "MSH1", 2, 5};
    if (fault == "badQuantity")
        return {"单据内容：第2行，数量不是有效数字！！", "MSH1", 2, 5};
    if (fault == "noPrice")
        return {"单据内容：第3行，单价不能为空！！", "MSH1", 3, 6};
    if (fault == "badPrice")
        return {"单据内容：第3行，单价不是有效数字！！", "MSH1", 3, 6};
    if (fault == "unknownType")
        return {typeLabel + "不存在，请先进行类型管理增加！", "Combo1(0)"};
    if (fault == "unknownCounterpart")
        return {transfer ? "调入仓库名称不存在，请先进行仓库名称增加！" : "客商名称不存在，请先进行客商名称增加！",
                "Combo1(3)"};
    if (fault == "unknownWarehouse")
        return {transfer ? "调出仓库名称不存在，请先进行仓库名称增加！" : "仓库名称不存在，请先进行仓库名称增加！",
                "Combo1(4)"};
    if (fault == "unknownGoods")
        return {"单据内容：第2行，商品编码不存在！！", "MSH1", 2, 1};
    if (fault == "unknownUnit")
        return {"计量单位不存在，请先重新选择！", "MSH1", 1, 4};
    if (fault == "numberTaken")
        return {"单据号码不能重复！", "Text1(0)"};
    // Only negativeStock reaches this return; its message joins the line's code and name and sets
    // no focus.
    return {"A001--螺丝--库存不能为负数！", ""};
}

} // namespace

class VoucherSaveTest : public QObject {
    Q_OBJECT
private slots:
    // Each row breaks its own check and every later one: the message must be its own, so the
    // checks run in exactly this order.
    void refusalsInOrder_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QStringList>("faults");

        // Receipts and issues check the date first and have no sameWarehouse check.
        const QStringList receiptOrIssue{"badDate",     "numberRequired", "numberUnique",   "noType",
                                         "noCounterpart", "noWarehouse",  "noLines",        "noQuantity",
                                         "badQuantity", "noPrice",        "badPrice",       "unknownType",
                                         "unknownCounterpart", "unknownWarehouse", "unknownGoods", "unknownUnit",
                                         "numberTaken", "negativeStock"};
        // Transfers check number and type before the date, add sameWarehouse, and have no
        // negativeStock check.
        const QStringList transfer{"numberRequired", "numberUnique", "noType",      "badDate",
                                   "noCounterpart",  "noWarehouse",  "sameWarehouse", "noLines",
                                   "noQuantity",     "badQuantity",  "noPrice",     "badPrice",
                                   "unknownType",    "unknownCounterpart", "unknownWarehouse", "unknownGoods",
                                   "unknownUnit",    "numberTaken"};
        for (VoucherKind kind : {VoucherKind::Issue, VoucherKind::Receipt, VoucherKind::Transfer}) {
            const QStringList& order = kind == VoucherKind::Transfer ? transfer : receiptOrIssue;
            // Row i gets order.mid(i), its own fault plus every later one; for example the noPrice
            // row also carries badPrice through the last fault.
            for (qsizetype i = 0; i < order.size(); ++i)
                QTest::addRow("%s %s", qPrintable(kindName(kind)), qPrintable(order[i])) << kind << order.mid(i);
        }
    }

    void refusalsInOrder()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QStringList, faults);
        World w;
        // Every switch that enables a check is on, so noPrice, unknownUnit and negativeStock can
        // be reached; automatic numbering is off, so an empty number stays empty.
        World::setParameters("1", "1", "0", "1");
        VoucherSaveInput in = validInput(kind);
        // Applying the faults last to first means noQuantity clears the abc that badQuantity
        // wrote, and noCounterpart clears the North that sameWarehouse wrote.
        for (qsizetype i = faults.size() - 1; i >= 0; --i)
            applyFault(faults[i], in);
        const QList<int> before = w.counts(kind);

        const VoucherSaveResult r = saveVoucher(in);

        const Expected e = expectedRefusal(kind, faults.first());
        QCOMPARE(int(r.outcome.kind), int(Outcome::Kind::Refused));
        QCOMPARE(r.outcome.text, e.message);
        QCOMPARE(r.outcome.title, QString("提示！！"));
        QCOMPARE(r.outcome.focus, e.focus);
        QCOMPARE(r.outcome.row, e.row);
        QCOMPARE(r.outcome.col, e.col);
        QCOMPARE(w.counts(kind), before);
    }

    void savesAndSavesAgain_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<bool>("priceRequired");
        for (VoucherKind kind : {VoucherKind::Issue, VoucherKind::Receipt, VoucherKind::Transfer}) {
            QTest::addRow("%s with prices", qPrintable(kindName(kind))) << kind << true;
            QTest::addRow("%s without prices", qPrintable(kindName(kind))) << kind << false;
        }
    }

    void savesAndSavesAgain()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(bool, priceRequired);
        World w;
        // No negative stock is on; validInput's lines of 3 A001 and 3 A002 stay within what 一号库
        // holds.
        World::setParameters(priceRequired ? "1" : "0", "0", "0", "1");
        const VoucherKindInfo& k = voucherKindInfo(kind);
        VoucherSaveInput in = validInput(kind);

        VoucherSaveResult r = saveVoucher(in);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.text));
        QCOMPARE(r.outcome.text, QString("保存成功！！"));
        QCOMPARE(r.outcome.title, QString("提示！"));
        QVERIFY(r.wasNew);
        // Three lines: the grid row after the empty one is not saved.
        QCOMPARE(r.lineCount, 3);
        // " A B " is remembered without its spaces; the empty second custom type is not remembered
        // at all.
        QCOMPARE(r.rememberedType1, QStringList{"AB"});
        QVERIFY(r.rememberedType2.isEmpty());
        const QString key = r.key;
        const qint64 type = kind == VoucherKind::Issue ? w.issueType : kind == VoucherKind::Receipt ? w.receiptType
                                                                                                    : w.transferType;
        const qint64 counterpart = kind == VoucherKind::Transfer ? w.two : w.customer;
        QCOMPARE(r.typeKey, QString::number(type));
        QCOMPARE(r.counterpartKey, QString::number(counterpart));
        QCOMPARE(r.warehouseKey, QString::number(w.one));

        const QString headerSql = QString("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, ckmc, jine, usbm, djzt FROM %10 "
                                          "WHERE xulie = ?")
                                      .arg(k.numberColumn, k.remark1Column, k.remark2Column, k.remarkColumn,
                                           k.dateColumn, k.counterpartColumn, k.typeColumn, k.customType1Column,
                                           k.customType2Column)
                                      .arg(k.headerTable);
        // With prices the amount is 2 × 1.5 + 3 × 2 + 1 × 4 = 13; without them, prices and amount
        // are stored as 0.
        const QString amount = priceRequired ? "13" : "0";
        QCOMPARE(w.t.rows(headerSql, {key}).at(0),
                 (TextRow{"N-1", "备一", "备二", "O'Brien 50% 备注\n第二行", "2024-03-05", QString::number(counterpart),
                          QString::number(type), " A B ", "", QString::number(w.one), amount, "管理员", "正常"}));
        // Each line carries its header's date, and xuhao counts 1 to 3 over the saved lines.
        const QString linesSql = QString("SELECT xuhao, spbm, jldw, %1, %2, djzt, %3 FROM %4 WHERE %5 = ? ORDER BY xuhao")
                                     .arg(k.quantityColumn, k.priceColumn, k.dateColumn, k.lineTable,
                                          k.lineHeaderColumn);
        const QString a001 = QString::number(w.a001), a002 = QString::number(w.a002);
        QCOMPARE(w.t.rows(linesSql, {key}),
                 (std::vector<TextRow>{{"1", a001, "个", "2", priceRequired ? "1.5" : "0", "正常", "2024-03-05"},
                                       {"2", a002, "箱", "3", priceRequired ? "2" : "0", "正常", "2024-03-05"},
                                       {"3", a001, "个", "1", priceRequired ? "4" : "0", "正常", "2024-03-05"}}));
        // bdcombo gains one AB row, filed under the custom-type column's name.
        QCOMPARE(w.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = ? AND bsmc = 'AB'", {k.customType1Column}),
                 QString("1"));
        QCOMPARE(w.logActions().last(), k.logNew + key + "--N-1");

        // The second save updates the same voucher and replaces its lines, renumbered.
        in.key = key;
        // Erasing the second grid row removes the only A002 line, so the two A001 lines remain.
        in.gridRows.erase(in.gridRows.begin() + 1);
        in.remark = "改过";
        const int headers = w.t.count(k.headerTable);
        r = saveVoucher(in);
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.text));
        QCOMPARE(r.outcome.text, QString("修改成功！！"));
        QCOMPARE(r.key, key);
        QVERIFY(!r.wasNew);
        // AB is already in bdcombo, so nothing new is remembered and its count stays at 1.
        QVERIFY(r.rememberedType1.isEmpty());
        QCOMPARE(w.t.count(k.headerTable), headers);
        QCOMPARE(w.t.scalar(QString("SELECT %1 FROM %2 WHERE xulie = ?").arg(k.remarkColumn, k.headerTable), {key}),
                 QString("改过"));
        QCOMPARE(w.t.rows(linesSql, {key}),
                 (std::vector<TextRow>{{"1", a001, "个", "2", priceRequired ? "1.5" : "0", "正常", "2024-03-05"},
                                       {"2", a001, "个", "1", priceRequired ? "4" : "0", "正常", "2024-03-05"}}));
        QCOMPARE(w.logActions().last(), k.logSaved + key + "--N-1");
        QCOMPARE(w.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = ? AND bsmc = 'AB'", {k.customType1Column}),
                 QString("1"));
    }

    void unitConversionStoresTheUnitKey()
    {
        World w;
        // Unit conversion is on, so the second line's unit 箱 is expected to be stored as its
        // bdcombo key and not as text.
        World::setParameters("0", "1", "0", "0");
        const VoucherSaveResult r = saveVoucher(validInput(VoucherKind::Issue));
        QVERIFY2(r.outcome.done(), qPrintable(r.outcome.text));
        const QString boxKey = w.t.scalar("SELECT xulie FROM bdcombo WHERE bsbm = 'jldw' AND bsmc = '箱'");
        QCOMPARE(w.t.scalar("SELECT jldw FROM ckmx WHERE ckxulie = ? AND xuhao = 2", {r.key}), boxKey);
    }

    void voidVoucherStaysVoid_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        for (VoucherKind kind : {VoucherKind::Issue, VoucherKind::Receipt, VoucherKind::Transfer})
            QTest::addRow("%s", qPrintable(kindName(kind))) << kind;
    }

    void voidVoucherStaysVoid()
    {
        QFETCH(VoucherKind, kind);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        VoucherSaveInput in = validInput(kind);
        in.key = saveVoucher(in).key;
        // The voucher is voided after its first save; saving it again reports 修改成功！！ while the
        // header and every line stay 作废.
        QVERIFY(setVoucherVoid(kind, in.key, in.number, true).done());

        const VoucherSaveResult r = saveVoucher(in);
        QCOMPARE(r.outcome.text, QString("修改成功！！"));
        QCOMPARE(w.t.scalar(QString("SELECT djzt FROM %1 WHERE xulie = ?").arg(k.headerTable), {in.key}),
                 QString("作废"));
        QCOMPARE(w.t.rows(QString("SELECT DISTINCT djzt FROM %1 WHERE %2 = ?").arg(k.lineTable, k.lineHeaderColumn),
                          {in.key}),
                 (std::vector<TextRow>{{"作废"}}));
    }

    // A voucher deleted on another machine is not re-created, and one whose lines were written
    // off is not rewritten.
    void storedVoucherRefusals_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        for (VoucherKind kind : {VoucherKind::Issue, VoucherKind::Receipt, VoucherKind::Transfer})
            QTest::addRow("%s deleted", qPrintable(kindName(kind)))
                << kind << "deleted" << voucherKindInfo(kind).deletedMessage;
        for (VoucherKind kind : {VoucherKind::Issue, VoucherKind::Receipt})
            QTest::addRow("%s written off", qPrintable(kindName(kind)))
                << kind << "writtenOff" << "该单据已经核销，请先反核销！！";
    }

    void storedVoucherRefusals()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QString, situation);
        QFETCH(QString, message);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        VoucherSaveInput in = validInput(kind);
        in.key = saveVoucher(in).key;
        if (situation == "deleted") {
            // Lines and header are removed directly, as a delete made on another machine would
            // leave them.
            w.t.open()->exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(k.lineTable, k.lineHeaderColumn), {in.key});
            w.t.open()->exec(QString("DELETE FROM %1 WHERE xulie = ?").arg(k.headerTable), {in.key});
        } else {
            // Setting hxshu on the third line creates the case this test calls written off.
            w.t.open()->exec(QString("UPDATE %1 SET hxshu = 1 WHERE %2 = ? AND xuhao = 3").arg(k.lineTable,
                                                                                                 k.lineHeaderColumn),
                             {in.key});
        }
        const QList<int> before = w.counts(kind);

        const VoucherSaveResult r = saveVoucher(in);
        QVERIFY(!r.outcome.done());
        QCOMPARE(r.outcome.text, message);
        QCOMPARE(r.outcome.title, QString("提示！！"));
        QCOMPARE(w.counts(kind), before);
    }

    void failureHalfWayWritesNothing_data() { voidVoucherStaysVoid_data(); }

    void failureHalfWayWritesNothing()
    {
        QFETCH(VoucherKind, kind);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        // Every insert into the line table aborts; the save must throw DbError with that text and
        // leave the header, line, log and bdcombo counts as they were.
        w.t.open()->exec(QString("CREATE TRIGGER refuse_lines BEFORE INSERT ON %1 BEGIN "
                                 "SELECT RAISE(ABORT, '磁盘已满'); END")
                             .arg(k.lineTable));
        const QList<int> before = w.counts(kind);
        QString description;
        try {
            saveVoucher(validInput(kind));
        } catch (const DbError& e) {
            description = e.description();
        }
        QVERIFY(description.contains("磁盘已满"));
        QCOMPARE(w.counts(kind), before);
    }

    void nextNumber_data()
    {
        QTest::addColumn<QString>("greatest"); // "-" for no voucher on the date
        QTest::addColumn<QString>("expected");
        // When nothing is found on the date, the number is built from the day passed in, followed
        // by 001.
        QTest::newRow("no voucher on the date") << "-" << "240506001";
        QTest::newRow("first") << "090328001" << "090328002";
        // The rows expect the part after the first character to rise by one at the same width:
        // 100328009 gives 100328010, and 090328999 gives 090329000.
        QTest::newRow("carry") << "100328009" << "100328010";
        QTest::newRow("roll-over") << "090328999" << "090329000";
        // When that part overflows it gains a digit, X99 to X100; if the rest is not a number, or
        // there is nothing at all, the result is an empty string.
        QTest::newRow("needs another digit") << "X99" << "X100";
        QTest::newRow("two characters") << "AB" << "";
        QTest::newRow("rest not a number") << "ABC" << "";
        QTest::newRow("empty") << "" << "";
    }

    void nextNumber()
    {
        QFETCH(QString, greatest);
        QFETCH(QString, expected);
        const std::optional<QString> found = greatest == "-" ? std::nullopt : std::optional<QString>(greatest);
        QCOMPARE(nextVoucherNumber(found, QDate(2024, 5, 6)), expected);
    }

    void automaticNumbering_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QStringList>("numbersOfDate"); // issues dated 2009-03-28
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");

        const VoucherKind issue = VoucherKind::Issue;
        // Numbers are compared as text, so X99 sorts above X100 and the next number is X100; it
        // equals an existing number, which is accepted because uniqueness is off.
        QTest::newRow("greatest") << issue << QStringList{"090328009", "090328010"} << "" << false << "090328011"
                                  << "保存成功！！";
        QTest::newRow("greatest as text") << issue << QStringList{"X100", "X99"} << "" << false << "X100"
                                          << "保存成功！！";
        QTest::newRow("roll-over") << issue << QStringList{"090328999"} << "" << false << "090329000" << "保存成功！！";
        // With no issue on the voucher's date, the number is the first one for in.today.
        QTest::newRow("none on the date: today's first") << issue << QStringList{} << "" << false << "240506001"
                                                         << "保存成功！！";
        // A receipt is numbered only from receipts, so the issue numbered 090328005 plays no part.
        QTest::newRow("receipts number their own") << VoucherKind::Receipt << QStringList{"090328005"} << "" << false
                                                   << "240506001" << "保存成功！！";
        QTest::newRow("cannot continue: saved without") << issue << QStringList{"AB"} << "" << false << ""
                                                        << "保存成功！！";
        // An unusable greatest number leaves the number empty; that is refused only when a number
        // is required.
        QTest::newRow("cannot continue: required") << issue << QStringList{"AB"} << "" << true << ""
                                                   << "请输入单据号码！！";
        QTest::newRow("typed number kept") << issue << QStringList{"090328001"} << "X-9" << false << "X-9"
                                           << "保存成功！！";
        QTest::newRow("transfers are not numbered") << VoucherKind::Transfer << QStringList{} << "" << false << ""
                                                    << "保存成功！！";
    }

    void automaticNumbering()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QStringList, numbersOfDate);
        QFETCH(QString, typed);
        QFETCH(bool, required);
        QFETCH(QString, number);
        QFETCH(QString, message);
        World w;
        // Automatic numbering is on and the other switches are off.
        World::setParameters("0", "0", "1", "0");
        for (const QString& n : numbersOfDate)
            seed::voucher(w.t, "ck", n, "2009-03-28", w.customer, w.issueType, w.one, {{w.a001, 1}});
        // A greater number on another day plays no part.
        seed::voucher(w.t, "ck", "090329500", "2009-03-29", w.customer, w.issueType, w.one, {{w.a001, 1}});
        VoucherSaveInput in = validInput(kind);
        in.date = "2009-03-28";
        in.number = typed;
        in.numberRequired = required;

        const VoucherSaveResult r = saveVoucher(in);
        QCOMPARE(r.outcome.text, message);
        QCOMPARE(r.number, number);
        // The stored number must equal the one reported back.
        if (r.outcome.done()) {
            const VoucherKindInfo& k = voucherKindInfo(kind);
            QCOMPARE(w.t.scalar(QString("SELECT %1 FROM %2 WHERE xulie = ?").arg(k.numberColumn, k.headerTable),
                                {r.key}),
                     number);
        }
    }

    // Today's first number already taken while numbers may not repeat: refused, and the
    // generated number stays for the window to show.
    void generatedNumberStaysOnRefusal()
    {
        World w;
        World::setParameters("0", "0", "1", "0");
        // validInput's date has no issue on it, so the generated number is today's first,
        // 240506001, which this seeded voucher already holds.
        seed::voucher(w.t, "ck", "240506001", "2024-05-06", w.customer, w.issueType, w.one, {{w.a001, 1}});
        VoucherSaveInput in = validInput(VoucherKind::Issue);
        in.number.clear();
        in.numberUnique = true;
        const VoucherSaveResult r = saveVoucher(in);
        QCOMPARE(r.outcome.text, QString("单据号码不能重复！"));
        QCOMPARE(r.number, QString("240506001"));
    }

    void numberUniqueness_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("ownNumber"); // re-save the voucher "C-0"/"R-0"/"D-0" itself
        QTest::addColumn<QString>("message");
        // Uniqueness is checked within one kind: another kind's number, in either letter case, is
        // accepted.
        QTest::newRow("issue number of a receipt") << VoucherKind::Issue << "R-0" << false << "保存成功！！";
        QTest::newRow("receipt number of a transfer") << VoucherKind::Receipt << "d-0" << false << "保存成功！！";
        QTest::newRow("transfer number of an issue") << VoucherKind::Transfer << "C-0" << false << "保存成功！！";
        // Re-saving a voucher under its own number is not a clash.
        QTest::newRow("own number, issue") << VoucherKind::Issue << "C-0" << true << "修改成功！！";
        QTest::newRow("own number, transfer") << VoucherKind::Transfer << "D-0" << true << "修改成功！！";
        // Among transfers, d-0 clashes with D-0 because letter case is ignored.
        QTest::newRow("taken, other case") << VoucherKind::Transfer << "d-0" << false << "单据号码不能重复！";
    }

    void numberUniqueness()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QString, number);
        QFETCH(bool, ownNumber);
        QFETCH(QString, message);
        World w;
        const VoucherKindInfo& k = voucherKindInfo(kind);
        VoucherSaveInput in = validInput(kind);
        in.number = number;
        in.numberUnique = true;
        if (ownNumber)
            in.key = w.t.scalar(QString("SELECT xulie FROM %1 WHERE %2 = ?").arg(k.headerTable, k.numberColumn),
                                {number});
        QCOMPARE(saveVoucher(in).outcome.text, message);
    }

    // The stock check holds each line against the stock as stored; the voucher's other lines
    // are not added.
    void stockCheck_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<QList<double>>("received"); // receipts of B001 into 一号库
        QTest::addColumn<QList<double>>("issued");   // issues of B001 out of 一号库
        QTest::addColumn<QList<double>>("lines");    // the new voucher's lines of B001
        QTest::addColumn<QString>("noNegativeStock");
        QTest::addColumn<bool>("saved");
        const auto issue = VoucherKind::Issue;
        const auto receipt = VoucherKind::Receipt;
        // With 5 in stock and two lines of 3, each line is checked alone against 5, so the voucher
        // passes even though together the lines take 6.
        QTest::newRow("each line alone") << issue << QList<double>{5} << QList<double>{} << QList<double>{3, 3} << "1"
                                         << true;
        QTest::newRow("all of the stock") << issue << QList<double>{5} << QList<double>{} << QList<double>{5} << "1"
                                          << true;
        QTest::newRow("more than the stock") << issue << QList<double>{5} << QList<double>{} << QList<double>{6} << "1"
                                             << false;
        // In double, 0.3 - 0.1 is 0.19999999999999998, yet a line of 0.2 is still expected to
        // pass.
        QTest::newRow("decimal remainder") << issue << QList<double>{0.3} << QList<double>{0.1} << QList<double>{0.2}
                                           << "1" << true;
        QTest::newRow("check off") << issue << QList<double>{} << QList<double>{} << QList<double>{1000} << "0"
                                   << true;
        // Only the exact text 1 turns the check on; 1.0 leaves it off.
        QTest::newRow("check only for the text 1") << issue << QList<double>{} << QList<double>{}
                                                   << QList<double>{1000} << "1.0" << true;
        // A negative receipt takes stock away and is checked like an issue: -5 against 5 passes
        // and -6 fails.
        QTest::newRow("negative receipt within the stock") << receipt << QList<double>{5} << QList<double>{}
                                                           << QList<double>{-5} << "1" << true;
        QTest::newRow("negative receipt beyond the stock") << receipt << QList<double>{5} << QList<double>{}
                                                           << QList<double>{-6} << "1" << false;
        // Transfers skip the check even with 1000 and the switch on.
        QTest::newRow("transfers are not checked") << VoucherKind::Transfer << QList<double>{} << QList<double>{}
                                                   << QList<double>{1000} << "1" << true;
    }

    void stockCheck()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(QList<double>, received);
        QFETCH(QList<double>, issued);
        QFETCH(QList<double>, lines);
        QFETCH(QString, noNegativeStock);
        QFETCH(bool, saved);
        World w;
        World::setParameters("0", "0", "0", noNegativeStock);
        for (double q : received)
            seed::voucher(w.t, "rk", "", "2024-02-01", w.customer, w.receiptType, w.one, {{w.b001, q}});
        for (double q : issued)
            seed::voucher(w.t, "ck", "", "2024-02-02", w.customer, w.issueType, w.one, {{w.b001, q}});
        VoucherSaveInput in = validInput(kind);
        // The grid holds only B001 lines, with empty prices because prices are not required.
        in.gridRows.clear();
        for (double q : lines)
            in.gridRows.push_back(gridRow("B001", "垫片", "个", QString::number(q), ""));

        const VoucherSaveResult r = saveVoucher(in);
        QCOMPARE(r.outcome.done(), saved);
        if (!saved) {
            // The refusal names the line's code and name and moves focus to no control.
            QCOMPARE(r.outcome.text, QString("B001--垫片--库存不能为负数！"));
            QCOMPARE(r.outcome.focus, QString());
        }
    }

    // An issue that took the whole stock is saved again unchanged: its own lines are left out.
    void resavingTheWholeStockPasses()
    {
        World w;
        World::setParameters("0", "0", "0", "1");
        seed::voucher(w.t, "rk", "", "2024-02-01", w.customer, w.receiptType, w.one, {{w.b001, 3}});
        VoucherSaveInput in = validInput(VoucherKind::Issue);
        in.gridRows = {gridRow("B001", "垫片", "个", "3", "")};
        // 3 received and an issue of 3 saved, so the stored stock is now 0.
        in.key = saveVoucher(in).key;
        QVERIFY(!in.key.isEmpty());
        // Re-saving leaves the voucher's own lines out: 0 + 3 covers 3, but 3.5 is more than that.
        QCOMPARE(saveVoucher(in).outcome.text, QString("修改成功！！"));
        in.gridRows = {gridRow("B001", "垫片", "个", "3.5", "")};
        QCOMPARE(saveVoucher(in).outcome.text, QString("B001--垫片--库存不能为负数！"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected"); // "key:<table>" for the matching row's key
        QTest::newRow("goods code") << "goods" << "A001" << "key:A001";
        // Goods codes match regardless of letter case.
        QTest::newRow("goods code, other case") << "goods" << "a001" << "key:A001";
        // An unknown code comes back unchanged, not as an empty string.
        QTest::newRow("unknown goods code") << "goods" << "ZZZ" << "ZZZ";
        QTest::newRow("empty goods code") << "goods" << "" << "";
        QTest::newRow("unit") << "unit" << "箱" << "key:箱";
        // The unit lookup searches only jldw rows, so a cklx name is returned as given.
        QTest::newRow("name of another kind") << "unit" << kIssueType << kIssueType;
    }

    void lookups()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        World w;
        if (expected == "key:A001")
            expected = QString::number(w.a001);
        else if (expected == "key:箱")
            expected = w.t.scalar("SELECT xulie FROM bdcombo WHERE bsbm = 'jldw' AND bsmc = '箱'");
        QCOMPARE(lookup == "goods" ? GoodsKeyFromCode(argument) : UnitKeyFromName(argument), expected);
    }
};

QTEST_GUILESS_MAIN(VoucherSaveTest)
#include "test_voucher_save.moc"
