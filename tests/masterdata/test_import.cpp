// The workbook import 商品档案导入: the read (what reaches the grid, and each refusal with nothing
// read), the goods save and the opening-stock save (each refusal with nothing written, then the
// rows, receipts, lines and log rows they write), a failing write that leaves nothing behind, the
// round trip of the goods window's export, and the window itself.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "fixture.h"
#include "masterdata/windows/goods_window.h"
#include "masterdata/windows/import_window.h"
#include "vouchers/workbook_import.h"
#include "seed.h"
#include "xls_write.h"
#include "xlsx_write.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Tests the workbook import against a seeded test database. readImportWorkbook turns an .xlsx or
// .xls file into grid rows for the goods kind or the opening-stock kind. saveGoodsImport and
// saveOpeningStockImport check those rows, write defaults back into them, and write goods records,
// receipt headers, receipt lines and log rows. Each test builds a fresh Scene, writes its workbook
// with the xlsx or xls helpers, and compares outcome texts, the grid after the save, and table
// counts taken through footprint. The last tests drive the goods window's export and the import
// window's buttons through the test prompt, which answers dialogs and records messages.
// Registering ImportRows as a metatype lets data slots carry whole grids.
Q_DECLARE_METATYPE(ImportRows)

namespace {
// Machine text passed to every save; goodsWrites expects it unchanged in the log's ipus column.
const QString kMachine = QStringLiteral("10.0.0.7  name: pc7");
// The 17 goods column titles in the order the goods save reads them: 1 name, 2 code, 4 to 6 price
// and stock limits, 11 unit, 12 goods type, 16 disabled flag. The round trip compares the exported
// header with this exact list.
const QStringList kGoodsHeader{"序号", "商品名称", "商品编码", "规格型号", "标准价格", "最高库存", "最低库存", "备注", "备注一",
                               "备注二", "备注三", "计量单位", "商品类型", "类型一", "类型二", "类型三", "停用"};
// Opening-stock layout: goods code, warehouse name, quantity, price, in grid columns 0 to 3.
const QStringList kStockHeader{"商品编码", "仓库名称", "数量", "价格"};
// bdfoods columns listed in the order of grid columns 1 to 16, so a written row can be compared
// cell by cell with the goods layout minus its serial column.
const QString kFoodsColumns = "spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, splx, lx1, lx2, lx3, yesno";

// A goods row of 17 cells: name, code, unit and type given, the rest as listed (column → text).
QStringList goodsRow(const QString& name, const QString& code, const QString& unit = "个", const QString& type = "五金",
                     const QList<std::pair<int, QString>>& more = {})
{
    // Starts with 17 empty strings so every row has the full goods width; a cell left empty is
    // what the save replaces with a default.
    QStringList r(17);
    r[1] = name;
    r[2] = code;
    r[11] = unit;
    r[12] = type;
    // Applied after name, code, unit and type, so an entry here can also overwrite those four.
    for (const auto& [col, text] : more)
        r[col] = text;
    return r;
}

ImportRows withHeader(const QStringList& header, const std::vector<QStringList>& data)
{
    // The header becomes row 0, so the saves' "第N行" messages count data rows from 1.
    ImportRows rows{header};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

QStringList logActions(const TestDb& t)
{
    // Reads dowhy in insertion order, so a test can compare the exact sequence of logged actions.
    QStringList out;
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}

// A sheet whose rows 1..count hold their number in A and 1 in B.
bool writeNumberedRows(const QString& path, int count)
{
    // Builds the sheet XML directly, which keeps tens of thousands of rows cheap. Column B is
    // filled so the opening-stock key cells (A and B) are never both empty, and no row ends the
    // copy early.
    QByteArray cells;
    for (int r = 1; r <= count; ++r)
        cells += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r)
            + "</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    return xlsx::writeRawXlsx(path, cells);
}

// What the writes of an import may touch, counted.
QString footprint(const TestDb& t)
{
    // Row counts of goods, receipt headers, receipt lines and log rows, joined by slashes. Equal
    // strings before and after a save show that none of the four tables gained or lost rows.
    return QStringLiteral("%1/%2/%3/%4").arg(t.count("bdfoods")).arg(t.count("rkzz")).arg(t.count("rkmx")).arg(t.count("bdusjl"));
}

// Units 个 and 箱, goods types 五金 and 电器, warehouses 一号库 and 二号库 (disabled), the receipt
// types 采购 and 期初, customers 甲 and 乙, goods A01 (个) and B02 (箱, disabled).
struct Scene {
    // Seeded keys kept for comparison with written foreign keys; the 电器 type key is looked up
    // where it is needed.
    TestDb t;
    qint64 hardware, purchase, firstCustomer, wh1, wh2, goodsA, goodsB;
    Scene()
    {
        seed::lookup(t, "jldw", "个");
        seed::lookup(t, "jldw", "箱");
        hardware = seed::lookup(t, "splx", "五金");
        seed::lookup(t, "splx", "电器");
        purchase = seed::lookup(t, "rklx", "采购");
        seed::lookup(t, "rklx", "期初");
        firstCustomer = seed::customer(t, "甲");
        seed::customer(t, "乙");
        wh1 = seed::warehouse(t, "一号库");
        // The third argument marks the warehouse disabled, which stockWrites shows the save still
        // accepts.
        wh2 = seed::warehouse(t, "二号库", true);
        goodsA = seed::goods(t, "A01", "螺丝");
        goodsB = seed::goods(t, "B02", "垫圈", "箱");
        // B02 is disabled after seeding by setting yesno directly.
        t.open()->exec("UPDATE bdfoods SET yesno = 1 WHERE xulie = ?", {goodsB});
    }
};
} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the named rows that
// QFETCH reads in the slot of the same name.
class ImportTest : public QObject {
    Q_OBJECT
private slots:
    // ---- Read ------------------------------------------------------------------------------

