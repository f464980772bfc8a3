// The workbook reader: cell values of .xlsx and .xls files as text, error values and formulas
// without a stored result, the first worksheet only, the format told by content, and refusals of
// files it cannot or must not read (not a workbook, damaged, a DTD, beyond the caps).
#include "common/export.h"
#include "common/grid/grid_widget.h"
#include "common/workbook_reader.h"
#include "fixture.h"
#include "xls_write.h"
#include "xlsx_write.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <sys/resource.h>

// Registered so QFETCH can carry these types through the data tables.
Q_DECLARE_METATYPE(WorkbookCell::Kind)
Q_DECLARE_METATYPE(xlsx::Value)
using Parts = std::vector<std::pair<QString, QByteArray>>;
Q_DECLARE_METATYPE(Parts)

namespace {
using Kind = WorkbookCell::Kind;

// The relationships and spreadsheet namespaces, used to write package parts by hand.
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Writes v little-endian at at..at+3; for example, 0x01020304 gives bytes 04 03 02 01. b must
// already be long enough.
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A compound file of the given size whose every FAT entry points at sector 1, listed as every
// FAT sector over and over: each chain in it runs round one sector for ever.
QByteArray loopingCompoundFile(int size)
{
    // One 512-byte block for the header plus the sectors. For 2 << 20 that is 4096 sectors and a
    // 2,097,664-byte buffer, with sector n at offset (n + 1) × 512.
    const quint32 sectors = quint32(size / 512);
    QByteArray b(int(sectors + 1) * 512, '\0');
    // The compound file's fixed signature, the same one junk.xls uses.
    b.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const quint16 head[] = {0x3E, 3, 0xFFFE, 9, 6};
    // Stores the five header values of head as two little-endian bytes each, from offset 0x18 on.
    for (int i = 0; i < 5; ++i) {
        b[0x18 + 2 * i] = char(head[i] & 0xFF);
        b[0x19 + 2 * i] = char(head[i] >> 8);
    }
    put32(b, 0x2C, sectors);                         // FAT sectors
    put32(b, 0x30, 1);                               // directory
    put32(b, 0x38, 4096);                            // mini stream cutoff
    put32(b, 0x3C, 1);                               // mini FAT
    put32(b, 0x40, 1);
    put32(b, 0x44, 2);                               // DIFAT, looping on itself
    // Rounds (sectors − 109) / 127 up. For 4096 sectors, (4096 − 109 + 126) / 127 = 4113 / 127 =
    // 32.
    put32(b, 0x48, (sectors - 109 + 126) / 127);
    for (int i = 0; i < 128; ++i)
        put32(b, 512 + 4 * i, 1);                    // sector 0: the FAT
    auto entry = [&](int at, const QString& name, int type) {
        for (int i = 0; i < name.size(); ++i)
            b[at + 2 * i] = char(name.at(i).unicode());
        // Byte length including the terminator: "Workbook" gives (8 + 1) × 2 = 18.
        b[at + 64] = char((name.size() + 1) * 2);
        b[at + 66] = char(type);
        put32(b, at + 116, 1);
        put32(b, at + 120, type == 5 ? 1u << 20 : 4000);
    };
    entry(1024, QStringLiteral("Root Entry"), 5);    // sector 1: the directory
    entry(1024 + 128, QStringLiteral("Workbook"), 2);
    // The last four bytes of sector 2 name sector 2 itself. Its other 127 entries stay 0 from the
    // fill.
    put32(b, 1536 + 127 * 4, 2);                     // sector 2: DIFAT, all naming sector 0
    return b;
}

QByteArray workbookXml(const QByteArray& sheets, const QByteArray& extra = {})
{
    // extra goes before <sheets>, for elements such as workbookPr.
    return "<?xml version=\"1.0\"?><workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" + extra + "<sheets>" + sheets
        + "</sheets></workbook>";
}
} // namespace

class WorkbookReaderTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object. Tests reuse fixed file names, so each data row overwrites
    // the file the previous row left.
    QTemporaryDir dir_;
    QString file(const QString& name) const { return dir_.filePath(name); }

