// The write-off window driven through its widgets: the customer pick, ticking by click and by
// Space with its guard, 核销, 自动核销, 红蓝对冲 with their refusals, the history frame with its
// detail and reversal (by mouse and by keys), Tab with and without the frame, and the saved column
// widths.
#include "fixture.h"
#include "writeoff_fixture.h"
#include "app/main_window.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "writeoff/open_lines.h"
#include "writeoff/windows/history_frame.h"
#include "writeoff/windows/write_off_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

namespace C = OpenLineColumn;

namespace {
// Selects a customer as a user would: setCurrentIndex does not emit activated, so the signal is
// emitted by hand to run whatever is connected to it.
void pick(Fywwlhx& w, const QString& name)
{
    const int i = w.Combo1->findText(name);
    // A failed QVERIFY returns from pick only; the calling slot carries on, with the failure
    // already recorded.
    QVERIFY(i >= 0);
    w.Combo1->setCurrentIndex(i);
    emit w.Combo1->activated(i);
}

// Clicks grid row r's 选择 cell, then the tick box that appears there.
void clickRow(GridWidget* g, int r)
{
    // Grid row r is model row r - 1, since grid row 0 is the header line.
    const QRect cell = g->visualRect(g->gridModel()->index(r - 1, C::Tick));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

void tick(Fywwlhx& w, int grid, int r)
{
    clickRow(w.MSH1[grid], r);
    // Grid 0 is the issue grid with Check1 and grid 1 the receipt grid with Check2; the click
    // lands 4 pixels in, on the box's indicator.
    QCheckBox* box = grid == 0 ? w.Check1 : w.Check2;
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

QStringList column(const GridWidget* g, int col)
{
    // Collects one column from the data rows, skipping header row 0; a grid with its header only
    // gives an empty list.
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}
} // namespace

// Each slot seeds its own TestDb and LoanFirm and drives a Fywwlhx window, checking its grids, its
// prompts and the hxzz and hxzf tables.
class WriteOffWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void loadAndPick()
    {
        TestDb t;
        LoanFirm firm(t);
        seed::customer(t, "停用客户");
        // A customer switched off by yesno = 1; the box then holds one entry, and since pick finds
        // 借用客户 there, 停用客户 is left out.
        t.open()->exec("UPDATE bdcust SET yesno = 1 WHERE csmc = '停用客户'");
        firm.line("ck", "A", 5, "R1");
        firm.line("rk", "A", 2);
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        QCOMPARE(w.Combo1->count(), 1);
        QVERIFY(w.Combo1->currentText().isEmpty());
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(w.Frame1->Combo2[0]->currentText(), QString("核销"));
        // Before a pick each grid shows its header and one empty row; nothing can be ticked there.
        QCOMPARE(w.MSH1[0]->Rows(), 2);
        clickRow(w.MSH1[0], 1);
        QVERIFY(!w.Check1->isVisible());
        w.Command3->click();
        QCOMPARE(t.prompt()->lastText(), QString("请选择核销对象！"));
        QCOMPARE(t.prompt()->lastTitle(), QString("提示！"));
        w.Command1->click(); // 自动核销 on the empty rows does nothing
        QCOMPARE(t.count("hxzz"), 0);

        pick(w, "借用客户");
        QCOMPARE(w.MSH1[0]->Rows(), 2);
        QCOMPARE(w.MSH1[0]->gridModel()->rowTexts(1).mid(4), (QStringList{"CK001", "借出", "R1", "1", "A", "商品A", "5", "0", "5"}));
        QCOMPARE(w.MSH1[1]->TextMatrix(0, 10), QString("入库数"));
        // Column 12 holds the balance: the receipt of 2 with nothing written off.
        QCOMPARE(column(w.MSH1[1], 12), QStringList{"2"});
    }

    void tickGuardAndWriteOff()
    {
        TestDb t;
        LoanFirm firm(t);
        // Issues CK001 of 5 and CK002 of 3, then receipts RK003 of 4 and RK004 of 6, all of goods
        // A.
        for (double q : {5.0, 3.0})
            firm.line("ck", "A", q);
        for (double q : {4.0, 6.0})
            firm.line("rk", "A", q);
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        pick(w, "借用客户");
        tick(w, 0, 1);
        QCOMPARE(w.MSH1[0]->TextMatrix(1, C::Tick), QString("1"));
        // Only the tick box of the grid clicked last stays visible.
        QVERIFY(!w.Check2->isVisible());
        tick(w, 1, 1);
        QVERIFY(!w.Check1->isVisible());
        tick(w, 1, 2);
        // One issue tick and two receipt ticks: a second issue tick is refused.
        tick(w, 0, 2);
        QCOMPARE(t.prompt()->lastText(), QString("系统不支持多对多核销，请逐步核销！"));
        QCOMPARE(w.MSH1[0]->TextMatrix(2, C::Tick), QString());
        QVERIFY(!w.Check1->isChecked());
        // A ticked row shows its box ticked; clicking the box again unticks it.
        clickRow(w.MSH1[1], 2);
        QVERIFY(w.Check2->isChecked());
        QTest::mouseClick(w.Check2, Qt::LeftButton, {}, QPoint(4, w.Check2->height() / 2));
        QCOMPARE(w.MSH1[1]->TextMatrix(2, C::Tick), QString());
        // Space on the grid ticks its current row again.
        w.MSH1[1]->setFocus();
        // Column 3 is an ordinary cell, so the tick here comes from Space on the current row
        // alone.
        w.MSH1[1]->setCurrentCell(2, 3);
        QTest::keyClick(w.MSH1[1], Qt::Key_Space);
        QCOMPARE(w.MSH1[1]->TextMatrix(2, C::Tick), QString("1"));

        // 红蓝对冲 with ticks on both sides is refused and changes nothing.
        t.prompt()->clear();
        w.Command2->click();
        QCOMPARE(t.prompt()->lastText(),
                 QString("请选择核销对象！红蓝对冲为单方向两条记录正负对冲！不能同时选择双方向或者单方向一条记录"));
        QCOMPARE(w.MSH1[1]->TextMatrix(2, C::Tick), QString("1"));

        w.Command3->click(); // 核销: issue 5 against receipts 4 and 6
        // RK003 takes 4 of the 5 and RK004 the remaining 1, so hxzz gets records of 4 and then 1.
        QCOMPARE(t.rows("SELECT hxshu FROM hxzz ORDER BY rowid"), (std::vector<TextRow>{{"4"}, {"1"}}));
        // CK001 is settled and leaves, so only CK002 with balance 3 is left; RK003 leaves too, and
        // RK004 shows 1 written off and 5 of 6 left.
        QCOMPARE(column(w.MSH1[0], 12), QStringList{"3"});
        QCOMPARE(column(w.MSH1[1], 12), QStringList{"5"});
        QCOMPARE(column(w.MSH1[1], 11), QStringList{"1"});
        // The remaining receipt row is no longer ticked after the run.
        QCOMPARE(CountSelectedRows({w.MSH1[1]->gridModel()->rowTexts(1)}), 0);
        QVERIFY(!w.Check1->isVisible() && !w.Check2->isVisible());

        w.Command1->click(); // 自动核销 settles the rest
        // CK002's 3 against RK004's 5 gives a record of 3; the issue grid keeps its header only
        // and RK004 keeps 2.
        QCOMPARE(t.rows("SELECT hxshu FROM hxzz ORDER BY rowid").back(), TextRow{"3"});
        QCOMPARE(column(w.MSH1[0], 12), QStringList{});
        QCOMPARE(column(w.MSH1[1], 12), QStringList{"2"});
        // Every line's hxshu still agrees with the hxzz and hxzf records.
        QCOMPARE(writeOffInvariantBreak(t), QString());
    }

    void offsetInTheWindow()
    {
        TestDb t;
        LoanFirm firm(t);
        // Issues of 2, 3 and -3; only the last two are of opposite sign.
        firm.line("ck", "A", 2);
        firm.line("ck", "A", 3);
        firm.line("ck", "A", -3);
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        pick(w, "借用客户");
        tick(w, 0, 1);
        w.Command2->click(); // one tick only
        QCOMPARE(t.prompt()->lastTitle(), QString("提示！"));
        // Row 1 is still ticked, so rows 1 and 2, balances 2 and 3, are both ticked, which gives
        // the same-sign refusal.
        tick(w, 0, 2);
        w.Command2->click(); // same sign: refused with the reason, ticks gone
        QCOMPARE(t.prompt()->lastText(), QString("红蓝对冲的两条记录余数同为正数或同为负数，不能对冲！"));
        QCOMPARE(CountSelectedRows({w.MSH1[0]->gridModel()->rowTexts(1), w.MSH1[0]->gridModel()->rowTexts(2)}), 0);
        tick(w, 0, 2);
        tick(w, 0, 3);
        // A name typed since the pick names no lines: the record keeps the customer whose lines these are.
        QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Combo1->lineEdit(), "Other Firm");
        QCOMPARE(w.Combo1->currentText(), QString("Other Firm"));
        w.Command2->click();
        // The 3 and -3 cancel and leave the grid; the line of 2 remains.
        QCOMPARE(column(w.MSH1[0], 12), QStringList{"2"});
        QCOMPARE(t.rows("SELECT hxshu, djmc, csmc FROM hxzf"), (std::vector<TextRow>{{"-3", "出库单", "借用客户"}}));
        QCOMPARE(writeOffInvariantBreak(t), QString());
    }

