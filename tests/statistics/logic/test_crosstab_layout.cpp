// The cross-tab layout on small detail results: header rows, pairs, subtotals per level by
// their place, the grand total, the total pair, "空", 是/否, the arithmetic of number texts and
// the widths when prices are not required.
#include "common/numbers.h"
#include "statistics/cell_numbers.h"
#include "statistics/crosstab_layout.h"

#include <QtTest>

namespace {

// A detail row written "vertical|…|pair|quantity|amount".
DetailRow detail(const QString& text, int n)
{
    // Example with n = 2: "A1|B1|0|5|50" gives verticals {A1,B1}, pair 0, quantity 5 and amount
    // 50. The pair is the index into the horizontal values, so pair 0 lands under the first
    // horizontal value. Quantity and amount go through numericValue then valueOfNumberText, the
    // form the layout adds up.
    const QStringList cells = text.split(QLatin1Char('|'));
    DetailRow row;
    row.verticals = cells.mid(0, n);
    row.pair = cells[n].toInt();
    row.quantity = valueOfNumberText(numericValue(cells[n + 1]));
    row.amount = valueOfNumberText(numericValue(cells[n + 2]));
    return row;
}

// Joining each row with '|' lets a whole grid compare as a list of strings, matching the expected
// column.
QStringList rowsOf(const CrossTabGrid& grid)
{
    QStringList out;
    for (const QStringList& row : grid.cells)
        out << row.join(QLatin1Char('|'));
    return out;
}

// Comma-joins widths or alignments into one string so a row can state them as "-1,-1,…".
QString joinedInts(const std::vector<int>& values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out.join(QLatin1Char(','));
}

} // namespace

class CrossTabLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Columns: the vertical captions (one fixed column each), the horizontal values, the detail
    // rows, whether prices are required, the expected grid rows, and the per-column widths and
    // alignments.
    void layout_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("horizontal");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<bool>("prices");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("widths");     // per column, -1 for none set
        QTest::addColumn<QString>("alignments"); // per column

        // Trace: A1|B1 has 5/50 at pair 0 and 3/30 at pair 1, totalling 8/80. The A1 subtotal is
        // 7/58 (5+2, 50+8) and the grand total is 14/100. The first header row leaves the vertical
        // columns blank and writes each horizontal value twice, then 合计 twice. The grand total row
        // starts with " 合计", blank included, and fills later vertical columns with 小计.
        QTest::newRow("two levels: the worked example")
            << QStringList{"商品类型", "商品名称"} << QStringList{"1", "2"}
            << QStringList{"A1|B1|0|5|50", "A1|B1|1|3|30", "A1|B2|0|2|8", "A2|B3|1|4|12"} << true
            << QStringList{"||1|1|2|2|合计|合计",
                           "商品类型|商品名称|数量|金额|数量|金额|数量|金额",
                           "A1|B1|5|50|3|30|8|80",
                           "A1|B2|2|8|0|0|2|8",
                           "A1|小计|7|58|3|30|10|88",
                           "A2|B3|0|0|4|12|4|12",
                           "A2|小计|0|0|4|12|4|12",
                           " 合计|小计|7|58|7|42|14|100"}
            << "-1,-1,-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0,0,0";
        // With one vertical level there are no subtotal rows, only details and the grand total.
        QTest::newRow("one level: no subtotal row")
            << QStringList{"商品名称"} << QStringList{"1", "2"} << QStringList{"a|0|1|2", "b|1|3|4"} << true
            << QStringList{"|1|1|2|2|合计|合计", "商品名称|数量|金额|数量|金额|数量|金额", "a|1|2|0|0|1|2",
                           "b|0|0|3|4|3|4", " 合计|1|2|3|4|4|6"}
            << "-1,-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0,0";
        // With three levels there is a subtotal after each change at level two and at level one. A
        // level-one subtotal fills every column to its right with 小计: t1 gives 1+2+4 = 7.
        QTest::newRow("three levels")
            << QStringList{"T", "N", "W"} << QStringList{"x"}
            << QStringList{"t1|n1|w1|0|1|1", "t1|n1|w2|0|2|2", "t1|n2|w1|0|4|4", "t2|n3|w1|0|8|8"} << true
            << QStringList{"|||x|x|合计|合计",     "T|N|W|数量|金额|数量|金额", "t1|n1|w1|1|1|1|1",
                           "t1|n1|w2|2|2|2|2",     "t1|n1|小计|3|3|3|3",      "t1|n2|w1|4|4|4|4",
                           "t1|n2|小计|4|4|4|4",   "t1|小计|小计|7|7|7|7",    "t2|n3|w1|8|8|8|8",
                           "t2|n3|小计|8|8|8|8",   "t2|小计|小计|8|8|8|8",    " 合计|小计|小计|15|15|15|15"}
            << "-1,-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0,0";
        // An empty value reads 空, both as a horizontal header and as a vertical cell.
        QTest::newRow("empty values read 空")
            << QStringList{"客商名称"} << QStringList{"", "x"} << QStringList{"|0|1|1", "a|1|2|2"} << true
            << QStringList{"|空|空|x|x|合计|合计", "客商名称|数量|金额|数量|金额|数量|金额", "空|1|1|0|0|1|1",
                           "a|0|0|2|2|2|2", " 合计|1|1|2|2|3|3"}
            << "-1,-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0,0";
        // A goods item named 小计 is a value like any other: its rows are summed where they stand.
        QTest::newRow("a value that reads 小计")
            << QStringList{"商品类型", "商品名称"} << QStringList{"1"}
            << QStringList{"小计|b1|0|1|1", "小计|b2|0|2|2", "z|小计|0|4|4", "z|b4|0|8|8"} << true
            << QStringList{"||1|1|合计|合计",  "商品类型|商品名称|数量|金额|数量|金额", "小计|b1|1|1|1|1",
                           "小计|b2|2|2|2|2",  "小计|小计|3|3|3|3", "z|小计|4|4|4|4", "z|b4|8|8|8|8",
                           "z|小计|12|12|12|12", " 合计|小计|15|15|15|15"}
            << "-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0";
        // Empty quantity or amount cells count as 0, so b sums to 2 and 0.
        QTest::newRow("empty sums count 0")
            << QStringList{"商品名称"} << QStringList{"1"} << QStringList{"a|0||", "b|0|2|"} << true
            << QStringList{"|1|1|合计|合计", "商品名称|数量|金额|数量|金额", "a|0|0|0|0", "b|2|0|2|0", " 合计|2|0|2|0"}
            << "-1,-1,-1,-1,-1" << "0,0,0,0,0";
        // Sums are shown to 15 significant digits. For example, 0.333333333333333 + 3.3 reads
        // 3.63333333333333, and 0.1 + 0.2 reads 0.3 with no binary residue.
        QTest::newRow("number texts of 15 digits")
            << QStringList{"商品名称"} << QStringList{"1", "2"}
            << QStringList{"a|0|0.1|0.333333333333333", "b|0|0.2|3.3", "b|1|1e-7|1234567.891"} << true
            << QStringList{"|1|1|2|2|合计|合计",
                           "商品名称|数量|金额|数量|金额|数量|金额",
                           "a|0.1|0.333333333333333|0|0|0.1|0.333333333333333",
                           "b|0.2|3.3|0.0000001|1234567.891|0.2000001|1234571.191",
                           " 合计|0.3|3.63333333333333|0.0000001|1234567.891|0.3000001|1234571.52433333"}
            << "-1,-1,-1,-1,-1,-1,-1" << "0,0,0,0,0,0,0";
        // Without prices, the amounts stay in the cells, but every amount column gets width 0 and
        // the other columns 1000.
        QTest::newRow("prices not required: amounts hidden")
            << QStringList{"商品类型", "商品名称"} << QStringList{"1"} << QStringList{"A|a|0|1|5"} << false
            << QStringList{"||1|1|合计|合计", "商品类型|商品名称|数量|金额|数量|金额", "A|a|1|5|1|5", "A|小计|1|5|1|5",
                           " 合计|小计|1|5|1|5"}
            << "1000,1000,1000,0,1000,0" << "0,0,0,0,0,0";
        // Vertical True and False read 是 and 否, while the horizontal "True" stays as it is. Only
        // the 停用 column expects alignment 4; every other column expects 0.
        QTest::newRow("Yes and No values")
            << QStringList{"停用", "商品名称"} << QStringList{"True"} << QStringList{"True|a|0|1|1", "False|b|0|2|2"}
            << true
            << QStringList{"||True|True|合计|合计", "停用|商品名称|数量|金额|数量|金额", "是|a|1|1|1|1",
                           "是|小计|1|1|1|1", "否|b|2|2|2|2", "否|小计|2|2|2|2", " 合计|小计|3|3|3|3"}
            << "-1,-1,-1,-1,-1,-1" << "4,0,0,0,0,0";
    }
    void layout()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, horizontal);
        QFETCH(QStringList, details);
        QFETCH(bool, prices);
        QFETCH(QStringList, expected);
        QFETCH(QString, widths);
        QFETCH(QString, alignments);
        CrossTabData data;
        data.horizontal = horizontal;
        for (const QString& d : details)
            data.rows.push_back(detail(d, int(captions.size())));
        const CrossTabGrid grid = layOutCrossTab(data, captions, prices);
        QCOMPARE(rowsOf(grid), expected);
        QCOMPARE(joinedInts(grid.widths), widths);
        QCOMPARE(joinedInts(grid.alignments), alignments);
        // There are always two header rows fixed, and one fixed column per vertical caption.
        QCOMPARE(grid.fixedRows, 2);
        QCOMPARE(grid.fixedCols, int(captions.size()));
    }

    // Row kinds follow position, not text: -1 for the two header rows, 0 for details, 2 for
    // subtotals and 1 for the grand total. The detail rows containing 小计 are therefore still 0.
    void rowsKnownByPlace()
    {
        CrossTabData data;
        data.horizontal = {"1"};
        for (const QString& d : QStringList{"小计|x|0|1|1", "y|小计|0|2|2"})
            data.rows.push_back(detail(d, 2));
        const CrossTabGrid grid = layOutCrossTab(data, {"A", "B"}, true);
        QCOMPARE(grid.rowKinds, (std::vector<int>{-1, -1, 0, 2, 0, 2, 1}));
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("cell");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("sum");
        QTest::newRow("binary residue") << 0.1 << 0.2 << "0.3";
        QTest::newRow("whole numbers") << 3.0 << 4.0 << "7";
        QTest::newRow("to zero") << 2.5 << -2.5 << "0";
        QTest::newRow("15 significant digits") << 1.0 / 3 << 0.0 << "0.333333333333333";
        // 123456789012.345 + 0.001 must read 123456789012.346, which fills all 15 significant
        // digits.
        QTest::newRow("large") << 123456789012.345 << 0.001 << "123456789012.346";
    }
    void numberTexts()
    {
        QFETCH(double, cell);
        QFETCH(double, value);
        QFETCH(QString, sum);
        // Both operands go through valueOfNumberText before addToCell, as the detail helper does.
        // plainNumber must then give the text shown in the grid.
        const double added = addToCell(valueOfNumberText(cell), valueOfNumberText(value));
        QCOMPARE(plainNumber(added), sum);
        // The value is what the text reads back as.
        QCOMPARE(added, numericValue(sum));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CrossTabLayoutTest)
#include "test_crosstab_layout.moc"