private slots:
    void xlsxValues_data()
    {
        // Each value is written as a real cell, and its kind and text are read back.
        QTest::addColumn<xlsx::Value>("value");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << xlsx::Value(QStringLiteral("螺丝 M3")) << Kind::Text << "螺丝 M3";
        QTest::newRow("code with leading zeros") << xlsx::Value(QStringLiteral("00123")) << Kind::Text << "00123";
        QTest::newRow("apostrophe, percent, either case") << xlsx::Value(QStringLiteral("O'Neil 50% Ab")) << Kind::Text << "O'Neil 50% Ab";
        QTest::newRow("line break kept") << xlsx::Value(QStringLiteral("a\nb")) << Kind::Text << "a\nb";
        QTest::newRow("blanks kept") << xlsx::Value(QStringLiteral(" x ")) << Kind::Text << " x ";
        QTest::newRow("whole number") << xlsx::Value(1.0) << Kind::Number << "1";
        QTest::newRow("tenth") << xlsx::Value(0.1) << Kind::Number << "0.1";
        // 0.1 + 0.2 carries binary noise but must read back as "0.3"; 1e20 must be written out in
        // full rather than in exponent form.
        QTest::newRow("sum with binary noise") << xlsx::Value(0.1 + 0.2) << Kind::Number << "0.3";
        QTest::newRow("upper limit") << xlsx::Value(100000.0) << Kind::Number << "100000";
        QTest::newRow("negative") << xlsx::Value(-2.5) << Kind::Number << "-2.5";
        QTest::newRow("large") << xlsx::Value(1e20) << Kind::Number << "100000000000000000000";
        QTest::newRow("boolean") << xlsx::Value(true) << Kind::Boolean << "TRUE";
        QTest::newRow("date") << xlsx::Value(QDate(2009, 3, 28)) << Kind::Date << "2009-03-28";
        QTest::newRow("formula: stored number") << xlsx::Value(xlsx::Formula{"=1+1", 2.0}) << Kind::Number << "2";
        QTest::newRow("formula: stored text") << xlsx::Value(xlsx::Formula{"=\"a\"&\"b\"", QStringLiteral("ab")}) << Kind::Text << "ab";
        QTest::newRow("text that looks like a formula") << xlsx::Value(QStringLiteral("=A1+1")) << Kind::Text << "=A1+1";
    }
    void xlsxValues()
    {
        QFETCH(xlsx::Value, value);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        // Shared strings (a desktop spreadsheet) and inline strings (a streaming writer, like our export).
        for (bool inlineStrings : {false, true}) {
            const QString path = file(QStringLiteral("values.xlsx"));
            // Three rows: the caption in A1, an empty row, then an empty A3 and the value in B3,
            // that is row 2, column 1.
            QVERIFY(xlsx::writeXlsx(path, {{QStringLiteral("名称")}, {}, {std::monostate(), value}}, inlineStrings));
            const WorkbookRead read = readFirstWorksheet(path);
            QVERIFY2(read.ok(), qPrintable(read.failure));
            QCOMPARE(read.sheet.text(0, 0), QStringLiteral("名称"));
            QCOMPARE(read.sheet.cell(2, 1).kind, kind);
            QCOMPARE(read.sheet.text(2, 1), text);
            QCOMPARE(read.sheet.rowCount(), 3);
            QVERIFY(read.sheet.text(1, 0).isEmpty());
            // A cell past the last one given reads back empty rather than failing.
            QVERIFY(read.sheet.text(2, 2).isEmpty());
        }
    }

    // Cells as other writers put them into the sheet part.
    void xlsxCellsByHand_data()
    {
        // Each row is raw sheetData with optional cell styles, plus the cell to check and its
        // expected kind and text.
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<QByteArray>("styles");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        const QByteArray noStyles;
        // t="e" gives an Error whose text is the stored value, even when a formula is present.
        QTest::newRow("error value") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>")
                                     << noStyles << "A1" << Kind::Error << "#DIV/0!";
        QTest::newRow("not-available value") << QByteArray("<row r=\"2\"><c r=\"C2\" t=\"e\"><v>#N/A</v></c></row>")
                                             << noStyles << "C2" << Kind::Error << "#N/A";
        // A formula with no value, an empty <v>, or <v/> reads as Uncalculated with empty text,
        // whatever its type attribute says.
        QTest::newRow("formula stored without a result")
            << QByteArray("<row r=\"1\"><c r=\"B1\"><f>SUM(A1:A3)</f></c></row>") << noStyles << "B1" << Kind::Uncalculated << "";
        // Writers that calculate nothing store a formula with an empty value.
        QTest::newRow("formula with an empty value")
            << QByteArray("<row r=\"1\"><c r=\"B1\"><f>SUM(A1:A3)</f><v></v></c></row>") << noStyles << "B1" << Kind::Uncalculated << "";
        QTest::newRow("formula with an empty value element")
            << QByteArray("<row r=\"1\"><c r=\"B1\" s=\"0\"><f>A1*2</f><v/></c></row>") << noStyles << "B1" << Kind::Uncalculated << "";
        QTest::newRow("text formula with an empty value")
            << QByteArray("<row r=\"1\"><c r=\"B1\" t=\"str\"><f>A1&amp;\"x\"</f><v></v></c></row>") << noStyles << "B1"
            << Kind::Uncalculated << "";
        // Without a formula, an empty value is just an Empty cell.
        QTest::newRow("empty value element alone") << QByteArray("<row r=\"1\"><c r=\"B1\"><v/></c></row>") << noStyles << "B1"
                                                   << Kind::Empty << "";
        // An empty shared-formula element does not stop its stored value from being read.
        QTest::newRow("shared formula as an empty element")
            << QByteArray("<row r=\"1\"><c r=\"B1\"><f t=\"shared\" si=\"0\"/><v>3</v></c></row>") << noStyles << "B1"
            << Kind::Number << "3";
        // An <is> element makes the cell text even without t="inlineStr".
        QTest::newRow("inline string without its type")
            << QByteArray("<row r=\"1\"><c r=\"B1\"><is><t>x</t></is></c></row>") << noStyles << "B1" << Kind::Text << "x";
        QTest::newRow("empty inline string element")
            << QByteArray("<row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is/></c></row>") << noStyles << "B1" << Kind::Empty << "";
        // Cells without an r attribute take the next column and rows the next row, so the second
        // cell of the second row is B2.
        QTest::newRow("cells without references follow each other")
            << QByteArray("<row><c><v>1</v></c><c><v>2</v></c></row><row><c/><c t=\"inlineStr\"><is><t>x</t></is></c></row>")
            << noStyles << "B2" << Kind::Text << "x";
        // Rich runs are joined into one text, the rPh phonetic run is left out, and xml:space
        // keeps the trailing blank.
        QTest::newRow("rich inline text without its phonetic run")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>上</t></r><r><t xml:space=\"preserve\">海 </t></r>"
                          "<rPh sb=\"0\" eb=\"1\"><t>シャン</t></rPh></is></c></row>")
            << noStyles << "A1" << Kind::Text << "上海 ";
        // The _x000D_ escape is turned back into a carriage return.
        QTest::newRow("escaped character") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a_x000D_b</t></is></c></row>")
                                           << noStyles << "A1" << Kind::Text << "a\rb";
        QTest::newRow("ISO date cell") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-02-29T00:00:00</v></c></row>")
                                       << noStyles << "A1" << Kind::Date << "2024-02-29";
        QTest::newRow("boolean false") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c></row>") << noStyles << "A1"
                                       << Kind::Boolean << "FALSE";
        // A style index s picks an xf in cellXfs and so a numFmtId. 164 is a custom date whose
        // quoted 年月日 literals must not hide the date, 165 is a money format whose [Red] colour
        // bracket must not count as a date, and 22 is built in.
        const QByteArray styles = "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
                                  "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00_);[Red](#,##0.00)\"/></numFmts>"
                                  "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                                  "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"22\"/></cellXfs>";
        QTest::newRow("general number") << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"0\"><v>39900</v></c></row>") << styles << "A1"
                                        << Kind::Number << "39900";
        // Serial 39900 is 2009-03-28 under the format's date reading, and .5 adds noon.
        QTest::newRow("custom Chinese date format") << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>39900</v></c></row>") << styles
                                                    << "A1" << Kind::Date << "2009-03-28";
        QTest::newRow("money format with a colour is no date")
            << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"2\"><v>1234.5</v></c></row>") << styles << "A1" << Kind::Number << "1234.5";
        QTest::newRow("built-in date and time") << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>39900.5</v></c></row>") << styles
                                                << "A1" << Kind::Date << "2009-03-28 12:00:00";
    }
    void xlsxCellsByHand()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(QByteArray, styles);
        QFETCH(QString, ref);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        const QString path = file(QStringLiteral("hand.xlsx"));
        QVERIFY(xlsx::writeRawXlsx(path, sheetData, {}, styles));
        const WorkbookRead read = readFirstWorksheet(path);
        QVERIFY2(read.ok(), qPrintable(read.failure));
        // Turns a one-letter reference into zero-based indices: "B1" gives column 1, row 0. The
        // cellReference check confirms it is the inverse.
        const int col = ref.at(0).unicode() - u'A';
        const int row = ref.mid(1).toInt() - 1;
        QCOMPARE(cellReference(row, col), ref);
        QCOMPARE(read.sheet.cell(row, col).kind, kind);
        QCOMPARE(read.sheet.text(row, col), text);
        // isError covers both Error and Uncalculated.
        QCOMPARE(read.sheet.cell(row, col).isError(), kind == Kind::Error || kind == Kind::Uncalculated);
    }

    void xlsxFirstWorksheetInWorkbookOrder()
    {
        // The workbook lists sheet2.xml first: that one is read, whatever the part names say.
        const QString path = file(QStringLiteral("order.xlsx"));
        // Targets are given both relative and absolute, and rId3 is a chartsheet, which is not a
        // worksheet.
        const QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"" + kRel + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                                "<Relationship Id=\"rId3\" Type=\"" + kRel + "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>";
        QVERIFY(xlsx::writeRawXlsx(
            path, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second</t></is></c></row>", {}, {},
            {{"xl/workbook.xml", workbookXml("<sheet name=\"图表\" sheetId=\"3\" r:id=\"rId3\"/><sheet name=\"甲\" sheetId=\"2\" r:id=\"rId2\"/>"
                                             "<sheet name=\"乙\" sheetId=\"1\" r:id=\"rId1\"/>",
                                             "<workbookPr date1904=\"1\"/>")},
             {"xl/_rels/workbook.xml.rels", rels},
             {"xl/worksheets/sheet2.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                                          "<t>first</t></is></c><c r=\"B1\" t=\"d\"><v>2009-03-28</v></c></row></sheetData></worksheet>"}}));
        const WorkbookRead read = readFirstWorksheet(path);
        QVERIFY2(read.ok(), qPrintable(read.failure));
        QCOMPARE(read.sheet.text(0, 0), QStringLiteral("first"));

        // A workbook writer's second sheet is never read.
        QVERIFY(xlsx::writeXlsx(path, {{QStringLiteral("one")}}, false, {{QStringLiteral("two")}, {QStringLiteral("more")}}));
        const WorkbookRead two = readFirstWorksheet(path);
        QCOMPARE(two.sheet.text(0, 0), QStringLiteral("one"));
        QCOMPARE(two.sheet.rowCount(), 1);
    }

    // The program's own export (a streamed, zip64 package) reads back cell for cell.
    void ownExportReadsBack()
    {
        TestDb t;
        GridWidget grid;
        grid.setHeaders({"商品编码", "标准价格", "日期", "商品名称"});
        grid.setDataRows({{"00123", "12.50", "2024-01-05", "O'Neil 50%"}});
        // Column 0 is exported as text so its leading zeros survive, while "12.50" goes out as a
        // number and reads back as 12.5.
        grid.setTextColumn(0);
        const QString path = file(QStringLiteral("export.xlsx"));
        QVERIFY(ExportGridToExcel(path, grid));
        const WorkbookRead read = readFirstWorksheet(path);
        QVERIFY2(read.ok(), qPrintable(read.failure));
        QCOMPARE(read.sheet.text(0, 3), QStringLiteral("商品名称"));
        QCOMPARE(read.sheet.text(1, 0), QStringLiteral("00123"));
        QCOMPARE(read.sheet.cell(1, 1).kind, Kind::Number);
        QCOMPARE(read.sheet.text(1, 1), QStringLiteral("12.5"));
        QCOMPARE(read.sheet.cell(1, 2).kind, Kind::Date);
        QCOMPARE(read.sheet.text(1, 2), QStringLiteral("2024-01-05"));
        QCOMPARE(read.sheet.text(1, 3), QStringLiteral("O'Neil 50%"));
    }

    void xlsValues()
    {
        const QString path = file(QStringLiteral("values.xls"));
        // The expected table below pairs each written value, error code and formula result with
        // the kind and text the reader must give.
        const std::vector<xls::Row> rows = {
            {QStringLiteral("商品名称"), QStringLiteral("商品编码"), QStringLiteral("标准价格")},
            {QStringLiteral("螺丝 O'Neil 50%"), QStringLiteral("00123"), 0.1 + 0.2},
            {QStringLiteral("垫圈"), 123.0, 1e20},
            {true, false, xls::Error{0x2A}},
            {xls::Error{0x07}, xls::Formula{5.5}, xls::Formula{0, true, 0x2A}},
            {QString(), -2.5},
            {xls::Formula{0, false, 0x2A, true}}, // left for the spreadsheet to calculate
        };
        QVERIFY(xls::writeXls(path, rows));
        const WorkbookRead read = readFirstWorksheet(path);
        QVERIFY2(read.ok(), qPrintable(read.failure));
        const struct {
            int row, col;
            Kind kind;
            const char* text;
        } expected[] = {
            {0, 1, Kind::Text, "商品编码"},
            {1, 0, Kind::Text, "螺丝 O'Neil 50%"},
            {1, 1, Kind::Text, "00123"},
            {1, 2, Kind::Number, "0.3"},
            {2, 1, Kind::Number, "123"},
            {2, 2, Kind::Number, "100000000000000000000"},
            {3, 0, Kind::Boolean, "TRUE"},
            {3, 1, Kind::Boolean, "FALSE"},
            {3, 2, Kind::Error, "#N/A"},
            {4, 0, Kind::Error, "#DIV/0!"},
            {4, 1, Kind::Number, "5.5"}, // a formula's stored result
            {4, 2, Kind::Error, "#N/A"},
            {5, 0, Kind::Empty, ""},
            {5, 1, Kind::Number, "-2.5"},
            {6, 0, Kind::Uncalculated, ""},
        };
        for (const auto& e : expected) {
            const QString at = cellReference(e.row, e.col);
            // The cell reference is the failure message, so a mismatch names its cell.
            QVERIFY2(read.sheet.cell(e.row, e.col).kind == e.kind, qPrintable(at));
            QCOMPARE(read.sheet.text(e.row, e.col), QString::fromUtf8(e.text));
        }
        // Row 6 holds only an uncalculated formula, yet it still counts, giving 7 rows.
        QCOMPARE(read.sheet.rowCount(), 7);
    }

    // The package written as the format allows, not only as one writer writes it.
    void xlsxPackageShapes_data()
    {
        // Each part pairs a package path with its bytes; writeRawXlsx lets them replace or add to
        // its defaults.
        QTest::addColumn<Parts>("parts");
        const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        const QByteArray sheetType = "Type=\"" + kRel + "/worksheet\"";
        const QByteArray stringsType = "Type=\"" + kRel + "/sharedStrings\"";
        auto sheet = [](const QByteArray& cell) {
            return "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">" + cell + "</row></sheetData></worksheet>";
        };
        const QByteArray oneSheet = workbookXml("<sheet name=\"甲\" sheetId=\"1\" r:id=\"rId1\"/>");

        // Different namespace prefixes (x:, rel:) must be read by namespace, not by the default
        // prefix.
        QTest::newRow("prefixed elements") << Parts{
            {"xl/workbook.xml", "<x:workbook xmlns:x=\"" + kMain + "\" xmlns:rel=\"" + kRel + "\"><x:sheets>"
                                "<x:sheet name=\"甲\" sheetId=\"1\" rel:id=\"rId1\"/></x:sheets></x:workbook>"},
            {"xl/worksheets/sheet1.xml", "<x:worksheet xmlns:x=\"" + kMain + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" "
                                         "t=\"inlineStr\"><x:is><x:t>甲乙</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>"}};
        // An absolute target with %20 must resolve to "sheet 1.xml", and shared strings at a
        // non-default path must still be found. Index 1 joins two rich runs into 甲乙.
        QTest::newRow("absolute and escaped part names") << Parts{
            {"xl/_rels/workbook.xml.rels", rels + "<Relationship Id=\"rId1\" " + sheetType + " Target=\"/xl/worksheets/sheet%201.xml\"/>"
                                           "<Relationship Id=\"rId2\" " + stringsType + " Target=\"/xl/strings.xml\"/></Relationships>"},
            {"xl/worksheets/sheet 1.xml", sheet("<c r=\"A1\" t=\"s\"><v>1</v></c>")},
            {"xl/strings.xml", "<sst xmlns=\"" + kMain + "\"><si><t/></si><si><r><t>甲</t></r><r><t>乙</t></r></si></sst>"}};
        // The workbook is found through _rels/.rels at book/./main.xml. Its targets resolve
        // against book/: ../sheets/one.xml becomes sheets/one.xml, and strings.xml becomes
        // book/strings.xml.
        QTest::newRow("workbook in another folder, relative targets") << Parts{
            {"_rels/.rels", rels + "<Relationship Id=\"r\" Type=\"" + kRel + "/officeDocument\" Target=\"book/./main.xml\"/></Relationships>"},
            {"book/main.xml", oneSheet},
            {"book/_rels/main.xml.rels", rels + "<Relationship Id=\"rId1\" " + sheetType + " Target=\"../sheets/one.xml\"/>"
                                         "<Relationship Id=\"rId2\" " + stringsType + " Target=\"strings.xml\"/></Relationships>"},
            {"sheets/one.xml", sheet("<c r=\"A1\" t=\"s\"><v>0</v></c>")},
            {"book/strings.xml", "<sst xmlns=\"" + kMain + "\"><si><t xml:space=\"preserve\">甲乙</t></si></sst>"}};
    }
    void xlsxPackageShapes()
    {
        QFETCH(Parts, parts);
        const QString path = file(QStringLiteral("shapes.xlsx"));
        QVERIFY(xlsx::writeRawXlsx(path, {}, {}, {}, parts));
        const WorkbookRead read = readFirstWorksheet(path);
        QVERIFY2(read.ok(), qPrintable(read.failure));
        QCOMPARE(read.sheet.text(0, 0), QStringLiteral("甲乙"));
    }

    // Files made to take memory or time: each is refused with one message, in a process of its
    // own that stays under 500 MB and 5 s.
    void craftedFilesRefusedWithinBounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure");
        // Each row names the file to craft and a fragment of the failure text it must produce.
        QTest::newRow(".xls whose sector chains all loop on one sector") << "fat.xls" << "已损坏";
        QTest::newRow(".xlsx nesting 20 million elements") << "nested.xlsx" << "已损坏";
        QTest::newRow(".xlsx with a million empty shared strings") << "strings.xlsx" << "共享文字超过1000000条";
        QTest::newRow(".xlsx of 10,001 files") << "entries.xlsx" << "部件超过10000个";
        QTest::newRow(".xlsx cell of 200,000 attributes") << "attributes.xlsx" << "已损坏";
        QTest::newRow(".xlsx of 100,001 relationships") << "relationships.xlsx" << "已损坏";
    }
    void craftedFilesRefusedWithinBounds()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        const QString path = file(name);
        if (name == QLatin1String("fat.xls")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 2 << 20 bytes gives 4096 sectors, all looping on sector 1.
            f.write(loopingCompoundFile(2 << 20));
        } else if (name == QLatin1String("nested.xlsx")) {
            QVERIFY(xlsx::writeRawXlsx(path, {}, {}, {},
                                       {{"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">"
                                                                         + QByteArray("<a>").repeated(20'000'000)}}));
        } else if (name == QLatin1String("strings.xlsx")) {
            // 1,000,001 empty entries are one past the string cap, and only A1 refers to any of
            // them.
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                       QByteArray("<si/>").repeated(1'000'001)));
        } else if (name == QLatin1String("entries.xlsx")) {
            Parts many;
            // 10,001 empty parts on top of the package's own parts.
            for (int i = 0; i < 10'001; ++i)
                many.push_back({QStringLiteral("x/%1").arg(i), QByteArray()});
            QVERIFY(xlsx::writeRawXlsx(path, {}, {}, {}, many));
        } else if (name == QLatin1String("attributes.xlsx")) {
            QByteArray cell = "<c r=\"A1\"";
            for (int i = 0; i < 200'000; ++i)
                cell += " a" + QByteArray::number(i) + "=\"\"";
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\">" + cell + "><v>1</v></c></row>"));
        } else if (name == QLatin1String("relationships.xlsx")) {
            QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
            // i runs from 0 to 100,000 inclusive, giving 100,001 relationships.
            for (int i = 0; i <= 100'000; ++i)
                rels += "<Relationship Id=\"r" + QByteArray::number(i) + "\" Type=\"t\" Target=\"x\"/>";
            QVERIFY(xlsx::writeRawXlsx(path, {}, {}, {}, {{"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}}));
        }
        // Runs this same binary in child mode (see main), so the peak memory measured belongs to
        // that read alone. The child prints peak KB, wall ms, CPU ms, then "read" or the failure
        // text.
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-workbook"), path});
        QVERIFY(reader.waitForFinished(60000));
        const QString out = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
        const QStringList parts = out.split(QLatin1Char(' '));
        // The failure text can contain spaces, so everything from the fourth field on is joined
        // back together.
        QVERIFY2(parts.size() >= 4, qPrintable(out));
        const long peakKb = parts.at(0).toLong();
        const long ms = parts.at(1).toLong();
        qInfo("%s: %ld MB at the peak, %ld ms", qPrintable(name), peakKb / 1024, ms);
        QVERIFY2(parts.mid(3).join(QLatin1Char(' ')).contains(failure), qPrintable(out));
        // 500 MB is 512,000 KB. ms is wall time, field 1.
        QVERIFY2(peakKb < 500 * 1024, qPrintable(out));
        QVERIFY2(ms < 5000, qPrintable(out));
    }

    // The cap counts every cell a file gives, the same cell given again included; the shared
    // strings have a cap of their own.
    void cellAndStringCaps()
    {
        WorkbookLimits limits;
        limits.maxCells = 1000;
        const QString path = file(QStringLiteral("cells.xlsx"));
        // 1000 copies of A1 are within the cap. A 1001st copy of that same cell goes over, because
        // the cap counts cells as given.
        for (int given : {1000, 1001}) {
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\">" + QByteArray("<c r=\"A1\"><v>1</v></c>").repeated(given) + "</row>"));
            const WorkbookRead read = readFirstWorksheet(path, limits);
            QCOMPARE(read.ok(), given <= 1000);
            if (!read.ok())
                QVERIFY2(read.failure.contains("单元格超过1000个"), qPrintable(read.failure));
        }
        const QString xlsPath = file(QStringLiteral("cells.xls"));
        // 501 rows × 2 cells = 1002, which is over 1000.
        QVERIFY(xls::writeXls(xlsPath, std::vector<xls::Row>(501, xls::Row{1.0, 2.0})));
        const WorkbookRead xlsRead = readFirstWorksheet(xlsPath, limits);
        QVERIFY2(xlsRead.failure.contains("单元格超过1000个"), qPrintable(xlsRead.failure));

        // The shared string table is checked by what it declares, before anything is made of it.
        limits.maxSharedStrings = 2;
        // Three distinct strings against a cap of 2. The .xlsx case declares three <si> entries
        // even though only one is used.
        QVERIFY(xls::writeXls(xlsPath, {{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}}));
        const WorkbookRead strings = readFirstWorksheet(xlsPath, limits);
        QVERIFY2(strings.failure.contains("共享文字超过2条"), qPrintable(strings.failure));
        QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>甲</t></si><si/><si/>"));
        const WorkbookRead xlsxStrings = readFirstWorksheet(path, limits);
        QVERIFY2(xlsxStrings.failure.contains("共享文字超过2条"), qPrintable(xlsxStrings.failure));
    }

    // A file that cannot or must not be read gives one failure and no cells.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure"); // a part of the failure's text
        QTest::addColumn<int>("maxPartBytes");
        QTest::addColumn<int>("maxTotalBytes");
        QTest::addColumn<int>("maxRows");
        // The defaults: 64 MiB per part, 160 MiB in total and 65,536 rows.
        const int part = 64 << 20, total = 160 << 20, rows = 65536;
        QTest::newRow("missing file") << "missing.xlsx" << "无法打开文件" << part << total << rows;
        QTest::newRow("text file named .xlsx") << "text.xlsx" << "不是Excel工作簿" << part << total << rows;
        QTest::newRow("empty file") << "empty.xls" << "不是Excel工作簿" << part << total << rows;
        QTest::newRow("zip without a workbook") << "plain.zip" << "已损坏" << part << total << rows;
        QTest::newRow("workbook cut short") << "cut.xlsx" << "已损坏" << part << total << rows;
        QTest::newRow("sheet declaring entities") << "dtd.xlsx" << "已损坏" << part << total << rows;
        QTest::newRow("shared string index out of range") << "badindex.xlsx" << "已损坏" << part << total << rows;
        QTest::newRow("compound file with nonsense") << "junk.xls" << "已损坏" << part << total << rows;
        QTest::newRow("password-protected workbook") << "locked.xlsx" << "设有密码保护" << part << total << rows;
        // The same 200-row file is refused by a 4096-byte part cap or by a 6000-byte total cap.
        QTest::newRow("sheet part beyond the part cap") << "big.xlsx" << "过大" << 4096 << total << rows;
        QTest::newRow("parts beyond the total cap") << "big.xlsx" << "过大" << part << 6000 << rows;
        QTest::newRow("value beyond the last row") << "rows.xlsx" << "超过10行" << part << total << 10;
        QTest::newRow(".xls value beyond the last row") << "rows.xls" << "超过10行" << part << total << 10;
        QTest::newRow(".xls sheet spanning too many cells") << "span.xls" << "范围过大" << part << total << rows;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        QFETCH(int, maxPartBytes);
        QFETCH(int, maxTotalBytes);
        QFETCH(int, maxRows);
        const QString path = file(name);
        auto writeBytes = [&](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        if (name == QLatin1String("text.xlsx")) {
            writeBytes("商品名称,商品编码\n螺丝,001\n");
        } else if (name == QLatin1String("empty.xls")) {
            writeBytes({});
        } else if (name == QLatin1String("plain.zip")) {
            QVERIFY(xlsx::writeZip(path, {{"readme.txt", "hello"}}));
        } else if (name == QLatin1String("cut.xlsx")) {
            QVERIFY(xlsx::writeXlsx(path, {{QStringLiteral("a"), 1.0}}));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray whole = f.readAll();
            f.close();
            // Keeps only the first half of a valid package, so its end is missing.
            writeBytes(whole.left(whole.size() / 2));
        } else if (name == QLatin1String("dtd.xlsx")) {
            QVERIFY(xlsx::writeRawXlsx(path, {}, {}, {},
                                       {{"xl/worksheets/sheet1.xml",
                                         "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                         "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t>"
                                         "</is></c></row></sheetData></worksheet>"}}));
        } else if (name == QLatin1String("badindex.xlsx")) {
            // Index 7 points past a table that has one string.
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>", "<si><t>only</t></si>"));
        } else if (name == QLatin1String("junk.xls")) {
            // A valid signature followed by 2000 bytes of 0x7F.
            writeBytes(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(2000, '\x7F'));
        } else if (name == QLatin1String("locked.xlsx")) {
            // The stream is named EncryptedPackage, which must be reported as password protection
            // despite the .xlsx name.
            QVERIFY(xls::writeXls(path, {{QStringLiteral("x")}}, QStringLiteral("Sheet1"), QStringLiteral("EncryptedPackage")));
        } else if (name == QLatin1String("big.xlsx")) {
            QByteArray cells;
            for (int r = 1; r <= 200; ++r)
                cells += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" + QByteArray::number(r) + "</v></c></row>";
            QVERIFY(xlsx::writeRawXlsx(path, cells));
        } else if (name == QLatin1String("rows.xlsx")) {
            // An empty but formatted cell further down is no value and passes.
            QVERIFY(xlsx::writeRawXlsx(path, "<row r=\"10\"><c r=\"A10\"><v>1</v></c></row><row r=\"500\"><c r=\"A500\" s=\"0\"/></row>"
                                             "<row r=\"11\"><c r=\"A11\"><v>2</v></c></row>"));
        } else if (name == QLatin1String("rows.xls")) {
            std::vector<xls::Row> rows(11);
            // rows[9] and rows[10] hold values in rows 10 and 11, mirroring the .xlsx case.
            rows[9] = {1.0};
            rows[10] = {2.0};
            QVERIFY(xls::writeXls(path, rows));
        } else if (name == QLatin1String("span.xls")) {
            std::vector<xls::Row> rows(65536);
            // A single value in the last row and column makes the sheet's range 65,536 × 256
            // cells.
            rows[65535] = xls::Row(256);
            rows[65535][255] = 1.0;
            QVERIFY(xls::writeXls(path, rows));
        }
        WorkbookLimits limits;
        limits.maxPartBytes = maxPartBytes;
        limits.maxTotalBytes = maxTotalBytes;
        limits.maxRows = maxRows;
        const WorkbookRead read = readFirstWorksheet(path, limits);
        QVERIFY2(read.failure.contains(failure), qPrintable(read.failure));
        // Every refusal leaves the sheet empty.
        QCOMPARE(read.sheet.rowCount(), 0);

        if (name == QLatin1String("rows.xlsx") || name == QLatin1String("rows.xls")) {
            // Raising the cap by one lets the same file through, and row 11 then holds 2.
            limits.maxRows = 11; // the same file within the cap
            const WorkbookRead within = readFirstWorksheet(path, limits);
            QVERIFY2(within.ok(), qPrintable(within.failure));
            QCOMPARE(within.sheet.text(10, 0), QStringLiteral("2"));
        }
    }
};

// "--read-workbook PATH" reads one file in a process of its own and prints what that took: the
// crafted cases' peak memory is the process's own.
int main(int argc, char** argv)
{
    // Child mode as started by craftedFilesRefusedWithinBounds: read one file with default limits
    // and print the cost.
    if (argc == 3 && qstrcmp(argv[1], "--read-workbook") == 0) {
        QCoreApplication app(argc, argv);
        QElapsedTimer timer;
        timer.start();
        const WorkbookRead read = readFirstWorksheet(QString::fromLocal8Bit(argv[2]));
        const qint64 ms = timer.elapsed();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // The peak of this program alone: ru_maxrss keeps the peak of the process it was started from.
        long peakKb = usage.ru_maxrss;
        // VmHWM is the process's own peak from Linux procfs. When that file cannot be read,
        // ru_maxrss stays as the value.
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        // CPU time adds user and system time, from seconds and microseconds.
        const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
        // The fields are peak KB, wall ms, CPU ms, then "read" or the failure text, in the order
        // the parent splits them.
        std::printf("%ld %lld %ld %s\n", peakKb, ms, cpuMs, read.ok() ? "read" : qPrintable(read.failure));
        return 0;
    }
    // Otherwise the file runs as an ordinary Qt test. QApplication is needed because the tests
    // create widgets.
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    WorkbookReaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_workbook_reader.moc"
