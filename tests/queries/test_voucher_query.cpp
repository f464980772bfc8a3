// The voucher query search without its windows: every filter as one row of a table of cases per
// kind, the checks in their order, both listing modes with their captions, formats, totals and
// hidden columns, the custom-field map and item list, and which voucher a result row reopens
// under which right.
#include "query_world.h"
#include "common/grid/grid_model.h"
#include "common/login_state.h"
#include "queries/custom_field_column.h"
#include "queries/query_reopen.h"
#include "queries/voucher_query.h"

#include <QtTest>
#include <memory>

namespace {
// Any code other than "rk" or "ck" counts as a transfer.
VoucherKind kindOf(const QString& code)
{
    return code == "rk" ? VoucherKind::Receipt : code == "ck" ? VoucherKind::Issue : VoucherKind::Transfer;
}

// Sets a filter control by its name ("Text1(7)", "Combo1(3)").
void setFilter(QueryFilters& f, const QString& control, const QString& value)
{
    // Takes the number between the parentheses. For "Combo1(3)", section gives "3)" and chopped
    // drops the ")", leaving 3. Any name not starting with "Text1" goes to the combo filters.
    const int index = control.section('(', 1).chopped(1).toInt();
    if (control.startsWith("Text1"))
        f.text[index] = value;
    else
        f.combo[index] = value;
}

// The distinct voucher keys of the result grid, in grid order, as fixture names.
QStringList vouchersShown(const QueryWorld& world, const GridModel& grid, VoucherKind kind)
{
    QStringList names;
    for (int r = 1; r < grid.Rows(); ++r) {
        // The key is empty for rows that reopen nothing, such as the totals row in line mode.
        const QString key = voucherKeyOfRow(kind, grid, r);
        if (key.isEmpty())
            continue;
        // A key the fixture does not know is kept as the raw key, so an unexpected voucher shows
        // up in the comparison.
        const QString name = world.nameOf.value(key, key);
        // In line mode one voucher fills several rows (V1 has two lines), so each name is listed
        // only once, at its first row.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QueryOutcome search(QueryWorld&, VoucherKind kind, QueryMode mode, const QueryFilters& f, GridModel& grid,
                    bool priceRequired = true)
{
    // priceRequired defaults to true, so money columns stay shown unless a test asks otherwise.
    Db db;
    return runVoucherQuery(db, {kind, mode, f, priceRequired}, grid);
}
} // namespace

class VoucherQueryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QueryWorld> shared_;
    QString sharedKind_;

private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // V4 never appears: in both modes a voucher whose customer has no customer type is left
        // out.
        const QStringList all{"V1", "V2", "V3"};
        for (const QString kind : {"rk", "ck", "db"}) {
            const bool transfer = kind == "db";
            const QString item = kind == "rk" ? "入库单类型一--车号" : kind == "ck" ? "出库单类型一--车号" : "调拨单类型一--车号";
            auto row = [&](const char* name, const QString& control, const QString& value, const QStringList& expected) {
                QTest::addRow("%s %s", qPrintable(kind), name) << kind << control << value << expected;
            };
            row("nothing filled", "Text1(0)", "", all);
            row("number contains", "Text1(0)", "N-", {"V1", "V2"});
            row("number ignores case", "Text1(0)", "m-00", {"V3"});
            row("number matches nothing", "Text1(0)", "zzz", {});
            row("key contains", "Text1(1)", "3", {"V3"}); // keys 10001 to 10004
            // The from date is inclusive, so V2 of 2024-02-15 is kept.
            row("from date", "Text1(2)", "2024-02-15", {"V2", "V3"});
            // Unpadded and slash dates are accepted. valuesAreBound shows "2024-1-5" bound as
            // "2024-01-05".
            row("from date other spelling", "Text1(2)", "2024/2/15", {"V2", "V3"});
            row("to date", "Text1(3)", "2024-02-15", {"V1", "V2"});
            // Transfers have no customers, so for "db" the customer filters are not applied and
            // all three vouchers remain.
            row("customer code", "Text1(5)", "KH02", transfer ? all : QStringList{"V2"});
            row("customer name with quote", "Text1(4)", "乙'", transfer ? all : QStringList{"V2"});
            row("goods code underscore is a wildcard", "Text1(7)", "X_1", {"V2", "V3"});
            row("goods code percent matches all", "Text1(7)", "%", all);
            row("goods name", "Text1(6)", "螺丝", {"V1"});
            row("goods remark", "Text1(9)", "常用", {"V1"});
            // 老客户 is the remark of 甲公司, the customer of V1 and V3.
            row("customer remark", "Text1(8)", "老客户", transfer ? all : QStringList{"V1", "V3"});
            row("lowest quantity", "Text1(11)", "7", {"V3"});
            // A voucher is listed when any of its lines passes. V1's B001 line of quantity 1 keeps
            // V1, even though its other line has 5.
            row("highest quantity", "Text1(12)", "1", {"V1", "V2"});
            row("warehouse", "Combo1(0)", "二号仓库", {"V2", "V3"});
            row("type", "Combo1(1)", transfer ? "补货" : "乙类", {"V2"});
            row("goods type", "Combo1(2)", "电器", {"V1"});
            // For receipts and issues, 供应商 matches V2 only. The empty placeholder keeps both
            // expected lists the same length and is removed before comparing.
            row(transfer ? "receiving warehouse" : "customer type", "Combo1(3)", transfer ? "一号仓库" : "供应商",
                {"V2", transfer ? "V3" : QString()});
            row("status void", "Combo1(5)", "作废", {"V2"});
            row("status normal", "Combo1(5)", "正常", {"V1", "V3"});
            // An item without a value, or a value without an item, filters nothing.
            row("custom item without value", "Combo1(4)", item, all);
            row("custom value without item", "Text1(10)", "车号", all);
            // The longest text the engine takes: 16,666 three-byte characters and two "%" make 50,000 bytes.
            row("longest text searched", "Text1(6)", QString(16666, QChar(0x87BA)), {});
        }
    }
    void filters()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        expected.removeAll(QString());
        // Rows come grouped by kind: one small firm serves all the rows of a kind.
        if (!shared_ || sharedKind_ != kind) {
            shared_.reset();
            shared_ = std::make_unique<QueryWorld>(kind);
            sharedKind_ = kind;
        }
        QueryWorld& world = *shared_;
        QueryFilters f;
        setFilter(f, control, value);
        const VoucherKind k = kindOf(kind);
        // Both listing modes must show the same set of vouchers for the same filters.
        for (QueryMode mode : {QueryMode::VoucherList, QueryMode::Lines}) {
            GridModel grid;
            const QueryOutcome outcome = search(world, k, mode, f, grid);
            QVERIFY(outcome.check.done());
            QCOMPARE(vouchersShown(world, grid, k), expected);
        }
    }

    // The item with its value, and both quantity bounds at once.
    void combinedFilters()
    {
        // Drops the world that filters may have kept; this test builds its own world per kind.
        shared_.reset();
        for (const QString kind : {"rk", "ck", "db"}) {
            QueryWorld world(kind);
            const VoucherKind k = kindOf(kind);
            QueryFilters f;
            // Builds the same item text as filters_data, here from the kind's document name.
            f.combo[4] = voucherKindInfo(k).documentName + "类型一--车号";
            f.text[10] = "车号";
            GridModel grid;
            QVERIFY(search(world, k, QueryMode::Lines, f, grid).check.done());
            QCOMPARE(vouchersShown(world, grid, k), QStringList{"V3"});
            QueryFilters bounds;
            // With both bounds at 5, only V1's A001 line of quantity 5 qualifies.
            bounds.text[11] = "5";
            bounds.text[12] = "5";
            QVERIFY(search(world, k, QueryMode::VoucherList, bounds, grid).check.done());
            QCOMPARE(vouchersShown(world, grid, k), QStringList{"V1"});
        }
    }

    // Typed texts never enter the statement: only placeholders do, the values travel bound.
    void valuesAreBound()
    {
        QueryFilters f;
        f.text[0] = "N' or 1=1 --";
        f.text[2] = "2024-1-5";
        f.text[11] = "1,000";
        f.combo[0] = "x'y";
        f.combo[4] = "商品档案备注三--产地";
        f.text[10] = "%_";
        const QueryFilter filter = buildQueryFilter(VoucherKind::Issue, f);
        // Only filled filters appear, and in a fixed order rather than the order they were set.
        // The typed texts appear only as "?".
        QCOMPARE(filter.text, QString(" and a.ckdjbm like ? and a.ckdate >= ? and b.ckshu >= ? and h.ckmc = ?"
                                      " and c.bz3 like ?"));
        // The number is wrapped in "%…%" and the date is padded. "1,000" is read with its group
        // separator as 1000.0, and the value "%_" is wrapped as it stands, so its wildcards stay
        // wildcards.
        QCOMPARE(filter.binds, QVariantList({"%N' or 1=1 --%", "2024-01-05", 1000.0, "x'y", "%%_%"}));
        // With no filter filled, the clause is empty.
        QCOMPARE(buildQueryFilter(VoucherKind::Transfer, QueryFilters{}).text, QString());
    }

    void checks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts"); // pairs of Text1 index (or combo name) and text
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString tooLong = "查询的文字太长，请缩短后再查询！";
        const QString longest(16666, QChar(0x87BA)); // with the two "%", 50,000 bytes
        const QString longer(16667, QChar(0x87BA));
        auto row = [](const char* name, const QString& kind, const QStringList& texts, const QString& message,
                      const QString& focus) { QTest::newRow(name) << kind << texts << message << focus; };
        // Each row lists its filled boxes and the message and focus expected. An empty message
        // means the filters are accepted and no focus is set.
        row("impossible start date", "ck", {"2", "2024-02-30"}, "日期格式不对！！", "Text1(2)");
        row("day first end date", "ck", {"3", "13/01/2024"}, "日期格式不对！！", "Text1(3)");
        row("digits are no date", "ck", {"3", "20240101"}, "日期格式不对！！", "Text1(3)");
        // Both dates are bad, but the start date is reported.
        row("start before end is checked first", "ck", {"3", "x", "2", "y"}, "日期格式不对！！", "Text1(2)");
        row("upper quantity", "ck", {"12", "abc"}, "数量格式不对！！", "Text1(12)");
        // Of the two quantity bounds, the upper is checked before the lower.
        row("both quantities: the upper one", "ck", {"11", "1x", "12", "2y"}, "数量格式不对！！", "Text1(12)");
        row("lower quantity", "ck", {"11", "1x"}, "数量格式不对！！", "Text1(11)");
        row("dates before quantities", "ck", {"11", "1x", "3", "2024-13-01"}, "日期格式不对！！", "Text1(3)");
        // 2024 is a leap year, so February 29 passes, and "1e3" is accepted as a quantity.
        row("good values", "ck", {"2", "2024-2-29", "3", "2024/03/01", "11", "-1.5", "12", "1e3"}, "", "");
        // The bounds are only parsed, never compared with each other.
        row("lower above upper is no error", "ck", {"11", "9", "12", "1"}, "", "");
        row("goods name too long", "ck", {"6", longer}, tooLong, "Text1(6)");
        row("longest goods name", "rk", {"6", longest}, "", "");
        row("number too long", "db", {"0", longer}, tooLong, "Text1(0)");
        // The quantity error wins even though the number text is already too long.
        row("quantities before long texts", "ck", {"0", longer, "12", "x"}, "数量格式不对！！", "Text1(12)");
        // Boxes 4 to 7 are all too long, and Text1(5) is reported. The checking order follows the
        // conditions, not the box numbers.
        row("long texts in the order of the conditions", "ck", {"4", longer, "6", longer, "5", longer, "7", longer},
            tooLong, "Text1(5)");
        row("goods code before goods name", "ck", {"6", longer, "7", longer}, tooLong, "Text1(7)");
        row("customer remark after goods remark", "rk", {"8", longer, "9", longer}, tooLong, "Text1(9)");
        // Over-long customer boxes pass for transfers because they are never checked.
        row("transfers never read the customer boxes", "db", {"4", longer, "5", longer, "8", longer}, "", "");
        row("custom value without an item is not read", "ck", {"10", longer}, "", "");
        // The value box is length-checked only when the chosen item maps to a known column.
        row("custom value of an item", "ck", {"Combo1(4)", "商品档案备注三--产地", "10", longer}, tooLong, "Text1(10)");
        row("custom value of an unknown item is not read", "ck", {"Combo1(4)", "其他", "10", longer}, "", "");
    }
    void checks()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QueryFilters f;
        // Pairs are read two at a time. A bare number becomes "Text1(n)", and a name starting with
        // "Combo" is used as it stands.
        for (int i = 0; i + 1 < texts.size(); i += 2)
            setFilter(f, texts[i].startsWith("Combo") ? texts[i] : "Text1(" + texts[i] + ")", texts[i + 1]);
        const Outcome outcome = checkQueryFilters(kindOf(kind), f);
        QCOMPARE(outcome.done(), message.isEmpty());
        QCOMPARE(outcome.done() ? QString() : outcome.text, message);
        // The title "提示！！" comes only with a refusal. An accepted check has no title to compare.
        QCOMPARE(outcome.done() ? QString() : outcome.title, message.isEmpty() ? QString() : QString("提示！！"));
        QCOMPARE(outcome.focus, focus);
    }

    // A refused search leaves the grid as it was.
    void refusalKeepsGrid()
    {
        QueryWorld world("ck");
        GridModel grid;
        // A first good search fills the grid, giving a baseline that each refusal must leave
        // untouched.
        search(world, VoucherKind::Issue, QueryMode::VoucherList, {}, grid);
        const int rows = grid.Rows();
        QueryFilters bad;
        bad.text[2] = "2024-02-30";
        QVERIFY(!search(world, VoucherKind::Issue, QueryMode::Lines, bad, grid).check.done());
        QCOMPARE(grid.Rows(), rows);
        QueryFilters tooLong;
        tooLong.text[9] = QString(20000, QChar(0x87BA));
        // 20,000 three-byte characters in the goods remark box are refused, with the focus
        // returned to that box.
        QCOMPARE(search(world, VoucherKind::Issue, QueryMode::Lines, tooLong, grid).check.focus, QString("Text1(9)"));
        QCOMPARE(grid.Rows(), rows);
        // The header is still the voucher-list one, so the refused line-mode search did not even
        // rewrite the caption row.
        QCOMPARE(grid.TextMatrix(0, 0), QString("序列号"));
    }

    void voucherListColumns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("receipt") << "rk"
                                 << QStringList{"序列号", "单据号码", "入库日期", "仓库名称", "入库类型", "客商编码",
                                                "客商名称", "单据状态", "备注", "类型1", "类型2", "备注1", "备注2",
                                                "金额", "制单人"}
                                 << QStringList{"", "N-001", "2024-01-10", "一号仓库", "甲类", "KH01", "甲公司",
                                                "正常", "", "", "", "", "", "12.50", "管理员"};
        QTest::newRow("issue") << "ck"
                               << QStringList{"序列号", "单据号码", "出库日期", "仓库名称", "出库类型", "客商编码",
                                              "客商名称", "单据状态", "备注", "类型1", "类型2", "备注1", "备注2",
                                              "金额", "制单人"}
                               << QStringList{"", "N-001", "2024-01-10", "一号仓库", "甲类", "KH01", "甲公司", "正常",
                                              "", "", "", "", "", "12.50", "管理员"};
        QTest::newRow("transfer") << "db"
                                  << QStringList{"序列号", "单据号码", "单据日期", "调出仓库", "调入仓库", "调拨类型",
                                                 "单据状态", "备注", "类型1", "类型2", "备注1", "备注2", "金额",
                                                 "制单人"}
                                  << QStringList{"", "N-001", "2024-01-10", "一号仓库", "二号仓库", "移库", "正常",
                                                 "", "", "", "", "", "12.5", "管理员"};
    }
    void voucherListColumns()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, firstRow);
        QueryWorld world(kind);
        const VoucherKind k = kindOf(kind);
        // The key is known only once the world is built, so it replaces the placeholder.
        firstRow[0] = world.keyOf["V1"];
        GridModel grid;
        const QueryOutcome outcome = search(world, k, QueryMode::VoucherList, {}, grid);
        QCOMPARE(grid.rowTexts(0), headers);
        QCOMPARE(grid.rowTexts(1), firstRow);
        QCOMPARE(grid.Rows(), 4); // V1 to V3 by key; V4's customer has no customer type
        QCOMPARE(vouchersShown(world, grid, k), QStringList({"V1", "V2", "V3"}));
        // Every custom caption is at its default (no row): the four columns are hidden.
        const int first = queryKindInfo(k).listCustomColumn;
        // With no caption rows, all four custom columns, starting at listCustomColumn, are hidden.
        QCOMPARE(outcome.hiddenColumns, std::vector<int>({first, first + 1, first + 2, first + 3}));
        QCOMPARE(outcome.layoutCode, queryKindInfo(k).listLayoutCode);
        // Row 3 is V3 in key order, and 车号A is the value the fixture wrote into its first custom
        // field.
        QCOMPARE(grid.TextMatrix(3, first), QString("车号A"));
    }

    void lineColumnsAndTotals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("firstLine");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("receipt")
            << "rk"
            << QStringList{"入库日期", "仓库名称", "序列号", "单据号码", "入库类型", "客商类型", "客商编码", "客商名称",
                           "商品类型", "商品编码", "商品名称", "规格型号", "单位", "数量", "单价", "金额"}
            << QStringList{"2024-01-10", "一号仓库", "", "N-001", "甲类", "客户", "KH01", "甲公司", "五金", "A001",
                           "螺丝钉", "M3", "个", "5", "2.00", "10.00"}
            << QStringList{"10.00", "2.50", "10.00", "7.00"}
            << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "", "14", "", "29.5"};
        QTest::newRow("issue")
            << "ck"
            << QStringList{"出库日期", "仓库名称", "序列号", "单据号码", "出库类型", "客商类型", "客商编码", "客商名称",
                           "商品类型", "商品编码", "商品名称", "规格型号", "单位", "数量", "单价", "金额"}
            << QStringList{"2024-01-10", "一号仓库", "", "N-001", "甲类", "客户", "KH01", "甲公司", "五金", "A001",
                           "螺丝钉", "M3", "个", "5", "2.00", "10.00"}
            << QStringList{"10.00", "2.50", "10.00", "7.00"}
            << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "", "14", "", "29.5"};
        QTest::newRow("transfer")
            << "db"
            << QStringList{"单据日期", "调出仓库", "调入仓库", "序列号", "单据号码", "调拨类型", "商品类型", "商品编码",
                           "商品名称", "规格型号", "单位", "数量", "单价", "金额"}
            << QStringList{"2024-01-10", "一号仓库", "二号仓库", "", "N-001", "移库", "五金", "A001", "螺丝钉", "M3",
                           "个", "5", "2", "10"}
            << QStringList{"10", "2.5", "10", "7"}
            << QStringList{"", "", "", "", "", "", "", "", "", "", "", "14", "", "29.5"};
    }
    void lineColumnsAndTotals()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, firstLine);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, totals);
        QueryWorld world(kind);
        const VoucherKind k = kindOf(kind);
        const QueryKindInfo& info = queryKindInfo(k);
        // The key's place differs by kind: the transfer layout puts an extra warehouse column
        // before it.
        firstLine[info.lineKeyColumn] = world.keyOf["V1"];
        GridModel grid;
        const QueryOutcome outcome = search(world, k, QueryMode::Lines, {}, grid);
        QCOMPARE(grid.rowTexts(0), headers);
        QCOMPARE(grid.Rows(), 6); // four lines by date, then the totals row
        QStringList lineOne = grid.rowTexts(1);
        QStringList lineTwo = grid.rowTexts(2);
        // The lines of one voucher come in no defined order.
        if (lineOne.at(info.lineAmountColumn) != firstLine.at(info.lineAmountColumn))
            std::swap(lineOne, lineTwo);
        QCOMPARE(lineOne, firstLine);
        QStringList shownAmounts{lineOne.at(info.lineAmountColumn), lineTwo.at(info.lineAmountColumn)};
        for (int r = 3; r <= 4; ++r)
            shownAmounts << grid.TextMatrix(r, info.lineAmountColumn);
        QCOMPARE(shownAmounts, amounts);
        QCOMPARE(grid.rowTexts(5), totals);
        QVERIFY(outcome.hiddenColumns.empty());
        QCOMPARE(outcome.layoutCode, info.lineLayoutCode);
        QCOMPARE(voucherKeyOfRow(k, grid, 5), QString()); // the totals row opens nothing
    }

    // Amounts summed as shown: each rounded to two decimals first on receipts and issues.
    void totalsOfRoundedAmounts()
    {
        for (const QString kind : {"ck", "db"}) {
            QueryWorld world(kind);
            // The price becomes 0.125 on V3's only line, so its amount is 7 × 0.125 = 0.875.
            world.t.open()->exec(QString("UPDATE %1mx SET %1price = 0.125 WHERE %1xulie = ?").arg(kind),
                                 {world.keyOf["V3"]});
            QueryFilters f;
            // Key contains the key of V3, and no other fixture key contains it.
            f.text[1] = world.keyOf["V3"];
            GridModel grid;
            search(world, kindOf(kind), QueryMode::Lines, f, grid);
            const int amount = queryKindInfo(kindOf(kind)).lineAmountColumn;
            // Row 1 is V3's line and row 2 is the totals row. An issue rounds 0.875 to "0.88" and
            // sums the rounded amount, while a transfer keeps "0.875" in both rows.
            QCOMPARE(grid.TextMatrix(1, amount), kind == "ck" ? QString("0.88") : QString("0.875"));
            QCOMPARE(grid.TextMatrix(2, amount), kind == "ck" ? QString("0.88") : QString("0.875"));
        }
    }

    void emptyResult()
    {
        QueryWorld world("ck");
        QueryFilters f;
        f.text[0] = "none";
        GridModel grid;
        search(world, VoucherKind::Issue, QueryMode::VoucherList, f, grid);
        // An empty voucher list has only its header.
        QCOMPARE(grid.Rows(), 1);
        search(world, VoucherKind::Issue, QueryMode::Lines, f, grid);
        // An empty line listing still ends with a totals row, showing 0 for quantity and amount
        // and no key.
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.TextMatrix(1, 13), QString("0"));
        QCOMPARE(grid.TextMatrix(1, 15), QString("0"));
        QCOMPARE(grid.TextMatrix(1, 0), QString());
    }

    // Money columns hidden without prices; custom columns shown only under a caption of their own.
    void hiddenColumns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("priceRequired");
        QTest::addColumn<QVariantList>("captions"); // 类型一..备注二 rows: invalid = no row
        QTest::addColumn<std::vector<int>>("hidden");
        QTest::addColumn<QStringList>("shownCaptions");
        const QVariant none;
        // A default QVariant means no parameter row at all. This one writes a row whose value is a
        // null string.
        const QVariant null = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("issue lines, no prices") << "ck" << 1 << false << QVariantList{none, none, none, none}
                                                << std::vector<int>{14, 15} << QStringList{};
        QTest::newRow("transfer lines, no prices") << "db" << 1 << false << QVariantList{none, none, none, none}
                                                   << std::vector<int>{12, 13} << QStringList{};
        // Here the custom columns start at 9. 车号 is shown. 出库类型二 counts as the default caption and
        // is hidden, like the null caption. The empty caption still counts as a caption of its
        // own, so column 12 is shown with an empty header.
        QTest::newRow("issue list, captions") << "ck" << 0 << true
                                              << QVariantList{"车号", "出库类型二", null, ""}
                                              << std::vector<int>{10, 11} << QStringList{"车号", "", "", ""};
        // Without prices the amount column 13 is hidden first. It is followed by the custom
        // columns that have no caption, leaving only 批次 in column 11.
        QTest::newRow("receipt list, no prices, one caption")
            << "rk" << 0 << false << QVariantList{none, none, "批次", none} << std::vector<int>{13, 9, 10, 12}
            << QStringList{"", "", "批次", ""};
        // The transfer custom columns start at 8. 调拨备注一 counts as a default caption, so column 10
        // is hidden along with column 11, which has no row.
        QTest::newRow("transfer list, captions") << "db" << 0 << true << QVariantList{"车号", "司机", "调拨备注一", none}
                                                 << std::vector<int>{10, 11} << QStringList{"车号", "司机", "", ""};
    }
    void hiddenColumns()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, priceRequired);
        QFETCH(QVariantList, captions);
        QFETCH(std::vector<int>, hidden);
        QFETCH(QStringList, shownCaptions);
        QueryWorld world(kind);
        const VoucherKind k = kindOf(kind);
        const VoucherKindInfo& v = voucherKindInfo(k);
        for (int i = 0; i < 4; ++i)
            if (captions[i].isValid())
                world.setParameter(v.captionParameters[i].toUpper(), captions[i]);
        GridModel grid;
        const QueryOutcome outcome =
            search(world, k, mode ? QueryMode::Lines : QueryMode::VoucherList, {}, grid, priceRequired);
        QCOMPARE(outcome.hiddenColumns, hidden);
        // Only the voucher list has custom columns, so captions are compared only in that mode.
        if (mode == 0) {
            const int first = queryKindInfo(k).listCustomColumn;
            for (int i = 0; i < 4; ++i)
                if (std::find(hidden.begin(), hidden.end(), first + i) == hidden.end())
                    QCOMPARE(grid.TextMatrix(0, first + i), shownCaptions[i]);
        }
    }

    // A custom item of another kind names a column this kind's header lacks: the statement fails
    // and says so; the grid stays as it was.
    void otherKindsItemFails()
    {
        QueryWorld world("ck");
        GridModel grid;
        // A good search fills four rows first, which the failed statement must leave in place.
        search(world, VoucherKind::Issue, QueryMode::VoucherList, {}, grid);
        QueryFilters f;
        // A receipt item maps to a receipt header column, which the issue statement does not have.
        f.combo[4] = "入库单类型一--x";
        f.text[10] = "车";
        QVERIFY_THROWS_EXCEPTION(DbError, search(world, VoucherKind::Issue, QueryMode::VoucherList, f, grid));
        QCOMPARE(grid.Rows(), 4);
    }

    void customFieldColumn_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("column");
        const char* prefixes[] = {"出库单类型一", "出库单类型二", "出库单备注一", "出库单备注二", "调拨单类型一",
                                  "调拨单类型二", "调拨单备注一", "调拨单备注二", "入库单类型一", "入库单类型二",
                                  "入库单备注一", "入库单备注二", "商品档案类型一", "商品档案类型二", "商品档案类型三",
                                  "商品档案备注一", "商品档案备注二", "商品档案备注三", "客商档案类型一",
                                  "客商档案类型二", "客商档案类型三", "客商档案备注一", "客商档案备注二",
                                  "客商档案备注三"};
        const char* columns[] = {"a.cklx1", "a.cklx2", "a.ckbz1", "a.ckbz2", "a.dblx1", "a.dblx2",
                                 "a.dbbz1", "a.dbbz2", "a.rklx1", "a.rklx2", "a.rkbz1", "a.rkbz2",
                                 "c.lx1",   "c.lx2",   "c.lx3",   "c.bz1",   "c.bz2",   "c.bz3",
                                 "d.lx1",   "d.lx2",   "d.lx3",   "d.bz1",   "d.bz2",   "d.bz3"};
        // Each prefix followed by "--" and any caption gives the column paired with it at the same
        // position.
        for (int i = 0; i < 24; ++i)
            QTest::addRow("%s", prefixes[i]) << QString::fromUtf8(prefixes[i]) + "--说明" << QString(columns[i]);
        QTest::newRow("empty") << "" << "";
        // The prefix alone, without "--", still maps.
        QTest::newRow("prefix alone") << "调拨单备注二" << "a.dbbz2";
        // The prefix must start the text: a leading blank gives no column.
        QTest::newRow("leading blank") << " 出库单类型一--车号" << "";
        // Wildcard characters in the caption part do not change the mapping.
        QTest::newRow("wildcards in the caption") << "商品档案备注三--*%_?" << "c.bz3";
        QTest::newRow("unknown") << "出库单类型三--x" << "";
        // A half-width digit in place of 一 does not match.
        QTest::newRow("half width differs") << "出库单类型1--x" << "";
    }
    void customFieldColumn()
    {
        QFETCH(QString, item);
        QFETCH(QString, column);
        QCOMPARE(CustomFieldColumn(item), column);
    }

    // Items in list order; a missing, null or default caption gives none, an empty one "…--".
    void customFieldItemList()
    {
        QueryWorld world("ck");
        world.setParameter("Text24", "车号");
        // 出库类型二 counts as the default caption and the null value counts as none, so text25 and
        // text26 add no item.
        world.setParameter("text25", "出库类型二");
        world.setParameter("text26", QVariant(QMetaType::fromType<QString>()));
        world.setParameter("text15", "产地");
        // An empty caption still yields an item, ending in "--".
        world.setParameter("text110", "");
        Db db;
        QCOMPARE(customFieldItems(db, VoucherKind::Issue),
                 QStringList({"出库单类型一--车号", "商品档案备注三--产地", "客商档案备注二--"}));
        // Only the goods item carries over to transfers. The issue header and customer items do
        // not.
        QCOMPARE(customFieldItems(db, VoucherKind::Transfer), QStringList({"商品档案备注三--产地"}));
    }

    void modifyRight_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("check");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("withheld");
        // check 1 grants the right. A row for another kind's right or another user's key does not
        // withhold this one.
        QTest::newRow("no row keeps the right") << "" << 0 << false << false;
        QTest::newRow("withheld") << "pw/ywgl/ywck/ckxg" << 0 << false << true;
        QTest::newRow("granted") << "pw/ywgl/ywck/ckxg" << 1 << false << false;
        QTest::newRow("another kind's right") << "pw/ywgl/ywrk/rkxg" << 0 << false << false;
        QTest::newRow("another user's row") << "pw/ywgl/ywck/ckxg" << 0 << true << false;
    }
    void modifyRight()
    {
        QFETCH(QString, path);
        QFETCH(int, check);
        QFETCH(bool, otherUser);
        QFETCH(bool, withheld);
        TestDb t;
        const QString superuser = loginState().CurrentUserKey;
        // A second user lets one row belong to someone other than the user being checked.
        const QString other = QString::number(t.addUser("u2", "张三"));
        // An empty path writes no row at all, and with no row the right is kept.
        if (!path.isEmpty())
            t.open()->exec("INSERT INTO bdpw (userbm, sonstr, sonmc, soncheck, sonindex) VALUES (?, ?, '', ?, 0)",
                           {otherUser ? other : superuser, path, check});
        Db db;
        // The superuser is looked at like anyone else.
        QCOMPARE(modifyRightWithheld(db, VoucherKind::Issue, superuser), withheld);
    }
};

// The GUI-less main is enough because these tests drive no widgets.
QTEST_GUILESS_MAIN(VoucherQueryTest)
#include "test_voucher_query.moc"
