// The current-stock and over-stock/shortage windows driven through their widgets: the load
// (warehouse columns, the message without warehouses), 查 询 with the filters typed into the
// boxes, the empty result, the options, the export with its log row, and the Enter chain.
#include "../masterdata/window_test_helpers.h"
#include "common/windows/column_chooser.h"
#include "common/login_state.h"
#include "fixture.h"
#include "seed.h"
#include "stock/windows/current_stock_window.h"
#include "stock/windows/over_short_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Drives the current-stock window (Fckkcday) and the over/short window (Fckkcyi) through their
// buttons, boxes and grids. Each test builds its own database through TestDb, so every prompt
// lands in its RecordingPrompt.
class StockListWindowsTest : public QObject {
    Q_OBJECT
private:
    static void seedFirm(TestDb& t)
    {
        // The expected rows below rely on this data: 旧库 gets no column in the current-stock grid,
        // and B库's stock shows in its own column but counts neither in 数量/金额 nor in the over/short
        // check.
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 type = seed::lookup(t, "rklx", "采购");
        const qint64 goodsType = seed::lookup(t, "splx", "五金");
        const qint64 a = seed::warehouse(t, "A库");
        const qint64 b = seed::warehouse(t, "B库", false, true);
        seed::warehouse(t, "旧库", true);
        const qint64 g1 = seed::goods(t, "G1", "螺丝", "个", 2);
        const qint64 g2 = seed::goods(t, "G2", "螺母", "个", 1);
        // Every goods gets type 五金 and upp 5, downp 2, which the over/short rows read as upper and
        // lower limits: G1 is over by 6 − 5 = 1 and G2 is short by 2 − 1 = 1.
        t.open()->exec("UPDATE bdfoods SET splx = ?, upp = 5, downp = 2", {goodsType});
        seed::voucher(t, "rk", "R1", "2024-01-01", customer, type, a, {{g1, 6}, {g2, 1}});
        seed::voucher(t, "rk", "R2", "2024-01-01", customer, type, b, {{g1, 3}});
    }

private slots:
    void currentStockWindow()
    {
        TestDb t;
        seedFirm(t);
        auto prompt = t.prompt();
        Fckkcday w;
        w.show();
        // Activation is awaited because the Enter-chain check near the end reads the focused
        // widget.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(headersOf(*w.MSH1), QStringList({"商品编码", "商品名称", "规格型号", "单位", "价格", "金额", "数量", "A库", "B库"}));
        QCOMPARE(w.windowTitle(), QString("当前库存分布情况"));
        QVERIFY(w.findChild<QComboBox*>("Combo1(2)")->findText("五金") >= 0);

        // 螺 matches both 螺丝 and 螺母, so the grid has a header, two goods and 合计. G1 shows A库 6, B库
        // 3, 数量 6 and 金额 2 × 6 = 12. 合计 adds G2's 1 × 1, giving 13 and 7.
        w.findChild<QLineEdit*>("Text1(6)")->setText("螺");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(w.MSH1->Rows(), 4);
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1), QStringList({"G1", "螺丝", "", "个", "2.00", "12.00", "6", "6", "3"}));
        QCOMPARE(w.MSH1->gridModel()->rowTexts(3), QStringList({"", "合计", "", "", "", "13", "7", "7", "3"}));

        // The name filter 螺 stays, and the code box now holds a percent sign and a quote. No goods
        // match, so the prompt appears and the grid falls to two rows.
        w.findChild<QLineEdit*>("Text1(7)")->setText("%'");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("没有符合要求的记录！！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！"));
        QCOMPARE(w.MSH1->Rows(), 2);

        // Export: cancelled writes nothing; chosen writes the file and the log row.
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        // The first export finds no queued file choice, which RecordingPrompt treats as a cancel,
        // so nothing is logged in bdusjl.
        QCOMPARE(t.count("bdusjl"), 0);
        prompt->fileChoices.push_back(t.folder() + "/stock.xlsx");
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QString("当前库存分布情况"));
        QCOMPARE(prompt->lastText(), QString("导出完成！"));
        QCOMPARE(logActions(t), QStringList({"当前库存分布情况--导出"}));

        // Enter moves along the filter boxes to 查 询.
        auto* code = w.findChild<QLineEdit*>("Text1(7)");
        // Enter in Text1(7) moves focus back to Text1(6), one step of the chain toward 查 询.
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(focusName(), QString("Text1(6)"));

        w.close();
        // Closing writes exactly one bdxs row under the window's name fckkcday.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdxs WHERE djmc = 'fckkcday'"), QString("1"));
    }

    void withoutWarehouses()
    {
        TestDb t;
        auto prompt = t.prompt();
        Fckkcday w;
        // With no warehouses the message appears while the window is still being built, before any
        // show, and 查 询 stays disabled in both windows.
        QCOMPARE(prompt->lastText(), QString("系统没有初始化！！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！！"));
        QVERIFY(!w.Command1->isEnabled());
        Fckkcyi y;
        QVERIFY(!y.Command1->isEnabled());
    }

    void overShortWindow()
    {
        TestDb t;
        seedFirm(t);
        auto prompt = t.prompt();
        Fckkcyi w;
        w.show();
        // Option1 is the default and lists over-stock: only G1, whose 6 in A库 exceeds 5, plus 合计.
        QVERIFY(w.Option1->isChecked());
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // G1: usable stock 6 (B库 does not count) over the limit 5.
        QCOMPARE(w.MSH1->Rows(), 3);
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1), QStringList({"G1", "螺丝", "", "个", "2", "5", "6", "1"}));
        QCOMPARE(w.MSH1->gridModel()->rowTexts(2), QStringList({"", "合计", "", "", "", "5", "6", "1"}));
        w.Option2->setChecked(true);
        QCOMPARE(w.MSH1->Rows(), 3); // nothing until 查 询
        // Option2 lists shortage: only G2, with 1 below its lower limit of 2.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1), QStringList({"G2", "螺母", "", "个", "1", "2", "1", "1"}));
        // The chosen path has no extension, yet the file appears as yi.xlsx.
        prompt->fileChoices.push_back(t.folder() + "/yi");
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QVERIFY(QFile::exists(t.folder() + "/yi.xlsx"));
        QCOMPARE(logActions(t), QStringList({"库存超储短缺查询--导出"}));
        w.close();
        QCOMPARE(t.scalar("SELECT count(*) FROM bdxs WHERE djmc = 'fckkcyi'"), QString("1"));
    }
};

QTEST_MAIN(StockListWindowsTest)
#include "test_current_stock_window.moc"