    void historyAndReversal()
    {
        TestDb t;
        LoanFirm firm(t);
        const qint64 i = firm.line("ck", "A", 5);
        firm.line("rk", "A", 5);
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        pick(w, "借用客户");
        // Issue 5 against receipt 5: both leave, so the issue grid keeps its header only.
        w.Command1->click();
        QCOMPARE(firm.hxshu("ck", i), 5.0);
        QCOMPARE(w.MSH1[0]->Rows(), 1);

        w.Command4->click();
        HistoryFrame* h = w.Frame1;
        QVERIFY(h->isVisible());
        const QDate today = QDate::currentDate();
        // The frame's range opens 30 days back and ends tomorrow, so a run made today falls inside
        // it.
        QCOMPARE(h->Text1[0]->text(), today.addDays(-30).toString("yyyy-MM-dd"));
        QCOMPARE(h->Text1[1]->text(), today.addDays(1).toString("yyyy-MM-dd"));
        // A non-date in the third box is refused; the same box left empty is accepted.
        h->Text1[2]->setText("abc");
        h->Command8->click();
        QCOMPARE(t.prompt()->lastText(), QString("日期格式不对！！"));
        QCOMPARE(t.prompt()->lastTitle(), QString("提示！！"));
        h->Text1[2]->clear();
        h->Command8->click();
        QCOMPARE(h->MSH3->Rows(), 2);
        // The list row shows today's date, the kind 核销 and 管理员 in column 3.
        QCOMPARE(h->MSH3->TextMatrix(1, 0), today.toString("yyyy-MM-dd"));
        QCOMPARE(h->MSH3->TextMatrix(1, 2), QString("核销"));
        QCOMPARE(h->MSH3->TextMatrix(1, 3), QString("管理员"));
        // Model row 0 is list row 1; clicking it fills the detail grid MSH2 with the run's
        // quantity 5.
        const QRect cell = h->MSH3->visualRect(h->MSH3->gridModel()->index(0, 1));
        QTest::mouseClick(h->MSH3->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(h->MSH2->Rows(), 2);
        QCOMPARE(h->MSH2->TextMatrix(1, 3), QString("5"));

        t.prompt()->clear();
        // The reversal asks nothing: no prompt is recorded, hxshu returns to 0, the record goes
        // and the list keeps its header only.
        h->Command6->click();
        QVERIFY(t.prompt()->messages.empty());
        QCOMPARE(firm.hxshu("ck", i), 0.0);
        QCOMPARE(t.count("hxzz"), 0);
        QCOMPARE(h->MSH3->Rows(), 1);
        // With no run left, a second reversal is refused.
        h->Command6->click();
        QCOMPARE(t.prompt()->lastText(), QString("请选择反核销记录！"));
        // A pick hides the frame and shows the line again.
        pick(w, "借用客户");
        QVERIFY(!h->isVisible());
        QCOMPARE(column(w.MSH1[0], 12), QStringList{"5"});
    }

    // Two runs in the history; the detail follows the list's current row as the keys move it, and
    // 反核销 reverses the run whose detail shows.
    void historyRowMovedByKeys()
    {
        TestDb t;
        LoanFirm firm(t);
        const qint64 issueA = firm.line("ck", "A", 5);
        const qint64 issueB = firm.line("ck", "B", 3);
        firm.line("rk", "A", 5);
        firm.line("rk", "B", 3);
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        pick(w, "借用客户");
        // Row 1 of each grid is goods A, so 核销 settles A and 自动核销 then settles B: two runs, of 5
        // and of 3.
        tick(w, 0, 1);
        tick(w, 1, 1);
        w.Command3->click(); // the run of A
        w.Command1->click(); // the run of B
        QCOMPARE(t.count("hxzz"), 2);

        w.Command4->click();
        HistoryFrame* h = w.Frame1;
        h->Command8->click();
        QCOMPARE(h->MSH3->Rows(), 3);
        // List column 1 holds the run number hxdh; the detail matches when its column 3 equals
        // that run's hxshu, and the quantities 5 and 3 tell the runs apart.
        const auto quantityOf = [&](int row) {
            return t.scalar("SELECT hxshu FROM hxzz WHERE hxdh = ?", {h->MSH3->TextMatrix(row, 1)});
        };
        const auto detailShowsCurrentRow = [&] {
            return h->MSH2->Rows() == 2 && h->MSH2->TextMatrix(1, 3) == quantityOf(h->MSH3->Row());
        };
        // Entering the list by keyboard makes its first row current and shows that run.
        h->MSH3->setFocus(Qt::TabFocusReason);
        QCOMPARE(h->MSH3->Row(), 1);
        QVERIFY(detailShowsCurrentRow());
        // With two rows each key moves the row: Down to 2, Ctrl+Home to 1, Ctrl+End to 2, PageUp
        // to 1, PageDown to 2, ending on row 2.
        const std::pair<Qt::Key, Qt::KeyboardModifiers> moves[] = {{Qt::Key_Down, {}},
                                                                   {Qt::Key_Home, Qt::ControlModifier},
                                                                   {Qt::Key_End, Qt::ControlModifier},
                                                                   {Qt::Key_PageUp, {}},
                                                                   {Qt::Key_PageDown, {}}};
        for (auto [key, modifiers] : moves) {
            const int before = h->MSH3->Row();
            QTest::keyClick(h->MSH3, key, modifiers);
            // The key sequence's text names the key in any failure message.
            const QByteArray what = QKeySequence(key | modifiers).toString().toLatin1();
            QVERIFY2(h->MSH3->Row() != before, what);
            QVERIFY2(detailShowsCurrentRow(), what);
        }
        QCOMPARE(h->MSH3->Row(), 2);
        const QString reversedNumber = h->MSH3->TextMatrix(2, 1);
        const QString keptNumber = h->MSH3->TextMatrix(1, 1);
        // Which run sits on row 2 depends on the list's order, so the reversed goods are told by
        // quantity: 5 means A, 3 means B.
        const QString reversedQuantity = quantityOf(2);

        h->Command6->setFocus();
        // Space on the focused button presses it and reverses the run on the current row.
        QTest::keyClick(h->Command6, Qt::Key_Space);
        QCOMPARE(t.count("hxzz"), 1);
        QCOMPARE(t.scalar("SELECT hxdh FROM hxzz"), keptNumber);
        QCOMPARE(h->MSH3->Rows(), 2);
        QCOMPARE(h->MSH3->TextMatrix(1, 1), keptNumber);
        const bool reversedA = reversedQuantity == "5";
        QCOMPARE(firm.hxshu("ck", issueA), reversedA ? 0.0 : 5.0);
        QCOMPARE(firm.hxshu("ck", issueB), reversedA ? 3.0 : 0.0);
        QVERIFY(reversedNumber != keptNumber);
        QCOMPARE(writeOffInvariantBreak(t), QString());
    }

    void widthsSavedAtClose()
    {
        TestDb t;
        {
            Fywwlhx w;
            w.MSH1[0]->setColWidth(2, 2222);
            w.close();
        }
        // One row per grid, named after window and grid; xsN holds column N's width, with MSH1 and
        // MSH2 filling xs13 but not xs14, and MSH3 neither.
        const auto saved = t.rows("SELECT djmc, xs1, xs3, xs13, xs14 FROM bdxs ORDER BY djmc");
        QCOMPARE(saved, (std::vector<TextRow>{{"fywwlhxmsh1", "1000", "2222", "1000", ""},
                                              {"fywwlhxmsh2", "1000", "1000", "1000", ""},
                                              {"fywwlhxmsh3", "1000", "1000", "", ""}}));
        // The new window has read the stored widths back by construction, before any show.
        Fywwlhx again;
        QCOMPARE(again.MSH1[0]->ColWidth(2), 2222);
        QCOMPARE(again.MSH1[1]->ColWidth(0), 1000);
    }

    void tabFollowsTheScreen()
    {
        TestDb t;
        Fywwlhx w;
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Combo1->setFocus();
        // Climbs to the nearest widget with an object name, since focus can rest on an unnamed
        // child such as a box's line edit.
        const auto focusName = [] {
            QWidget* f = QApplication::focusWidget();
            while (f && f->objectName().isEmpty())
                f = f->parentWidget();
            return f ? f->objectName() : QString();
        };
        QStringList visited;
        for (int k = 0; k < 10; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, (QStringList{"Check3", "Command11", "MSH1(0)", "Command1", "Command2", "Command3", "Command4",
                                       "Command5", "Command12", "MSH1(1)"}));

        // 历史查询 puts the cursor in the frame's first box; Tab then passes by what the frame covers.
        w.Command4->setFocus();
        QTest::keyClick(w.Command4, Qt::Key_Space);
        QVERIFY(w.Frame1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.Frame1->Text1[0]);
        visited.clear();
        // 21 presses make a full round back to Text1(0); MSH1(0) and Command1 to Command5 never
        // come up while the frame covers them.
        for (int k = 0; k < 21; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, (QStringList{"Text1(1)", "Text1(2)", "Text1(3)", "Combo2(0)", "Combo2(1)", "Text1(4)",
                                       "Text1(5)", "Command9", "Command8", "Command6", "Command7", "MSH3", "Command13",
                                       "MSH2", "Command10", "Combo1", "Check3", "Command11", "Command12", "MSH1(1)",
                                       "Text1(0)"}));
        // The frame's 退 出 gives the cursor back to 历史查询, and Tab reaches the buttons again.
        w.Frame1->Command7->setFocus();
        QTest::keyClick(w.Frame1->Command7, Qt::Key_Space);
        QVERIFY(!w.Frame1->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.Command4);
        QTest::keyClick(w.Command4, Qt::Key_Tab);
        // Command5 follows Command4, as in the first round.
        QCOMPARE(QApplication::focusWidget(), w.Command5);
    }

    void openedFromTheMenu()
    {
        TestDb t;
        auto* main = new MDIForm1;
        main->show();
        for (const char* item : {"ywwlhx", "ywwlye"}) {
            // Each menu key opens its child window maximized inside an MDI sub window.
            ChildWindow* child = main->showWindow(QString::fromLatin1(item));
            QVERIFY(child);
            QVERIFY(qobject_cast<QMdiSubWindow*>(child->parentWidget())->isMaximized());
        }
        main->close();
        // Flushes the deferred deletions posted during the close, so those objects are destroyed
        // while the TestDb still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(WriteOffWindowTest)
#include "test_write_off_window.moc"
