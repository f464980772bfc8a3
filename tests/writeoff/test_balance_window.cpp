// The balance query window driven through its widgets: the load, the type box that follows the
// option, the query with its date refusal, the export's preset name and the widths at close.
#include "fixture.h"
#include "writeoff_fixture.h"
#include "common/grid/grid_widget.h"
#include "writeoff/windows/balance_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Each slot seeds its own TestDb and LoanFirm and drives a Fywwlye window over that data through
// its widgets.
class BalanceWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Makes the C locale the default before any slot runs, so texts formatted with the default
    // locale match fixed strings such as 62.50.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void queryFollowsTheBoxes()
    {
        TestDb t;
        LoanFirm firm(t);
        seed::lookup(t, "cklx", "借出补发");
        const qint64 other = seed::lookup(t, "cklx", "销售");
        // Issue CK001 of 5 at price 12.5: the query shows 5 in column 8 and 5 × 12.5 = 62.50 in
        // column 10.
        firm.line("ck", "A", 5, QString(), 0, 0, 12.5);
        // A sale voucher for the same customer, of quantity 1 at price 1; its type is 销售, so it
        // adds the third row only once the type box is emptied.
        seed::voucher(t, "ck", "S1", "2024-02-01", firm.customer, other, firm.warehouse, {{firm.goodsKey("A"), 1, 1}});
        // This is the second call of line(), so the voucher is numbered RK002, the number the
        // receipt query checks.
        firm.line("rk", "A", 2);
        Fywwlye w;
        w.show();
        w.activateWindow();
        // The window must be active for the focus check after the date refusal to find Text1[1].
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.Label1_6->text(), QString("核销余额查询"));
        QVERIFY(w.Option1->isChecked());
        // Before any query the grid has two columns, while a query's result reaches column 10.
        QCOMPARE(w.MSH1->Cols(), 2);
        QCOMPARE(w.Combo1[1]->currentText(), QString("借出"));
        QCOMPARE(w.Combo1[0]->count(), 1);
        QVERIFY(w.Combo1[0]->currentText().isEmpty());
        QCOMPARE(w.Combo1[2]->currentText(), QString());

        w.Command1->click(); // the first type's name is in the box: 借出 and 借出补发 only
        QCOMPARE(w.MSH1->Rows(), 2);
        QCOMPARE(w.MSH1->TextMatrix(1, 8), QString("5"));
        QCOMPARE(w.MSH1->TextMatrix(1, 10), QString("62.50"));
        w.Combo1[1]->setEditText(QString());
        w.Command1->click();
        QCOMPARE(w.MSH1->Rows(), 3);

        w.Option2->click();
        QCOMPARE(w.Combo1[1]->currentText(), QString("归还"));
        QCOMPARE(w.MSH1->TextMatrix(0, 2), QString("出库类型")); // the grid waits for the next query
        // February 31 is no date, so the query is refused, the cursor goes back to the box and the
        // three rows stay.
        w.Text1[1]->setText("2024-02-31");
        w.Command1->click();
        QCOMPARE(t.prompt()->lastText(), QString("日期格式不对！！"));
        QCOMPARE(t.prompt()->lastTitle(), QString("提示！！"));
        QCOMPARE(QApplication::focusWidget(), w.Text1[1]);
        QCOMPARE(w.MSH1->Rows(), 3);
        w.Command2->click(); // 清 空
        QVERIFY(w.Text1[1]->text().isEmpty());
        w.Command1->click();
        QCOMPARE(w.MSH1->TextMatrix(0, 2), QString("入库类型"));
        QCOMPARE(w.MSH1->TextMatrix(1, 4), QString("RK002"));

        // Nothing found: one empty row.
        w.Combo1[0]->setEditText("没有这个客户");
        w.Command1->click();
        QCOMPARE(w.MSH1->Rows(), 2);
        QVERIFY(w.MSH1->TextMatrix(1, 0).isEmpty());

        // Answers the save dialog in advance with a path in the test folder.
        t.prompt()->fileChoices = {t.folder() + "/余额"};
        w.Command4->click();
        QCOMPARE(t.prompt()->fileRequests.back().presetName, QString("没有这个客户--核销余额查询"));
        QCOMPARE(t.prompt()->lastText(), QString("导出完成！"));
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void closeBeforeAnyQueryStoresTwoWidths()
    {
        TestDb t;
        LoanFirm firm(t);
        firm.line("ck", "A", 5);
        {
            Fywwlye w;
            w.MSH1->setColWidth(0, 1800);
            w.close();
        }
        // Closing before any query stores only the two widths the grid then has: 1800 as set and
        // 1000, with xs3 left empty.
        QCOMPARE(t.rows("SELECT xs1, xs2, xs3 FROM bdxs WHERE djmc = 'fywwlye'"),
                 (std::vector<TextRow>{{"1800", "1000", ""}}));
        Fywwlye again;
        // The stored widths reach the first two columns once the query rebuilds the grid.
        again.Command1->click();
        QCOMPARE(again.MSH1->ColWidth(0), 1800);
        QCOMPARE(again.MSH1->ColWidth(1), 1000);
        QCOMPARE(again.MSH1->ColWidth(2), 1300); // as built
    }
};

QTEST_MAIN(BalanceWindowTest)
#include "test_balance_window.moc"