    void readRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file"); // how the file is made
        QTest::addColumn<QString>("message");
        // Separates a read that failed from a plain refusal that only carries a message.
        QTest::addColumn<bool>("failure");
        const int goods = int(ImportKind::Goods), stock = int(ImportKind::OpeningStock);
        // An empty path never reaches a file; it is refused with a prompt to choose one and is not
        // counted as a failure.
        QTest::newRow("no path") << goods << "" << "请选择需要导入的文件！！" << false;
        QTest::newRow("not a workbook") << goods << "text" << "不是Excel工作簿" << true;
        QTest::newRow("empty B1") << goods << "emptyB1" << "导入的文件格式不对或者为内容为空！！" << false;
        QTest::newRow("error value in a copied cell") << goods << "error" << "导入的文件中单元格E3是错误值#N/A，不能导入！！" << true;
        QTest::newRow(".xls error value in a copied cell") << goods << "xlsError" << "导入的文件中单元格F2是错误值#DIV/0!，不能导入！！" << true;
        QTest::newRow("formula without a result") << stock << "uncalculated" << "导入的文件中单元格C2是没有计算结果的公式，不能导入！！" << true;
        QTest::newRow("more data rows than a workbook may bring") << stock << "32766" << "导入的文件超过32765行数据，请分成几个文件导入！！" << false;
    }
    void readRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, failure);
        Scene s;
        // Only the xlsError case gets an .xls name. The "no path" case keeps an empty path and
        // creates no file.
        const QString path = file.isEmpty() ? QString() : s.t.folder() + "/" + file + (file == "xlsError" ? ".xls" : ".xlsx");
        if (file == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Comma text saved under an .xlsx name, so the workbook parser rejects it.
            f.write("商品名称,商品编码\n");
        } else if (file == "emptyB1") {
            // B1 is empty and C1 filled, which is refused. The opposite case, B1 filled and C1
            // empty, is read as an empty grid in readOfHeaderOnlyAndOfEmptyKeyInRowOne.
            QVERIFY(xlsx::writeXlsx(path, {{QString("序号"), QString(), QString("商品编码")}, {1.0, QString("螺丝"), QString("S1")}}));
        } else if (file == "error") {
            // Row 3 has both key cells (B and C) filled, so it lies in the copied range. E falls
            // inside the goods columns A to Q, so the error in E3 is reached and refuses the whole
            // read.
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is><t>名称</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>编码</t></is></c></row>"
                                             "<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"C2\"><v>2</v></c></row>"
                                             "<row r=\"3\"><c r=\"B3\"><v>1</v></c><c r=\"C3\"><v>3</v></c><c r=\"E3\" t=\"e\"><f>NA()</f><v>#N/A</v></c></row>"));
        } else if (file == "xlsError") {
            QVERIFY(xls::writeXls(path, {{QString(), QString("名称"), QString("编码")}, {QString(), QString("螺丝"), QString("S1"), QString(), QString(), xls::Error{0x07}}}));
        } else if (file == "uncalculated") {
            // C2 holds a formula with no stored value. C is one of the four opening-stock columns,
            // so the read reaches it.
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"
                                             "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>2</v></c><c r=\"C2\"><f>B2*2</f></c></row>"));
        } else if (file == "32766") {
            // 32767 rows, one past the most accepted.
            QVERIFY(writeNumberedRows(path, 32767));
        }
        const ImportRead read = readImportWorkbook(path, ImportKind(kind));
        // Every refusal leaves the read flag off and the rows empty, so the caller has nothing to
        // put in the grid.
        QVERIFY(!read.read);
        QVERIFY(read.rows.empty());
        QVERIFY2(read.outcome.text.contains(message), qPrintable(read.outcome.text));
        QCOMPARE(read.outcome.failed(), failure);

        // 32766 sheet rows are accepted: the header plus 32765 data rows, which matches the limit
        // named in the refusal.
        if (file == "32766") { // one row less is the most a workbook may bring
            QVERIFY(writeNumberedRows(path, 32766));
            const ImportRead most = readImportWorkbook(path, ImportKind(kind));
            QVERIFY(most.read);
            QCOMPARE(int(most.rows.size()), 32766);
        }
    }

    // What reaches the grid: rows from the header down to the first row whose key cells are not
    // both filled, the kind's columns only, every cell as its text.
    void readCopies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("xls");
        QTest::addColumn<int>("rows"); // grid rows, header included
        QTest::addColumn<int>("lastRowKey"); // column whose text in the last grid row is checked
        QTest::addColumn<QString>("lastRowText");
        const int goods = int(ImportKind::Goods), stock = int(ImportKind::OpeningStock);
        // The sheet: header; 螺丝/S1; 垫圈/S2; 扳手 with an empty C; a row with an empty A. The
        // .xls one has error values past column Q and in the row after the data, never read.
        QTest::newRow("goods: stops at the empty code") << goods << false << 3 << 2 << "S2";
        QTest::newRow("goods from .xls") << goods << true << 3 << 2 << "S2";
        // For opening stock the keys are A and B. 扳手 has A = 7 and B filled, so it is kept; 钳子 has
        // an empty A and ends the copy: 4 rows, last A "7".
        QTest::newRow("opening stock: stops at the empty A") << stock << false << 4 << 0 << "7";
        QTest::newRow("opening stock from .xls") << stock << true << 4 << 0 << "7";
    }
    void readCopies()
    {
        QFETCH(int, kind);
        QFETCH(bool, xls);
        QFETCH(int, rows);
        QFETCH(int, lastRowKey);
        QFETCH(QString, lastRowText);
        Scene s;
        const QString path = s.t.folder() + (xls ? "/goods.xls" : "/goods.xlsx");
        if (xls) {
            std::vector<xls::Row> sheet = {
                {QString("序号"), QString("商品名称"), QString("商品编码"), QString("规格"), QString("价格")},
                {5.0, QString("螺丝"), QString("S1"), QString("M3"), 0.5},
                {6.0, QString("垫圈"), QString("S2"), QString(), QString()},
                {7.0, QString("扳手"), QString(), QString(), 3.0},
                {QString(), QString("钳子"), xls::Error{0x2A}},
            };
            // Index 2 is the 垫圈 row. Index 17 is column R, one past the 17 goods columns, so its
            // error value lies outside what either kind copies.
            sheet[2].resize(18);
            sheet[2][17] = xls::Error{0x2A};
            QVERIFY(xls::writeXls(path, sheet));
        } else {
            std::vector<xlsx::Row> sheet = {
                {QString("序号"), QString("商品名称"), QString("商品编码"), QString("规格"), QString("价格")},
                {5.0, QString("螺丝"), QString("S1"), QString("M3"), 0.5},
                {6.0, QString("垫圈"), QString("S2"), QString(), QString()},
                {7.0, QString("扳手"), QString(), QString(), 3.0},
                {QString(), QString("钳子"), QString("S4")},
            };
            QVERIFY(xlsx::writeXlsx(path, sheet));
        }
        const ImportRead read = readImportWorkbook(path, ImportKind(kind));
        QVERIFY2(read.read, qPrintable(read.outcome.text));
        QCOMPARE(read.outcome.text, QString("导入完成！！"));
        QCOMPARE(int(read.rows.size()), rows);
        // Short source rows are padded with empty text to the kind's width: 17 for goods, 4 for
        // opening stock.
        const int columns = kind == int(ImportKind::Goods) ? 17 : 4;
        for (const QStringList& r : read.rows)
            QCOMPARE(int(r.size()), columns);
        QCOMPARE(read.rows[0].mid(0, 3), QStringList({"序号", "商品名称", "商品编码"}));
        // Numbers arrive as text: 5.0 becomes "5" and 0.5 becomes "0.5". Opening stock keeps the
        // first four cells; goods appends 12 empty cells to the five read.
        QCOMPARE(read.rows[1], QStringList({"5", "螺丝", "S1", "M3", "0.5"}).mid(0, columns) + QStringList(std::max(0, columns - 5)));
        QCOMPARE(read.rows.back().at(lastRowKey), lastRowText);
    }

    void readOfHeaderOnlyAndOfEmptyKeyInRowOne()
    {
        Scene s;
        const QString path = s.t.folder() + "/head.xlsx";
        // B1 and C1 filled, no data: the header alone.
        QVERIFY(xlsx::writeXlsx(path, {{QString("序号"), QString("商品名称"), QString("商品编码")}}));
        // With both key cells of row 1 filled and no data below, the grid is the header row alone.
        ImportRead read = readImportWorkbook(path, ImportKind::Goods);
        QVERIFY(read.read);
        QCOMPARE(int(read.rows.size()), 1);
        // B1 filled, C1 empty: nothing copied, the grid left empty, and still "导入完成！！".
        QVERIFY(xlsx::writeXlsx(path, {{QString("序号"), QString("商品名称")}, {1.0, QString("螺丝"), QString("S1")}}));
        read = readImportWorkbook(path, ImportKind::Goods);
        QVERIFY(read.read);
        QVERIFY(read.rows.empty());
        QCOMPARE(read.outcome.text, QString("导入完成！！"));
    }

    // ---- Goods save ------------------------------------------------------------------------

    void goodsRefusals_data()
    {
        QTest::addColumn<ImportRows>("rows");
        QTest::addColumn<QString>("message");
        // Wraps the given data rows under the goods header.
        auto rows = [](std::vector<QStringList> data) { return withHeader(kGoodsHeader, data); };
        // The pairs are found row by row: row 1 is compared with every later row before row 2 is
        // tried. So C1 at rows 1 and 4 is reported, although the C2 pair at rows 2 and 3 lies
        // closer together.
        QTest::newRow("repeated code, first pair in order")
            << rows({goodsRow("甲", "C1"), goodsRow("乙", "C2"), goodsRow("丙", "C2"), goodsRow("丁", "C1")})
            << "商品编码重复！！第1行与第4行！";
        // Codes are compared without regard to letter case.
        QTest::newRow("repeated code in another letter case")
            << rows({goodsRow("甲", "ab-01"), goodsRow("乙", "AB-01")}) << "商品编码重复！！第1行与第2行！";
        QTest::newRow("empty name") << rows({goodsRow("甲", "C1"), goodsRow("", "C2")}) << "商品全称不能为空！！第2行";
        QTest::newRow("empty code") << rows({goodsRow("甲", "C1"), goodsRow("乙", "")}) << "商品编码不能为空！！第2行";
        // Each number cell must be plain numeric text. Words, TRUE, blanks, date text and formula
        // text are all refused, and the message names the data row and the column title.
        QTest::newRow("price with letters") << rows({goodsRow("甲", "C1", "个", "五金", {{4, "12元"}})}) << "第1行,标准价格不是数字！！";
        QTest::newRow("price read from a boolean") << rows({goodsRow("甲", "C1", "个", "五金", {{4, "TRUE"}})}) << "第1行,标准价格不是数字！！";
        QTest::newRow("price of blanks") << rows({goodsRow("甲", "C1", "个", "五金", {{4, " "}})}) << "第1行,标准价格不是数字！！";
        QTest::newRow("upper limit read from a date") << rows({goodsRow("甲", "C1", "个", "五金", {{5, "2024-01-05"}})}) << "第1行,最高库存不是数字！！";
        QTest::newRow("lower limit as a formula's text") << rows({goodsRow("甲", "C1", "个", "五金", {{6, "=A1"}})}) << "第1行,最低库存不是数字！！";
        // a01 matches the seeded A01 when case is ignored. The message quotes the code as written
        // in the grid.
        QTest::newRow("code already in the database, other case")
            << rows({goodsRow("甲", "C1"), goodsRow("乙", "a01")}) << "商品编码,第2行a01已经存在！";
        // The unit is looked up by its name. 吨 is not seeded, so row 1 is refused.
        QTest::newRow("unknown unit") << rows({goodsRow("甲", "C1", "吨")}) << "计量单位,第1行商品编码为C1的计量单位不存在，请先进行计量单位增加！";
        QTest::newRow("unknown goods type")
            << rows({goodsRow("甲", "C1"), goodsRow("乙", "C2", "箱", "工具")}) << "商品类型,第2行商品编码为C2的商品类型不存在，请先进行商品类型增加！";
        // The % is matched literally, so 五% does not reach 五金 and the type counts as unknown.
        QTest::newRow("goods type with a pattern character")
            << rows({goodsRow("甲", "C1", "个", "五%")}) << "商品类型,第1行商品编码为C1的商品类型不存在，请先进行商品类型增加！";
    }
    void goodsRefusals()
    {
        QFETCH(ImportRows, rows);
        QFETCH(QString, message);
        Scene s;
        const QString before = footprint(s.t);
        // A refusal is not a failure: written stays off, the outcome is not failed, and no table
        // changes.
        const ImportSaved saved = saveGoodsImport(*s.t.open(), rows, kMachine);
        QVERIFY(!saved.written);
        QCOMPARE(saved.outcome.text, message);
        QVERIFY(!saved.outcome.failed());
        QCOMPARE(footprint(s.t), before);
    }

    // The rows before a refused row show their defaults; the refused row keeps its empty cells.
    void defaultsFillRowsBeforeARefusal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ImportRows>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("from"); // first number column
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("refusedRow");
        // Row 1 passes and gets price 0, upper limit 100000 and lower limit 0 in columns 4 to 6.
        // Row 2 is refused at its lower limit "x", and its empty price and upper limit stay empty.
        QTest::newRow("goods") << int(ImportKind::Goods)
                               << withHeader(kGoodsHeader, {goodsRow("甲", "C1"), goodsRow("乙", "C2", "个", "五金", {{6, "x"}})})
                               << "第2行,最低库存不是数字！！" << 4 << QStringList({"0", "100000", "0"})
                               << QStringList({"", "", "x"});
        // Opening-stock numbers begin at column 2. Row 1's empty quantity and price become "0" and
        // "0"; row 2 is refused at its price "y" and keeps its empty quantity.
        QTest::newRow("opening stock") << int(ImportKind::OpeningStock)
                                       << withHeader(kStockHeader, {{"A01", "一号库", "", ""}, {"B02", "一号库", "", "y"}})
                                       << "第2行,单价不是数字！！" << 2 << QStringList({"0", "0"}) << QStringList({"", "y"});
    }
    void defaultsFillRowsBeforeARefusal()
    {
        QFETCH(int, kind);
        QFETCH(ImportRows, rows);
        QFETCH(QString, message);
        QFETCH(int, from);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, refusedRow);
        Scene s;
        const ImportSaved saved = ImportKind(kind) == ImportKind::Goods
            ? saveGoodsImport(*s.t.open(), rows, kMachine)
            : saveOpeningStockImport(*s.t.open(), rows, kMachine, QDate(2009, 3, 28));
        QCOMPARE(saved.outcome.text, message);
        // The saves take the grid by reference and write defaults into it, so these checks read
        // the local rows after the call.
        QCOMPARE(rows[1].mid(from, firstRow.size()), firstRow);
        QCOMPARE(rows[2].mid(from, refusedRow.size()), refusedRow);
    }

    void goodsWrites()
    {
        Scene s;
        // Row 1 sets the serial to 999 and 停用 to 是, both ignored by the save. The name's
        // apostrophe and percent sign check that text is stored as given.
        ImportRows rows = withHeader(
            kGoodsHeader,
            {goodsRow("O'Neil 50% 螺丝", "ab-01", "个", "五金",
                      {{0, "999"}, {3, "M3×10"}, {4, "0.35"}, {5, "5000"}, {6, "-2"}, {7, "备注 x"}, {8, "一"}, {9, "二"},
                       {10, "三"}, {13, "红"}, {14, " 蓝 "}, {15, "绿"}, {16, "是"}}),
             goodsRow("O'Neil 50% 螺丝", "Cd-02", "箱", "电器")});
        const ImportSaved saved = saveGoodsImport(*s.t.open(), rows, kMachine);
        QVERIFY(saved.written);
        QCOMPARE(saved.outcome.text, QString("导入完成！"));
        QVERIFY(!saved.outcome.failed());
        const auto written = s.t.rows("SELECT " + kFoodsColumns + " FROM bdfoods WHERE spbm IN ('ab-01', 'Cd-02') ORDER BY xulie");
        QCOMPARE(int(written.size()), 2);
        // Scene keeps no key for 电器, so it is read from bdcombo for the comparison.
        const QString electric = s.t.scalar("SELECT xulie FROM bdcombo WHERE bsbm = 'splx' AND bsmc = '电器'");
        // Texts as read, the key and 停用 ignored (the database's default), the goods type by key.
        QCOMPARE(written[0], TextRow({"O'Neil 50% 螺丝", "ab-01", "M3×10", "0.35", "5000", "-2", "备注 x", "一", "二", "三", "个",
                                      QString::number(s.hardware), "红", " 蓝 ", "绿", "False"}));
        // Empty price and limits: 0, 100000, 0, also in the grid.
        QCOMPARE(written[1], TextRow({"O'Neil 50% 螺丝", "Cd-02", "", "0", "100000", "0", "", "", "", "", "箱", electric, "",
                                      "", "", "False"}));
        // The defaults written to bdfoods are also written back into the grid's second data row.
        QCOMPARE(rows[2].mid(4, 3), QStringList({"0", "100000", "0"}));
        // One log row per goods, in grid order; each action joins the import's title, the name and
        // the code with double dashes.
        QCOMPARE(logActions(s.t), QStringList({"商品档案导入--O'Neil 50% 螺丝--ab-01", "商品档案导入--O'Neil 50% 螺丝--Cd-02"}));
        QCOMPARE(s.t.scalar("SELECT ipus FROM bdusjl LIMIT 1"), kMachine);
        QCOMPARE(s.t.scalar("SELECT bsus FROM bdusjl LIMIT 1"), QString("admin 管理员"));
        // The remembered custom types are not extended.
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm LIKE 'splx_'"), QString("0"));

        // The same grid again: refused at its first row, nothing more written.
        const ImportSaved again = saveGoodsImport(*s.t.open(), rows, kMachine);
        // The first row's code now exists, so the second save stops at row 1. The count of 4 is
        // the two seeded goods plus the two imported.
        QCOMPARE(again.outcome.text, QString("商品编码,第1行ab-01已经存在！"));
        QCOMPARE(s.t.count("bdfoods"), 4);
    }

    void headerAloneWritesNothing()
    {
        Scene s;
        const QString before = footprint(s.t);
        ImportRows goods{kGoodsHeader};
        // A grid with only its header, and a grid with no rows at all, both report completion and
        // write nothing.
        QCOMPARE(saveGoodsImport(*s.t.open(), goods, kMachine).outcome.text, QString("导入完成！"));
        ImportRows none; // a read that copied nothing
        QCOMPARE(saveGoodsImport(*s.t.open(), none, kMachine).outcome.text, QString("导入完成！"));
        QCOMPARE(footprint(s.t), before);
    }

    // ---- Opening-stock save ----------------------------------------------------------------

    void stockRefusals_data()
    {
        QTest::addColumn<ImportRows>("rows");
        QTest::addColumn<QString>("missing"); // a table emptied first
        QTest::addColumn<QString>("message");
        auto rows = [](std::vector<QStringList> data) { return withHeader(kStockHeader, data); };
        // The key is goods code plus warehouse name, reported as the first pair found by scanning
        // from row 1, as in the goods duplicate check.
        QTest::newRow("repeated goods and warehouse")
            << rows({{"A01", "一号库", "1", "1"}, {"B02", "一号库", "1", "1"}, {"A01", "一号库", "2", "2"}}) << ""
            << "商品编码+仓库名称！！第1行与第3行重复！";
        // Both parts of the key are compared without regard to letter case.
        QTest::newRow("repeated goods and warehouse in other letter case")
            << rows({{"A01", "North", "1", "1"}, {"a01", "NORTH", "2", "2"}}) << ""
            << "商品编码+仓库名称！！第1行与第2行重复！";
        QTest::newRow("empty warehouse") << rows({{"A01", "一号库", "", ""}, {"B02", "", "", ""}}) << "" << "仓库名称不能为空！！第2行";
        QTest::newRow("empty code") << rows({{"", "一号库", "", ""}}) << "" << "商品编码不能为空！！第1行";
        QTest::newRow("quantity with letters") << rows({{"A01", "一号库", "3箱", ""}}) << "" << "第1行,数量不是数字！！";
        QTest::newRow("price read from a boolean") << rows({{"A01", "一号库", "3", "FALSE"}}) << "" << "第1行,单价不是数字！！";
        QTest::newRow("unknown goods") << rows({{"A01", "一号库", "1", "1"}, {"Z99", "一号库", "1", "1"}}) << ""
                                       << "商品编码,第2行Z99不存在！";
        QTest::newRow("unknown warehouse") << rows({{"A01", "一号库", "1", "1"}, {"A01", "三号库", "1", "1"}}) << ""
                                           << ",第2行 仓库名称不存在，请先进行仓库名称增加！";
        // With the receipt types removed, the save refuses before looking at any row; the next
        // case shows this even for a header alone.
        QTest::newRow("no receipt type") << rows({{"A01", "一号库", "1", "1"}}) << "rklx" << " 入库类型档案不能为空，请先进行入库类型增加！";
        QTest::newRow("no customer") << rows({{"A01", "一号库", "1", "1"}}) << "bdcust" << " 客商档案不能为空，请先进行客商档案增加！";
        QTest::newRow("no receipt type, header alone") << ImportRows{kStockHeader} << "rklx"
                                                       << " 入库类型档案不能为空，请先进行入库类型增加！";
    }
    void stockRefusals()
    {
        QFETCH(ImportRows, rows);
        QFETCH(QString, missing);
        QFETCH(QString, message);
        Scene s;
        // Receipt types are bdcombo rows tagged rklx, so only those rows are deleted. Any other
        // name empties its whole table.
        if (missing == "rklx")
            s.t.open()->exec("DELETE FROM bdcombo WHERE bsbm = 'rklx'");
        else if (!missing.isEmpty())
            s.t.open()->exec("DELETE FROM " + missing);
        const QString before = footprint(s.t);
        const ImportSaved saved = saveOpeningStockImport(*s.t.open(), rows, kMachine, QDate(2009, 3, 28));
        QVERIFY(!saved.written);
        QCOMPARE(saved.outcome.text, message);
        QCOMPARE(footprint(s.t), before);
    }

    void stockWrites()
    {
        Scene s;
        // This user name is expected in each receipt's usbm column.
        loginState().CurrentUserName = "张三";
        // Two warehouses in mixed order; the disabled warehouse and goods are accepted; the
        // workbook's unit is never asked for.
        ImportRows rows = withHeader(kStockHeader, {{"A01", "二号库", "5", "1.5"},
                                                    {"a01", "一号库", "", ""},
                                                    {"B02", "二号库", "-3", "2"},
                                                    {"B02", "一号库", "0.1", "0"}});
        const QDate day(2009, 3, 28);
        const ImportSaved saved = saveOpeningStockImport(*s.t.open(), rows, kMachine, day);
        QVERIFY(saved.written);
        QCOMPARE(saved.outcome.text, QString("导入完成！"));

        // The final column is 1 when rkbz1 is NULL, which separates a NULL from an empty string in
        // the text comparison.
        const auto headers = s.t.rows("SELECT xulie, rkdjbm, rkbz1, rkbz2, rkbz, rkdate, custbm, rklx, rklx1, rklx2, ckmc, jine, usbm, "
                                      "djzt, rkbz1 IS NULL FROM rkzz ORDER BY xulie");
        QCOMPARE(int(headers.size()), 2);
        // Every receipt takes the first seeded customer and the purchase receipt type, while its
        // note column holds 期初.
        const QString c = QString::number(s.firstCustomer), p = QString::number(s.purchase);
        // The receipt number is the warehouse name followed by the save day as two-digit year,
        // month and day. The header's amount is 0 and its state is 正常, one receipt for each
        // warehouse.
        QCOMPARE(headers[0].mid(1), TextRow({"一号库090328", "", "", "期初", "2009-03-28", c, p, "", "", QString::number(s.wh1), "0",
                                             "张三", "正常", "1"}));
        QCOMPARE(headers[1].mid(1), TextRow({"二号库090328", "", "", "期初", "2009-03-28", c, p, "", "", QString::number(s.wh2), "0",
                                             "张三", "正常", "1"}));
        const QString a = QString::number(s.goodsA), b = QString::number(s.goodsB);
        const auto lines = s.t.rows("SELECT rkxulie, xuhao, spbm, jldw, rkshu, rkprice, djzt, rkdate, hxshu FROM rkmx "
                                    "ORDER BY rkxulie, xuhao");
        const QString h1 = headers[0][0], h2 = headers[1][0];
        // Lines are numbered from 1 within each receipt. The unit comes from the goods record (个
        // for A01, 箱 for B02), and a01 finds A01 without regard to case. The empty cells of a01
        // give quantity 0 and price 0.
        QCOMPARE(lines, std::vector<TextRow>({{h1, "1", a, "个", "0", "0", "正常", "2009-03-28", "0"},
                                              {h1, "2", b, "箱", "0.1", "0", "正常", "2009-03-28", "0"},
                                              {h2, "1", a, "个", "5", "1.5", "正常", "2009-03-28", "0"},
                                              {h2, "2", b, "箱", "-3", "2", "正常", "2009-03-28", "0"}}));
        // The grid sorted by warehouse with the defaults and the working columns.
        QCOMPARE(rows[1], QStringList({"a01", "一号库", "0", "0", a, QString::number(s.wh1), "个"}));
        QCOMPARE(rows[3], QStringList({"A01", "二号库", "5", "1.5", a, QString::number(s.wh2), "个"}));
        QCOMPARE(rows[0].mid(0, 4), kStockHeader);
        // Each action joins the title, the code as written, the warehouse and the quantity;
        // quantity -3 gives three dashes in a row.
        QCOMPARE(logActions(s.t), QStringList({"期初库存导入--a01--一号库--0", "期初库存导入--B02--一号库--0.1",
                                               "期初库存导入--A01--二号库--5", "期初库存导入--B02--二号库---3"}));

        // The same grid again the same day: a second set of receipts with the same numbers.
        QVERIFY(saveOpeningStockImport(*s.t.open(), rows, kMachine, day).written);
        QCOMPARE(s.t.scalar("SELECT count(*) FROM rkzz WHERE rkdjbm = '一号库090328'"), QString("2"));
        QCOMPARE(s.t.count("rkmx"), 8);
    }

    // A warehouse named in two letter cases is still one warehouse and gets one receipt, numbered
    // by the name as the first of its rows writes it.
    void stockOfOneWarehouseInTwoSpellings()
    {
        Scene s;
        // north and NORTH both reach this warehouse, while Middle gets a receipt of its own.
        const qint64 north = seed::warehouse(s.t, "North");
        seed::warehouse(s.t, "Middle");
        ImportRows rows = withHeader(kStockHeader, {{"A01", "north", "1", "1"},
                                                    {"A01", "一号库", "2", "1"},
                                                    {"B02", "NORTH", "3", "1"},
                                                    {"B02", "Middle", "4", "1"}});
        QVERIFY(saveOpeningStockImport(*s.t.open(), rows, kMachine, QDate(2009, 3, 28)).written);
        // Three receipts, written in the order Middle, north, 一号库. The north receipt holds two
        // lines and is numbered with row 1's spelling.
        QCOMPARE(s.t.rows("SELECT rkdjbm, count(*) FROM rkzz JOIN rkmx ON rkxulie = rkzz.xulie GROUP BY rkzz.xulie "
                          "ORDER BY rkzz.xulie"),
                 std::vector<TextRow>({{"Middle090328", "1"}, {"north090328", "2"}, {"一号库090328", "1"}}));
        QCOMPARE(s.t.rows("SELECT xuhao, rkshu FROM rkmx JOIN rkzz ON rkxulie = rkzz.xulie WHERE rkzz.ckmc = ? ORDER BY xuhao",
                          {north}),
                 std::vector<TextRow>({{"1", "1"}, {"2", "3"}}));
    }

    // A write that fails half-way leaves nothing of the save: no receipt, no line, no log row.
    void failingWriteLeavesNothing()
    {
        Scene s;
        // The trigger aborts only the line with quantity 999. By then the 一号库 receipt and its line
        // are already written, so an unchanged footprint shows they were undone.
        s.t.open()->exec("CREATE TRIGGER refuse BEFORE INSERT ON rkmx WHEN NEW.rkshu = 999 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        ImportRows rows = withHeader(kStockHeader, {{"A01", "一号库", "1", "1"}, {"A01", "二号库", "999", "1"}});
        const QString before = footprint(s.t);
        // The failure leaves the save as a DbError exception rather than as a refusal outcome.
        QVERIFY_THROWS_EXCEPTION(DbError, saveOpeningStockImport(*s.t.open(), rows, kMachine, QDate(2009, 3, 28)));
        QCOMPARE(footprint(s.t), before);

        // The goods save is stopped at C2 after C1 has been inserted. The stock trigger cannot
        // fire here, so the same footprint applies.
        s.t.open()->exec("CREATE TRIGGER refuseGoods BEFORE INSERT ON bdfoods WHEN NEW.spbm = 'C2' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        ImportRows goods = withHeader(kGoodsHeader, {goodsRow("甲", "C1"), goodsRow("乙", "C2")});
        QVERIFY_THROWS_EXCEPTION(DbError, saveGoodsImport(*s.t.open(), goods, kMachine));
        QCOMPARE(footprint(s.t), before);
    }

    // ---- Round trip ------------------------------------------------------------------------

    // The goods window's export with every column shown imports back into an empty database as
    // the same goods.
    void goodsExportImportsBack()
    {
        // The directory outlives the first Scene, so the exported file can be read into the second
        // database.
        QTemporaryDir dir;
        const QString file = dir.filePath("商品档案.xlsx");
        // These are the columns the round trip compares. The goods type is compared by its name
        // through bdcombo, so the check does not rest on keys.
        const QString columns = "spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, lx1, lx2, lx3";
        std::vector<TextRow> exported;
        QStringList types;
        {
            Scene s;
            auto db = s.t.open();
            db->exec("DELETE FROM bdfoods");
            // Texts that look like numbers or dates (00123, 1.50, 007, 12.50, a date-like name)
            // must come back as the same text, not as reformatted numbers.
            db->exec("INSERT INTO bdfoods (" + columns + ", splx) VALUES ('O''Neil 50%', '00123', '1.50', 12.5, 100000, 0, "
                     "'备注', 'x', 'Yy', '', '箱', '红', '', '绿', ?)", {s.hardware});
            db->exec("INSERT INTO bdfoods (" + columns + ", splx) VALUES ('Case 大小写', 'aBc', '', 0.25, 5000, -1, "
                     "'', '', '', '007', '个', '', '', '', ?)", {s.hardware});
            db->exec("INSERT INTO bdfoods (" + columns + ", splx) VALUES ('2024-01-05', '12.50', 'M3', 0, 100000, 0, "
                     "'', '', '', '', '个', '', '', '', (SELECT xulie FROM bdcombo WHERE bsmc = '电器'))");
            exported = s.t.rows("SELECT " + columns + ", (SELECT bsmc FROM bdcombo WHERE xulie = splx) FROM bdfoods ORDER BY spbm");
            // Every grid column is given a width, matching the heading's "every column shown" for
            // the export.
            Fbdsp w;
            for (int c = 0; c < w.MSH1->Cols(); ++c) // 显示全部
                w.MSH1->setColWidth(c, 1200);
            // The test prompt answers the save dialog with this file; Command3 runs the export.
            s.t.prompt()->fileChoices = {file};
            w.Command3->click();
            QCOMPARE(s.t.prompt()->lastText(), QString("导出完成！"));
        }
        Scene s;
        // The second database starts without goods, so the exported codes cannot clash with seeded
        // ones.
        s.t.open()->exec("DELETE FROM bdfoods");
        const ImportRead read = readImportWorkbook(file, ImportKind::Goods);
        QVERIFY2(read.read, qPrintable(read.outcome.text));
        // The exported header has to equal the goods import layout exactly, or the columns would
        // be read into the wrong fields.
        QCOMPARE(read.rows[0], kGoodsHeader);
        ImportRows rows = read.rows;
        const ImportSaved saved = saveGoodsImport(*s.t.open(), rows, kMachine);
        QVERIFY2(saved.written, qPrintable(saved.outcome.text));
        QCOMPARE(s.t.rows("SELECT " + columns + ", (SELECT bsmc FROM bdcombo WHERE xulie = splx) FROM bdfoods ORDER BY spbm"), exported);
    }

    // ---- The window ------------------------------------------------------------------------

    void windowReadsAndSaves()
    {
        Scene s;
        const QString path = s.t.folder() + "/期初.xlsx";
        // The B02 row has no price cell, so its price takes the default when it is saved.
        QVERIFY(xlsx::writeXlsx(path, {{QString("商品编码"), QString("仓库名称"), QString("数量"), QString("价格")},
                                       {QString("B02"), QString("二号库"), 4.0},
                                       {QString("A01"), QString("一号库"), 2.0, 0.5}}));
        Fbddr w;
        QCOMPARE(w.windowTitle(), QString("商品档案导入"));
        QVERIFY(w.Option1->isChecked());
        // The tips frame is shown only when the ShowTips parameter is "1", as the end of this test
        // checks.
        QVERIFY(w.Frame1->isHidden()); // tips are off
        QVERIFY(w.findChild<QLabel*>("Label4(2)")->text().startsWith("2、期初库存的导入格式"));
        auto prompt = s.t.prompt();

        // The file dialog; a cancel puts the last chosen name back into the box.
        prompt->fileChoices = {path, std::nullopt};
        w.Command3->click();
        QCOMPARE(w.Text1->toPlainText(), path);
        QCOMPARE(prompt->fileRequests.back().title, QString("请选择需要导入的文件!"));
        QCOMPARE(prompt->fileRequests.back().selectedFilter, 1);
        // Text typed into the box is replaced by the last chosen name when the dialog is
        // cancelled.
        w.Text1->setPlainText("typed");
        w.Command3->click();
        QCOMPARE(w.Text1->toPlainText(), path);

        // Read as opening stock: the grid, every column 800 wide.
        w.Option2->setChecked(true);
        w.Command1->click();
        QCOMPARE(prompt->lastText(), QString("导入完成！！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！！"));
        // Header plus two data rows, four opening-stock columns.
        QCOMPARE(w.MSH1->Rows(), 3);
        QCOMPARE(w.MSH1->Cols(), 4);
        QCOMPARE(w.MSH1->TextMatrix(0, 1), QString("仓库名称"));
        QCOMPARE(w.MSH1->ColWidth(3), 800);

        // A refused read leaves the grid as it was.
        w.Text1->setPlainText(s.t.folder() + "/missing.xlsx");
        w.Command1->click();
        QVERIFY(prompt->lastText().contains("无法打开文件"));
        QCOMPARE(w.MSH1->Rows(), 3);

        // Saved as goods (the option at the click decides): refused, the grid with its defaults.
        w.Option1->setChecked(true);
        w.Command2->click();
        QCOMPARE(prompt->lastText(), QString("计量单位,第1行商品编码为4的计量单位不存在，请先进行计量单位增加！"));
        QCOMPARE(w.MSH1->Cols(), 17);
        QCOMPARE(w.MSH1->TextMatrix(1, 5), QString("100000"));

        // Read again and saved as opening stock: sorted, the working columns, the receipts.
        w.Option2->setChecked(true);
        w.Text1->setPlainText(path);
        // The file is read again as opening stock, so the save below works on a fresh four-column
        // grid.
        w.Command1->click();
        w.Command2->click();
        QCOMPARE(prompt->lastText(), QString("导入完成！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！！"));
        QCOMPARE(w.MSH1->Cols(), 7);
        // After sorting by warehouse, A01 in 一号库 comes first. Row 2 (B02) gets price 0 and its
        // unit 箱 from the goods record.
        QCOMPARE(w.MSH1->TextMatrix(1, 0), QString("A01"));
        QCOMPARE(w.MSH1->TextMatrix(2, 3), QString("0"));
        QCOMPARE(w.MSH1->TextMatrix(2, 6), QString("箱"));
        QCOMPARE(s.t.count("rkzz"), 2);

        // A database failure shows its description and writes nothing.
        s.t.open()->exec("CREATE TRIGGER refuse BEFORE INSERT ON rkzz BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        w.Command2->click();
        QVERIFY(prompt->lastText().contains("disk full"));
        // The database error is shown with the information icon, and no receipt is added.
        QCOMPARE(prompt->messages.back().icon, Prompt::Icon::Information);
        QCOMPARE(s.t.count("rkzz"), 2);

        // Tips with the parameter on.
        loginState().ShowTips = "1";
        Fbddr tips;
        QVERIFY(!tips.Frame1->isHidden());
    }
};

// Creates the application object and runs every test slot of ImportTest.
QTEST_MAIN(ImportTest)
#include "test_import.moc"
