// The column chooser: its width rules, how the lists fill and how a move selects, and what
// 确 定 and 取 消 do to a real grid.
#include "common/grid/grid_widget.h"
#include "common/windows/column_chooser.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Lets std::vector<int> be a QtTest data column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {
QStringList items(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

std::vector<int> widthsOf(const GridWidget& grid)
{
    std::vector<int> out;
    for (int c = 0; c < grid.Cols(); ++c)
        out.push_back(grid.ColWidth(c));
    return out;
}

// A window with one grid of the given captions and widths, and its chooser.
struct Window {
    // host is declared first, so it exists before the grid and chooser initialisers pass it as
    // parent. As its children, both are deleted with it.
    QWidget host;
    GridWidget* grid = new GridWidget(&host);
    ColumnChooser* chooser = new ColumnChooser(&host);

    Window(const QStringList& headers, const std::vector<int>& widths)
    {
        host.resize(900, 600);
        // The chooser reports this name back through ChooserGridName.
        grid->setObjectName("MSH1");
        grid->setGeometry(0, 100, 900, 500);
        grid->setHeaders(headers);
        // One data row of "x" in every column.
        grid->setDataRows({QStringList(headers.size(), "x")});
        for (size_t c = 0; c < widths.size(); ++c)
            grid->setColWidth(int(c), widths[c]);
    }
};
} // namespace

class ColumnChooserTest : public QObject {
    Q_OBJECT
private slots:
    // Registers GridWidget* so QSignalSpy can store the argument of applied and
    // value<GridWidget*>() can read it back.
    void initTestCase() { qRegisterMetaType<GridWidget*>(); }

