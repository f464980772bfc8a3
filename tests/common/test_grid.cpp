#include "common/grid/grid_widget.h"
#include "fixture.h"

#include <QHeaderView>
#include <QtTest>

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void fillFromQueryConvertsCells()
    {
        TestDb t;
        auto db = t.open();
        db->exec("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES ('一号库', 1, 0, NULL)");
        db->exec("INSERT INTO bdfoods (spmc, spbm, bbprice) VALUES ('螺丝', 'A1', 0.30000000000000004)");
        GridWidget grid;
        grid.fillFromQuery(*db, "SELECT * FROM bdck");
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 5);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("ckmc"));
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("10001"));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("True"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("False"));
        QCOMPARE(grid.TextMatrix(1, 4), QString());
        grid.fillFromQuery(*db, "SELECT spbm, bbprice FROM bdfoods");
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("0.3"));
        // The view shows data rows only; row 0 is its header.
        QCOMPARE(grid.model()->rowCount(), 1);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("spbm"));
    }

    void textMatrixAndBounds()
    {
        GridWidget grid;
        grid.setHeaders({"甲", "乙"});
        grid.setRows(3);
        grid.setTextMatrix(2, 1, "x");
        grid.setTextMatrix(0, 0, "新");
        grid.setTextMatrix(5, 5, "ignored");
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("x"));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("新"));
        QCOMPARE(grid.TextMatrix(5, 5), QString());
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("新"));
        grid.setRows(1);
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void widthsInTwips()
    {
        GridWidget grid;
        grid.setHeaders({"a", "b", "c"});
        QCOMPARE(grid.ColWidth(0), -1);
        grid.setColWidth(0, 1500);
        QCOMPARE(grid.columnWidth(0), 100);
        QCOMPARE(grid.ColWidth(0), 1500);
        grid.setColWidth(1, 0);
        QVERIFY(grid.isColumnHidden(1));
        grid.setColWidth(1, 900);
        QVERIFY(!grid.isColumnHidden(1));
        // A width the user drags is kept in twips.
        grid.horizontalHeader()->resizeSection(2, 80);
        QCOMPARE(grid.ColWidth(2), 1200);
        // A refill with the same columns keeps the widths.
        grid.setHeaders({"a", "b", "c"});
        QCOMPARE(grid.ColWidth(0), 1500);
    }

    void currentCellAndClicks()
    {
        GridWidget grid;
        grid.setHeaders({"a", "b"});
        grid.setDataRows({{"1", "2"}, {"3", "4"}});
        QSignalSpy clicks(&grid, &GridWidget::gridClicked);
        grid.setCurrentCell(2, 1);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);
        emit grid.horizontalHeader()->sectionClicked(0);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 0);
        QCOMPARE(grid.Row(), 0);
    }
};

QTEST_MAIN(GridTest)
#include "test_grid.moc"
