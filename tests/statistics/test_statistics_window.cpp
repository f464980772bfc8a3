// The three statistics windows driven through their widgets: the load, the pickers and their
// rules, 查询 with its messages and grid, export, and the saved layouts with the held condition.
#include "fixture.h"
#include "grid_probe.h"
#include "xlsx_read.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "statistics/windows/statistics_window.h"
#include "statistics_seed.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// The item texts, in list order.
QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Every row, caption rows included, with its cells joined by '|'.
QStringList gridRows(const GridWidget& g)
{
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Only dowhy, in insert order.
QStringList logActions(const TestDb& t)
{
    QStringList out;
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}

// Selects the item of that text and presses the button.
void pick(QListWidget* list, const QString& text, QPushButton* button)
{
    // Matches the text exactly, makes the item current, and then the button acts on that item.
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
    button->click();
}

// A single click selects the item first. Both clicks go to the item's centre, in viewport
// coordinates.
void doubleClick(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The file path is queued as the save dialog's answer before Command5 exports. Each cell of sheet
// 1 is read back as "key=text", in the order of readSheet1's map.
QStringList exportedCells(TestDb& t, StatisticsWindow& w, const QString& name)
{
    const QString file = t.folder() + QLatin1Char('/') + name;
    t.prompt()->fileChoices.push_back(file);
    w.Command5->click();
    QStringList out;
    const auto cells = readSheet1(file);
    for (auto i = cells.begin(); i != cells.end(); ++i)
        out << i.key() + QLatin1Char('=') + i.value().text;
    return out;
}

// The object name of the focused widget, or empty when nothing has focus.
QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace

// Each test seeds its own TestDb, drives one window by clicks, and reads the messages it shows
// through t.prompt().
class StatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Issues: load, pick, 查询 to the two-level grid, no data, export, save, load, delete.
    void issueWindow()
    {
        TestDb t;
        statseed::firm(t, "ck");
        // Only 旧 belongs to this window. 别的 is a receipt layout and must not be listed.
        t.open()->exec("INSERT INTO tjjl (tjlx, tjmc, cheng, czong) VALUES ('出库单统计', '旧', '出库年份', '商品名称')");
        t.open()->exec("INSERT INTO tjjl (tjlx, tjmc, cheng, czong) VALUES ('入库单统计', '别的', '入库年份', '商品名称')");
        // Prices are required, so the amount columns are shown.
        loginState().PriceRequired = "1";
        auto& p = *t.prompt();
        Fywtjck w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(w.windowTitle(), QStringLiteral("出库单统计"));
        QCOMPARE(w.Label3->text(), QStringLiteral("出库单统计"));
        // Twelve captions are offered. The period defaults to the first of January of the current
        // year up to today.
        QCOMPARE(itemsOf(w.List1).size(), 12);
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("%1-01-01").arg(QDate::currentDate().year()));
        QCOMPARE(w.Text1[1]->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(itemsOf(w.List4), QStringList{"旧"});

        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("报表横向参数必须选择！！"));
        QCOMPARE(p.lastTitle(), QStringLiteral("提示！！"));

        // Command7 sets the horizontal and Command1 adds a vertical. A second horizontal is
        // refused: List3 keeps 出库月份, and 出库年份 stays selected in List1.
        pick(w.List1, "出库月份", w.Command7);
        pick(w.List1, "商品类型", w.Command1);
        pick(w.List1, "商品名称", w.Command1);
        pick(w.List1, "出库年份", w.Command7);
        QCOMPARE(p.lastText(), QStringLiteral("报表横向参数只能有一个！！"));
        QCOMPARE(itemsOf(w.List3), QStringList{"出库月份"});
        QCOMPARE(w.List1->currentItem()->text(), QStringLiteral("出库年份"));

        w.Text1[0]->setText("2009-01-01");
        w.Text1[1]->setText("2009-12-31");
        // 螺丝 has V1's 5/50 and V2's 3/30, 8/80 in all. 螺母 has V2's 3/3.3 and void V3's 4/12,
        // 7/15.3 in all. 五金 sums to 15/95.3, and adding 电器's 2/8 gives the grand total 17/103.3.
        // Each month and the total take one quantity column and one amount column.
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("查询统计完成！！"));
        QCOMPARE(gridRows(*w.MSH1), (QStringList{"||1|1|2|2|3|3|合计|合计",
                                                 "商品类型|商品名称|数量|金额|数量|金额|数量|金额|数量|金额",
                                                 "五金|螺丝|5|50|3|30|0|0|8|80",
                                                 "五金|螺母|0|0|3|3.3|4|12|7|15.3",
                                                 "五金|小计|5|50|6|33.3|4|12|15|95.3",
                                                 "电器|灯泡|2|8|0|0|0|0|2|8",
                                                 "电器|小计|2|8|0|0|0|0|2|8",
                                                 " 合计|小计|7|58|6|33.3|4|12|17|103.3"}));
        // The codes are no dimension here: nothing exported as text.
        QVERIFY(!w.MSH1->isTextColumn(0));
        // The two caption rows and the two vertical dimensions stay in view.
        QCOMPARE(w.MSH1->FixedRows(), 2);
        QCOMPARE(w.MSH1->FixedCols(), 2);

        // A start after the end: no rows, the grid left cleared.
        w.Text1[0]->setText("2009-12-31");
        w.Text1[1]->setText("2009-01-01");
        // A start after the end finds nothing. The grid is reset to two columns and three rows,
        // with one fixed row.
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("没有记录！请检查统计条件！！"));
        QCOMPARE(w.MSH1->Cols(), 2);
        QCOMPARE(w.MSH1->Rows(), 3);
        QCOMPARE(w.MSH1->FixedRows(), 1);
        QCOMPARE(w.MSH1->FixedCols(), 0);

        // An impossible date keeps the grid and focuses the box.
        w.Text1[0]->setText("2009-02-30");
        // The date check runs before any query, so the three rows of the reset grid remain.
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("日期格式不对！！"));
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        QCOMPARE(w.MSH1->Rows(), 3);

        // Export under the chosen name, then the log row.
        w.Text1[0]->setText("2009-01-01");
        w.Text1[1]->setText("2009-12-31");
        // The query runs again so there is data to export. The dialog is preset with the window
        // title, and the export writes one log row.
        w.Command3->click();
        const QString file = t.folder() + "/统计.xlsx";
        p.fileChoices.push_back(file);
        w.Command5->click();
        QCOMPARE(p.fileRequests.back().presetName, QStringLiteral("出库单统计"));
        QCOMPARE(p.lastText(), QStringLiteral("导出完成！"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(logActions(t), QStringList{"出库单统计--导出"});

        // Save, then the name is listed and the box emptied; a second save is a duplicate.
        w.Text2->setText("月报");
        // The saved row holds the captions, and ezong holds the expressions i.bsmc and c.spmc.
        w.Command10->click();
        QCOMPARE(itemsOf(w.List4), (QStringList{"旧", "月报"}));
        QVERIFY(w.Text2->text().isEmpty());
        w.Text2->setText("月报");
        w.Command10->click();
        QCOMPARE(p.lastText(), QStringLiteral("名称重复！！"));
        QCOMPARE(focusName(), QStringLiteral("Text2"));
        QCOMPARE(t.rows("SELECT cheng, czong, ezong FROM tjjl WHERE tjmc = '月报'"),
                 (std::vector<TextRow>{{"出库月份", "商品类型 ,  商品名称", " i.bsmc ,   c.spmc"}}));

        // Loading the old layout puts its captions back and the others in catalogue order.
        doubleClick(w.List4, "旧");
        QCOMPARE(w.Text2->text(), QStringLiteral("旧"));
        QCOMPARE(itemsOf(w.List3), QStringList{"出库年份"});
        QCOMPARE(itemsOf(w.List2), QStringList{"商品名称"});
        QCOMPARE(itemsOf(w.List1), (QStringList{"出库月份", "序列号", "单据号码", "出库类型", "客商编码", "客商名称",
                                                "客商类型", "商品编码", "商品类型", "仓库名称"}));

        // Command9 deletes 旧, the layout just loaded, which holds no condition. A second click,
        // with Text2 emptied, is refused.
        w.Command9->click();
        QCOMPARE(itemsOf(w.List4), QStringList{"月报"});
        QVERIFY(w.Text2->text().isEmpty());
        QCOMPARE(logActions(t), (QStringList{"出库单统计--导出", "出库统计--新增名称--月报", "出库统计--删除名称--旧"}));
        w.Command9->click();
        QCOMPARE(p.lastText(), QStringLiteral("必须选择要删除的名称！！"));
    }

    // Receipts: the move rule, prices not required, and a held condition guarding the delete.
    void receiptWindow()
    {
        TestDb t;
        statseed::firm(t, "rk");
        // 条件 holds a stored condition. 改过 has a vertical caption edited into SQL text.
        t.open()->exec("INSERT INTO tjjl (tjlx, tjmc, tjtj, cheng, czong) VALUES ('入库单统计', '条件', "
                       "' and a.djzt=''正常''', '入库月份', '商品名称')");
        t.open()->exec("INSERT INTO tjjl (tjlx, tjmc, cheng, czong) VALUES ('入库单统计', '改过', '入库月份', "
                       "'商品名称 ,  c.spmc from bduser')");
        // Prices are not required, so the amount columns get zero width.
        loginState().PriceRequired = "0";
        auto& p = *t.prompt();
        Fywtjrk w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The last item moved selects the one before it; a middle one the one after it.
        w.List1->setCurrentRow(11);
        w.Command1->click();
        QCOMPARE(w.List1->currentRow(), 10);
        w.List1->setCurrentRow(2);
        w.Command1->click();
        QCOMPARE(w.List1->currentItem()->text(), QStringLiteral("单据号码"));
        QCOMPARE(itemsOf(w.List2), (QStringList{"仓库名称", "序列号"}));
        // Back to the end of the available list, not to its catalogue place.
        w.List2->setCurrentRow(0);
        w.Command2->click();
        QCOMPARE(itemsOf(w.List1).last(), QStringLiteral("仓库名称"));
        QCOMPARE(w.List2->currentRow(), 0);
        // Removing the last vertical leaves List2 empty, with no current row.
        w.Command2->click();
        QCOMPARE(w.List2->count(), 0);
        QCOMPARE(w.List2->currentRow(), -1);

        // A layout whose captions were edited is refused and changes nothing.
        doubleClick(w.List4, "改过");
        QVERIFY(p.lastText().contains("不能调出"));
        QCOMPARE(w.List3->count(), 0);

        // A layout with a stored condition: the condition applies and guards the delete.
        doubleClick(w.List4, "条件");
        QCOMPARE(w.Label5->text(), QStringLiteral(" and a.djzt='正常'"));
        w.Text1[0]->setText("2009-01-01");
        w.Text1[1]->setText("2009-12-31");
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("查询统计完成！！"));
        QCOMPARE(gridRows(*w.MSH1), (QStringList{"|1|1|2|2|合计|合计", "商品名称|数量|金额|数量|金额|数量|金额",
                                                 "灯泡|2|8|0|0|2|8", "螺丝|5|50|3|30|8|80", "螺母|0|0|3|3.3|3|3.3",
                                                 " 合计|7|58|6|33.3|13|91.3"}));
        // Prices not required: the amount columns hidden, the others 1000 twips.
        QCOMPARE(w.MSH1->ColWidth(0), 1000);
        QCOMPARE(w.MSH1->ColWidth(1), 1000);
        QCOMPARE(w.MSH1->ColWidth(2), 0);
        QCOMPARE(w.MSH1->ColWidth(6), 0);

        // The delete is refused while the loaded condition is held in Label5.
        w.Command9->click();
        QCOMPARE(p.lastText(), QStringLiteral("不能删除！需要系统管理员操作！！"));
        QCOMPARE(t.count("tjjl"), 2);
        // "<" horizontal with nothing selected moves nothing but drops the condition.
        w.List3->setCurrentRow(-1);
        w.Command8->click();
        QCOMPARE(w.List3->count(), 1);
        QVERIFY(w.Label5->text().isEmpty());
        // With the condition dropped, the delete goes through and logs one row.
        w.Command9->click();
        QCOMPARE(t.count("tjjl"), 1);
        QCOMPARE(logActions(t), QStringList{"入库统计--删除名称--条件"});
    }

    // Transfers: the catalogue, the Enter chain, both warehouse sides, and a stored condition
    // that is not one read-only statement.
    void transferWindow()
    {
        TestDb t;
        statseed::firm(t, "db");
        // 坏's condition carries a second statement that would delete from bdck.
        t.open()->exec("INSERT INTO tjjl (tjlx, tjmc, tjtj, cheng, czong) VALUES ('调拨单统计', '坏', "
                       "' and 1=1; delete from bdck', '出库名称', '入库名称')");
        loginState().PriceRequired = "1";
        auto& p = *t.prompt();
        Fywtjdb w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Transfers offer ten captions, with 出库名称 last.
        QCOMPARE(itemsOf(w.List1), (QStringList{"调拨年份", "调拨月份", "序列号", "单据号码", "调拨类型", "入库名称",
                                                "商品编码", "商品名称", "商品类型", "出库名称"}));

        // Enter moves the focus from the start box to the end box, and from there to Command3.
        w.Text1[0]->setFocus();
        w.Text1[0]->setText("2009-01-01");
        QTest::keyClick(w.Text1[0], Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Text1(1)"));
        w.Text1[1]->setText("2009-12-31");
        QTest::keyClick(w.Text1[1], Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Command3"));

        pick(w.List1, "出库名称", w.Command7);
        pick(w.List1, "入库名称", w.Command1);
        pick(w.List1, "商品编码", w.Command1);
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("查询统计完成！！"));
        // Across is the sending warehouse; down are the receiving warehouse and the goods code.
        // 2号仓库 receives V1 and V3 from 1号仓库: A01 5/50, A02 4/12, B01 2/8, 11/70 in all. 1号仓库
        // receives V2, 6/33.3.
        QCOMPARE(gridRows(*w.MSH1),
                 (QStringList{"||1号仓库|1号仓库|2号仓库|2号仓库|合计|合计",
                              "入库名称|商品编码|数量|金额|数量|金额|数量|金额",
                              "1号仓库|A01|0|0|3|30|3|30", "1号仓库|A02|0|0|3|3.3|3|3.3",
                              "1号仓库|小计|0|0|6|33.3|6|33.3", "2号仓库|A01|5|50|0|0|5|50",
                              "2号仓库|A02|4|12|0|0|4|12", "2号仓库|B01|2|8|0|0|2|8", "2号仓库|小计|11|70|0|0|11|70",
                              " 合计|小计|11|70|6|33.3|17|103.3"}));
        // The goods code column is marked as text for export, unlike the first column of the issue
        // grid.
        QVERIFY(w.MSH1->isTextColumn(1));

        // Loading 坏 succeeds, but the query refuses its condition and bdck keeps its two
        // warehouses.
        doubleClick(w.List4, "坏");
        w.Command3->click();
        QCOMPARE(p.lastText(), QStringLiteral("保存的统计条件不是单条只读的查询条件，不能执行！！"));
        QCOMPARE(t.count("bdck"), 2);
    }

    // A cross-tab of hundreds of rows and dozens of columns scrolled to its far corner still
    // shows its caption rows and its vertical dimensions; its cells and export stay the same.
    void largeCrossTabKeepsCaptionsInView()
    {
        TestDb t;
        auto k = statseed::firm(t, "ck");
        // Adds 300 goods, G001 to G300: even ones of 五金, odd ones of 电器.
        t.open()->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, splx, "
                       "lx1, lx2, lx3) SELECT '件' || i, printf('G%03d', i), '', 1, 100000, 0, '', '', '', '', '个', "
                       "CASE WHEN i % 2 = 0 THEN ? ELSE ? END, '', '', '' FROM n",
                       {k["五金"], k["电器"]});
        // Every voucher carries one line per new goods item, 2 pieces at 1.5.
        std::vector<seed::Line> lines;
        for (const TextRow& r : t.rows("SELECT xulie FROM bdfoods WHERE spbm LIKE 'G%'"))
            lines.push_back({r.at(0).toLongLong(), 2, 1.5});
        // Twenty vouchers, 9001 to 9020, dated 1 to 20 May 2009. No other seeded voucher falls in
        // May.
        for (int v = 1; v <= 20; ++v)
            seed::voucher(t, "ck", QStringLiteral("9%1").arg(v, 3, 10, QLatin1Char('0')),
                          QStringLiteral("2009-05-%1").arg(v, 2, 10, QLatin1Char('0')), k["甲"], k["类型"], k["1号"],
                          lines);
        loginState().PriceRequired = "1";
        Fywtjck w;
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        pick(w.List1, "单据号码", w.Command7);
        pick(w.List1, "商品类型", w.Command1);
        pick(w.List1, "商品编码", w.Command1);
        w.Text1[0]->setText("2009-05-01");
        w.Text1[1]->setText("2009-05-31");
        w.Command3->click();
        QCOMPARE(t.prompt()->lastText(), QStringLiteral("查询统计完成！！"));
        GridWidget& g = *w.MSH1;
        // Two vertical columns, one quantity and amount pair for each of the 20 voucher numbers,
        // and the pair of totals.
        QCOMPARE(g.Cols(), 2 + 2 * 20 + 2);
        QVERIFY(g.Rows() > 300);
        const QStringList cells = gridRows(g);
        // The cells and the export taken before scrolling are the reference for the checks after
        // it.
        const QStringList exported = exportedCells(t, w, "frozen.xlsx");

        // After scrolling to the far corner, points at the left edge and along the top must still
        // hit the fixed caption rows and vertical columns. The far corner must show the last row
        // and the last column.
        g.scrollToBottom();
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QVERIFY(g.verticalScrollBar()->value() > 0);
        QVERIFY(g.horizontalScrollBar()->value() > 0);
        const int last = g.Rows() - 1;
        const int right = g.viewport()->width() - 3;
        const int bottom = g.viewport()->height() - 3;
        const int secondCol = g.columnWidth(0) + 3;
        const int captionRow = g.rowHeight(0) / 2;
        using Cell = std::pair<int, int>;
        QCOMPARE(cellShownAt(g, {3, captionRow}), (Cell{1, 0}));
        QCOMPARE(cellShownAt(g, {secondCol, captionRow}), (Cell{1, 1}));
        QCOMPARE(cellShownAt(g, {right, captionRow}), (Cell{1, g.Cols() - 1}));
        QCOMPARE(cellShownAt(g, {right, -3}), (Cell{0, g.Cols() - 1}));
        QCOMPARE(cellShownAt(g, {3, bottom}), (Cell{last, 0}));
        QCOMPARE(cellShownAt(g, {secondCol, bottom}), (Cell{last, 1}));
        QCOMPARE(cellShownAt(g, {right, bottom}), (Cell{last, g.Cols() - 1}));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("商品类型"));
        QCOMPARE(g.TextMatrix(last, 0), QStringLiteral(" 合计"));

        // Scrolling changes nothing in the cells or in the export.
        QCOMPARE(gridRows(g), cells);
        QCOMPARE(exportedCells(t, w, "scrolled.xlsx"), exported);
        // Unfreezing the caption rows and vertical columns leaves the export unchanged as well.
        g.setFixedRows(1);
        g.setFixedCols(0);
        QCOMPARE(exportedCells(t, w, "plain.xlsx"), exported);
    }
};

QTEST_MAIN(StatisticsWindowTest)
#include "test_statistics_window.moc"