    void widthRules_data()
    {
        QTest::addColumn<std::vector<int>>("widths");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<std::vector<int>>("expected");
        const QStringList abc{"甲", "乙", "丙"};
        // Widths of 0 or below 10 on a shown column become 800, so {1, 9, 10} gives {800, 800,
        // 10}. -1 and widths of 10 or more are kept. A caption in the hidden list sets 0.
        QTest::newRow("nothing hidden, widths kept") << std::vector<int>{-1, 1200, 10} << abc << QStringList()
                                                     << std::vector<int>{-1, 1200, 10};
        QTest::newRow("hidden column brought back at 800") << std::vector<int>{0, 1200, -1} << abc << QStringList()
                                                           << std::vector<int>{800, 1200, -1};
        QTest::newRow("narrow columns 1 and 9 widened, 10 kept")
            << std::vector<int>{1, 9, 10} << abc << QStringList() << std::vector<int>{800, 800, 10};
        QTest::newRow("caption in the hidden list goes to 0")
            << std::vector<int>{1500, -1, 0} << abc << QStringList{"乙", "丙"} << std::vector<int>{1500, 0, 0};
        // Captions match exactly, blanks and letter case included, and each column carrying a
        // hidden caption goes to 0.
        QTest::newRow("one caption hides every column of that caption")
            << std::vector<int>{1000, 1100, 1200} << QStringList{"备注", "名称", "备注"} << QStringList{"备注"}
            << std::vector<int>{0, 1100, 0};
        QTest::newRow("captions match exactly, blanks included")
            << std::vector<int>{1000, 1100} << QStringList{"备  注", "备注"} << QStringList{"备注"}
            << std::vector<int>{1000, 0};
        QTest::newRow("letter case counts") << std::vector<int>{1000, 1100} << QStringList{"Code", "code"}
                                            << QStringList{"code"} << std::vector<int>{1000, 0};
    }
    void widthRules()
    {
        QFETCH(std::vector<int>, widths);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, hidden);
        QFETCH(std::vector<int>, expected);
        // The pure rule is checked first, then the same rows run through the panel on a real grid.
        QCOMPARE(chosenColumnWidths(widths, headers, hidden), expected);
        // The same through the panel on a real grid.
        Window w(headers, widths);
        w.chooser->open(*w.grid);
        // List1 is left empty and List2 gets only the hidden captions. apply still produces the
        // expected widths, so its result here comes from the List2 captions alone.
        w.chooser->List1->clear();
        w.chooser->List2->clear();
        w.chooser->List2->addItems(hidden);
        w.chooser->apply();
        QCOMPARE(widthsOf(*w.grid), expected);
    }

    void openListsColumnsByWidth()
    {
        // Width 0 puts a column in the hidden list. -1, a narrow 5 and an empty caption all land
        // in the shown list.
        Window w({"序号", "名称", "编码", "", "停用"}, {-1, 5, 0, 1200, 0});
        QVERIFY(!w.chooser->isVisibleTo(&w.host));
        QCOMPARE(w.chooser->objectName(), QStringLiteral("Pic1"));
        QCOMPARE(w.chooser->Label5[0]->text(), QStringLiteral("显示"));
        QCOMPARE(w.chooser->Label5[1]->text(), QStringLiteral("不显示"));
        w.chooser->open(*w.grid);
        QVERIFY(w.chooser->isVisibleTo(&w.host));
        QCOMPARE(items(*w.chooser->List1), QStringList({"序号", "名称", ""}));
        QCOMPARE(items(*w.chooser->List2), QStringList({"编码", "停用"}));
        QCOMPARE(w.chooser->ChooserGridName(), QStringLiteral("MSH1"));
        // Opening again rebuilds the lists from the grid as it now stands.
        w.chooser->List1->setCurrentRow(0);
        // This move is never applied. After column 2 is widened, reopening discards it: 序号 is back
        // in List1, and 编码 moves there too because it is no longer 0 wide.
        w.chooser->Command12->click();
        w.grid->setColWidth(2, 900);
        w.chooser->open(*w.grid);
        QCOMPARE(items(*w.chooser->List1), QStringList({"序号", "名称", "编码", ""}));
        QCOMPARE(items(*w.chooser->List2), QStringList({"停用"}));
    }

    // Which item a move selects afterwards, and the moves that do nothing.
    void moveSelection_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("hiddenAfter");
        QTest::addColumn<int>("selectedAfter");
        // After a move the selection stays at the same index. The next item takes it, the last
        // item falls back to the one before, and an emptied list has no selection.
        QTest::newRow("middle item: the next one takes its place")
            << QStringList{"a", "b", "c"} << 1 << QStringList{"a", "c"} << QStringList{"z", "b"} << 1;
        QTest::newRow("last item: the one before it")
            << QStringList{"a", "b", "c"} << 2 << QStringList{"a", "b"} << QStringList{"z", "c"} << 1;
        QTest::newRow("only item: empty list, no selection")
            << QStringList{"a"} << 0 << QStringList() << QStringList{"z", "a"} << -1;
        QTest::newRow("nothing selected: nothing moves")
            << QStringList{"a", "b"} << -1 << QStringList{"a", "b"} << QStringList{"z"} << -1;
        // An empty caption stays put and keeps its selection.
        QTest::newRow("empty caption cannot move")
            << QStringList{"a", ""} << 1 << QStringList{"a", ""} << QStringList{"z"} << 1;
        QTest::newRow("empty list: nothing moves") << QStringList() << -1 << QStringList() << QStringList{"z"} << -1;
    }
    void moveSelection()
    {
        QFETCH(QStringList, shown);
        QFETCH(int, selected);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, hiddenAfter);
        QFETCH(int, selectedAfter);
        QWidget host;
        ColumnChooser chooser(&host);
        chooser.List1->addItems(shown);
        // List2 starts with "z", so a moved item is appended after it.
        chooser.List2->addItem("z");
        // A row of -1 clears the selection, so the click has nothing to move.
        chooser.List1->setCurrentRow(selected);
        chooser.Command12->click();
        QCOMPARE(items(*chooser.List1), shownAfter);
        QCOMPARE(items(*chooser.List2), hiddenAfter);
        QCOMPARE(chooser.List1->currentRow(), selectedAfter);
        if (selectedAfter >= 0)
            QVERIFY(chooser.List1->currentItem()->isSelected());

        // "<" is the same move the other way.
        chooser.List2->setCurrentRow(0);
        // Moves "z" from row 0 of List2 to the end of List1. List2 always held "z" first, so it
        // ends one item shorter than hiddenAfter.
        chooser.Command13->click();
        QCOMPARE(items(*chooser.List1), shownAfter + QStringList{"z"});
        QCOMPARE(chooser.List2->count(), hiddenAfter.size() - 1);
    }

    // Command11 cancels and Command10 applies. Only applying changes widths and emits applied.
    void applyAndCancelOnTheGrid()
    {
        Window w({"序号", "名称", "编码", "停用"}, {-1, 2000, 0, 5});
        QSignalSpy applied(w.chooser, &ColumnChooser::applied);

        // 取 消 after moves leaves every width as it was.
        w.chooser->open(*w.grid);
        w.chooser->List1->setCurrentRow(0);
        w.chooser->Command12->click();
        w.chooser->List2->setCurrentRow(0);
        w.chooser->Command13->click();
        w.chooser->Command11->click();
        QVERIFY(!w.chooser->isVisibleTo(&w.host));
        QCOMPARE(widthsOf(*w.grid), std::vector<int>({-1, 2000, 0, 5}));
        QCOMPARE(applied.count(), 0);

        // Hide the key column and 名称, bring 编码 back; 停用 (5 wide) is widened.
        w.chooser->open(*w.grid);
        // At open, List2 holds only 编码 (width 0). 序号 and 名称 are appended after it, so row 0 is
        // still 编码 when it is moved back.
        w.chooser->List1->setCurrentRow(0);
        w.chooser->Command12->click();
        // The first move left 名称 at row 0, so the second click moves it.
        w.chooser->Command12->click(); // 名称 now selected at row 0
        w.chooser->List2->setCurrentRow(0);
        QCOMPARE(w.chooser->List2->currentItem()->text(), QStringLiteral("编码"));
        w.chooser->Command13->click();
        w.chooser->Command10->click();
        QVERIFY(!w.chooser->isVisibleTo(&w.host));
        // 序号 and 名称 go to 0. 编码 comes back from 0 and 停用 is widened from 5, so both become 800.
        QCOMPARE(widthsOf(*w.grid), std::vector<int>({0, 0, 800, 800}));
        QVERIFY(w.grid->isColumnHidden(0));
        QVERIFY(!w.grid->isColumnHidden(2));
        QCOMPARE(applied.count(), 1);
        // The signal carries the grid that was edited.
        QCOMPARE(applied.at(0).at(0).value<GridWidget*>(), w.grid);
    }

    // A window with two grids: the panel edits the grid it was last opened on.
    void twoGrids()
    {
        Window w({"甲", "乙"}, {1000, 1000});
        auto* second = new GridWidget(&w.host);
        second->setObjectName("MSH2");
        second->setHeaders({"甲", "丙"});
        second->setColWidth(0, 1000);
        // The chooser edits the grid it was opened on. Hiding 甲 there leaves the first grid's 甲
        // column at 1000 even though the caption is the same.
        w.chooser->open(*second);
        QCOMPARE(w.chooser->ChooserGridName(), QStringLiteral("MSH2"));
        w.chooser->List1->setCurrentRow(0);
        w.chooser->Command12->click();
        w.chooser->Command10->click();
        QCOMPARE(second->ColWidth(0), 0);
        QCOMPARE(w.grid->ColWidth(0), 1000);
    }
};

QTEST_MAIN(ColumnChooserTest)
#include "test_column_chooser.moc"
