/*
 * Tests GridWidget, a table whose grid coordinates count the caption as row 0, so data rows start
 * at 1, and whose column widths are kept in twips at 15 per pixel. Fills come from a query, from
 * explicit rows or from direct cell writes. The tests then check reads back through TextMatrix,
 * Rows and Cols against the view's own model, which holds data rows only. They also cover how the
 * cursor moves and how gridClicked is raised. The last test sets frozen rows and columns, which
 * adds overlay table views on top of the viewport. It then checks through cellShownAt and real
 * clicks that the overlays keep agreeing with the grid's coordinates, widths and hidden columns.
 */
#include "common/grid/grid_widget.h"
#include "fixture.h"
#include "grid_probe.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// Clicks whatever lies on top at that point of the grid's viewport.
void clickAt(GridWidget& grid, QPoint inViewport)
{
    // Goes through the grid's own childAt rather than the viewport's, so a frozen overlay covering
    // the point receives the click instead of the scrolled cells under it.
    const QPoint inGrid = grid.viewport()->mapTo(&grid, inViewport);
    QWidget* top = grid.childAt(inGrid);
    QVERIFY(top);
    // The click is sent to the topmost widget in its own coordinates; on failure QVERIFY only
    // returns from this helper.
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(&grid, inGrid));
}

} // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void fillFromQueryConvertsCells()
    {
        TestDb t;
        auto db = t.open();
        // yesno 1 and jsyesno 0 are expected back as "True" and "False", and the NULL bz as an
        // empty string.
        db->exec("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES ('一号库', 1, 0, NULL)");
        // The binary noise in 0.30000000000000004 must not reach the display, which reads back
        // "0.3".
        db->exec("INSERT INTO bdfoods (spmc, spbm, bbprice) VALUES ('螺丝', 'A1', 0.30000000000000004)");
        GridWidget grid;
        grid.fillFromQuery(*db, "SELECT * FROM bdck");
        // Rows counts the caption row, so one inserted record gives 2.
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 5);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("ckmc"));
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("10001"));
        QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("True"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("False"));
        QCOMPARE(grid.TextMatrix(1, 4), QString());
        // A second fill replaces the whole shape: two columns, with the caption row taken from the
        // new query.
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
        // Rows includes the caption, so 3 means two data rows, 1 and 2.
        grid.setRows(3);
        grid.setTextMatrix(2, 1, "x");
        // Writing to row 0 renames the caption, as the headerData check below confirms.
        grid.setTextMatrix(0, 0, "新");
        // Out-of-range writes are dropped, and out-of-range reads give an empty string rather than
        // failing.
        grid.setTextMatrix(5, 5, "ignored");
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("x"));
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("新"));
        QCOMPARE(grid.TextMatrix(5, 5), QString());
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("新"));
        // Only the caption row is left, so the model has no data rows.
        grid.setRows(1);
        QCOMPARE(grid.Rows(), 1);
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void widthsInTwips()
    {
        GridWidget grid;
        grid.setHeaders({"a", "b", "c"});
        // -1 marks a width that was never set.
        QCOMPARE(grid.ColWidth(0), -1);
        // 1500 twips / 15 = 100 pixels.
        grid.setColWidth(0, 1500);
        QCOMPARE(grid.columnWidth(0), 100);
        QCOMPARE(grid.ColWidth(0), 1500);
        // A width of 0 hides the column, and any later nonzero width shows it again.
        grid.setColWidth(1, 0);
        QVERIFY(grid.isColumnHidden(1));
        grid.setColWidth(1, 900);
        QVERIFY(!grid.isColumnHidden(1));
        // A width the user drags is kept in twips.
        grid.horizontalHeader()->resizeSection(2, 80);
        // A drag of 80 pixels becomes 80 × 15 = 1200 twips.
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
        // Grid row 2 is the second data row.
        grid.setCurrentCell(2, 1);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);
        // A header click is reported as a click on caption row 0, and it moves the cursor there.
        emit grid.horizontalHeader()->sectionClicked(0);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 0);
        QCOMPARE(grid.Row(), 0);
        // A key that moves the cursor leaves the caption row.
        QTest::keyClick(&grid, Qt::Key_Up);
        // From row 0, Up lands on data row 1 rather than staying on the caption.
        QCOMPARE(grid.Row(), 1);
    }

    // Fixed rows and columns stay in view at the far corner of a large grid, over the cells
    // scrolled under them; clicks, the cursor, dragged widths and refills keep working in grid
    // coordinates.
    void frozenCellsStayInView_data()
    {
        // fixedRows counts the caption row, so 1 with no fixed columns is the plain grid.
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("plain") << 1 << 0;
        QTest::newRow("caption rows") << 3 << 0;
        QTest::newRow("dimension columns") << 1 << 2;
        QTest::newRow("both") << 2 << 2;
    }

    void frozenCellsStayInView()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        GridWidget grid;
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 0);
        QStringList headers;
        // There are 40 columns and data rows 1 to 2999, so Rows is 3000, the last cell is (2999,
        // 39) and its text is "2999,39".
        for (int c = 0; c < 40; ++c)
            headers << QStringLiteral("列%1").arg(c);
        grid.setHeaders(headers);
        std::vector<QStringList> rows;
        for (int r = 1; r < 3000; ++r) {
            QStringList cells;
            for (int c = 0; c < 40; ++c)
                cells << QStringLiteral("%1,%2").arg(r).arg(c);
            rows.push_back(cells);
        }
        grid.setDataRows(rows);
        grid.setColWidth(0, 1500);
        // Column 3 is hidden before freezing, to check that overlays and refills keep it hidden.
        grid.setColWidth(3, 0);
        grid.setFixedRows(fixedRows);
        grid.setFixedCols(fixedCols);
        // Overlay QTableView children exist only when something beyond the caption row is frozen.
        QCOMPARE(grid.findChildren<QTableView*>().isEmpty(), fixedRows == 1 && fixedCols == 0);
        grid.resize(700, 450);
        grid.show();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.scrollToBottom();
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());

        const int lastRow = grid.Rows() - 1;
        const int lastCol = grid.Cols() - 1;
        const int height = grid.rowHeight(0);
        const QRect view = grid.viewport()->rect();
        // Frozen data rows sit at the top of the viewport, so row r is found 3 pixels into its
        // band: row 1 at y 3, row 2 at height + 3.
        const auto rowY = [&](int row) { return (row - 1) * height + 3; };
        // colX adds up the widths of the earlier columns and then 3 pixels; for example, colX(1)
        // is 3 + 100 = 103 once column 0 is 1500 twips.
        const auto colX = [&](int col) {
            int x = 3;
            for (int c = 0; c < col; ++c)
                x += grid.columnWidth(c);
            return x;
        };
        const int right = view.width() - 3;
        const int bottom = view.height() - 3;
        using Cell = std::pair<int, int>;
        QCOMPARE(cellShownAt(grid, {right, bottom}), (Cell{lastRow, lastCol}));
        for (int r = 1; r < fixedRows; ++r) {
            QCOMPARE(cellShownAt(grid, {right, rowY(r)}), (Cell{r, lastCol}));
            for (int c = 0; c < fixedCols; ++c)
                QCOMPARE(cellShownAt(grid, {colX(c), rowY(r)}), (Cell{r, c}));
        }
        for (int c = 0; c < fixedCols; ++c) {
            QCOMPARE(cellShownAt(grid, {colX(c), bottom}), (Cell{lastRow, c}));
            // y = -3 falls in the header above the viewport, where a frozen column's caption must
            // still show row 0.
            QCOMPARE(cellShownAt(grid, {colX(c), -3}), (Cell{0, c}));
        }
        // Next to the frozen cells lie scrolled ones.
        QVERIFY(cellShownAt(grid, {right, rowY(fixedRows)}).first > fixedRows);
        QVERIFY(cellShownAt(grid, {colX(fixedCols), bottom}).second > fixedCols);
        const QImage shot = grid.grab().toImage();
        const auto colourAt = [&](QPoint p) { return shot.pixelColor(grid.viewport()->mapTo(&grid, p)); };
        // Frozen cells are painted in the palette's button colour, so the top-left pixel has it
        // only when something is frozen.
        QCOMPARE(colourAt({2, 2}) == grid.palette().button().color(), fixedRows > 1 || fixedCols > 0);
        QVERIFY(colourAt({right, bottom}) != grid.palette().button().color());

        // The cursor moved to the first scrolled row or column comes out from under the frozen cells.
        grid.setCurrentCell(fixedRows, lastCol);
        QCOMPARE(cellShownAt(grid, grid.visualRect(grid.currentIndex()).center()), (Cell{fixedRows, lastCol}));
        grid.setCurrentCell(lastRow, fixedCols);
        QCOMPARE(cellShownAt(grid, grid.visualRect(grid.currentIndex()).center()), (Cell{lastRow, fixedCols}));
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(grid.Row(), lastRow - 1);

        // A click on a frozen cell, even one only partly in view, is a click on that cell; the
        // grid keeps the focus and its place.
        grid.setFocus();
        // The point falls on frozen column 1 and/or frozen row 1 when there are any, and otherwise
        // on the far corner. For "both" it is (103, 3), which is cell (1, 1).
        const QPoint point{fixedCols > 0 ? colX(1) : right, fixedRows > 1 ? rowY(1) : bottom};
        const Cell target = cellShownAt(grid, point);
        QCOMPARE(target.first, fixedRows > 1 ? 1 : lastRow);
        QCOMPARE(target.second == 1, fixedCols > 0);
        // The scroll position is kept so the check below can show the click did not scroll the
        // grid.
        const int across = grid.horizontalScrollBar()->value();
        QSignalSpy clicks(&grid, &GridWidget::gridClicked);
        clickAt(grid, point);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE((Cell{clicks.at(0).at(0).toInt(), clicks.at(0).at(1).toInt()}), target);
        QCOMPARE((Cell{grid.Row(), grid.Col()}), target);
        QCOMPARE(QApplication::focusWidget(), &grid);
        QCOMPARE(grid.horizontalScrollBar()->value(), across);

        // A frozen column's border dragged in its caption sizes the grid's column; a refill keeps
        // the widths and the frozen cells.
        if (fixedCols > 0) {
            // The point (3, -3) lies on the frozen column's caption. childAt returns that header's
            // viewport, whose parent is the overlay's QHeaderView.
            QWidget* at = grid.childAt(grid.viewport()->mapTo(&grid, QPoint(3, -3)));
            auto* caption = qobject_cast<QHeaderView*>(at->parentWidget());
            QVERIFY(caption && caption != grid.horizontalHeader());
            // 120 pixels × 15 = 1800 twips, and x 115 still falls inside column 0.
            caption->resizeSection(0, 120);
            QCOMPARE(grid.ColWidth(0), 1800);
            QCOMPARE(cellShownAt(grid, {115, bottom}), (Cell{lastRow, 0}));
        }
        // A refill with the same columns keeps the dragged width, the hidden column 3 and the
        // frozen cells.
        grid.setDataRows(rows);
        QCOMPARE(grid.ColWidth(0), fixedCols > 0 ? 1800 : 1500);
        QCOMPARE(grid.ColWidth(3), 0);
        grid.scrollToBottom();
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        QCOMPARE(cellShownAt(grid, {right, bottom}), (Cell{lastRow, lastCol}));
        if (fixedRows > 1 && fixedCols > 0)
            QCOMPARE(cellShownAt(grid, {3, 3}), (Cell{1, 0}));
        QCOMPARE(grid.TextMatrix(lastRow, lastCol), QStringLiteral("2999,39"));

        // Back to a plain grid nothing lies over the cells; frozen again, the widths stay.
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        // With no overlays left, the point hits the viewport itself.
        QCOMPARE(grid.childAt(grid.viewport()->mapTo(&grid, QPoint(3, 3))), grid.viewport());
        // 1350 / 15 = 90 pixels. The width is set while unfrozen, and it must survive freezing
        // again, while column 1 stays unset at -1.
        grid.setColWidth(0, 1350);
        grid.setFixedRows(fixedRows);
        grid.setFixedCols(fixedCols);
        QCOMPARE(grid.ColWidth(0), 1350);
        QCOMPARE(grid.columnWidth(0), 90);
        QCOMPARE(grid.ColWidth(1), -1);
        if (fixedCols > 0)
            QCOMPARE(cellShownAt(grid, {85, bottom}), (Cell{lastRow, 0}));
    }
};

QTEST_MAIN(GridTest)
#include "test_grid.moc"
