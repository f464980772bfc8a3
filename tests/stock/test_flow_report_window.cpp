// The flow report window driven through its widgets: 查 询 with the date and warehouse checks,
// the report and its 合计, the ledger on a double-click (from the 查 询's start date), the voucher
// opened from a ledger row with the modify right applied, both exports with their log rows.
#include "../masterdata/window_test_helpers.h"
#include "common/login_state.h"
#include "common/windows/shell.h"
#include "fixture.h"
#include "seed.h"
#include "stock/windows/flow_report_window.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class FlowReportWindowTest : public QObject {
    Q_OBJECT
private:
    TestDb t;
    std::unique_ptr<VoucherEntryWindow> entry;
    QStringList shown;
    qint64 issueKey = 0;

private slots:
    void initTestCase()
    {
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 rType = seed::lookup(t, "rklx", "采购入库");
        const qint64 iType = seed::lookup(t, "cklx", "销售出库");
        const qint64 goodsType = seed::lookup(t, "splx", "五金");
        const qint64 a = seed::warehouse(t, "A库");
        const qint64 g = seed::goods(t, "G1", "螺丝");
        t.open()->exec("UPDATE bdfoods SET splx = ?", {goodsType});
        seed::voucher(t, "rk", "R1", "2024-01-15", customer, rType, a, {{g, 10}});
        seed::voucher(t, "rk", "R2", "2024-03-01", customer, rType, a, {{g, 5}});
        issueKey = seed::voucher(t, "ck", "I1", "2024-03-02", customer, iType, a, {{g, 2}});
        shell().showWindow = [this](const QString& item) -> ChildWindow* {
            shown << item;
            if (!entry)
                entry.reset(item == "ywck" ? static_cast<VoucherEntryWindow*>(new Fywck)
                                           : static_cast<VoucherEntryWindow*>(new Fywrk));
            return entry.get();
        };
    }
    void cleanupTestCase() { shell().showWindow = nullptr; }

    void reportLedgerAndReopen()
    {
        auto prompt = t.prompt();
        Fckkcjxc w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(headersOf(*w.MSH1), QStringList({"商品编码", "商品名称", "规格型号", "单位", "价格", "期初", "入库", "出库", "期末"}));
        QCOMPARE(w.MSH2->Cols(), 11);
        QCOMPARE(comboItems(w.Combo1_0), QStringList({"A库"}));
        const QDate today = QDate::currentDate();
        QCOMPARE(w.Text1_0->text(), QString("%1-%2-1").arg(today.year()).arg(today.month()));

        // The checks in their order, each with its focus; a refused query empties the report.
        w.Text1_0->setText("2024-2-30");
        w.Text1_1->setText("x");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("日期格式不对！！正确的为：YYYY-MM-DD"));
        QCOMPARE(focusName(), QString("Text1(0)"));
        w.Text1_0->setText("2024-3-1");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(focusName(), QString("Text1(1)"));
        w.Text1_1->setText("2024-03-31");
        w.Combo1_0->setEditText("Z库");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("仓库名称不存在，请重新选择！！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！"));
        QCOMPARE(focusName(), QString("Combo1(0)"));

        w.Combo1_0->setEditText("A库");
        prompt->clear();
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QVERIFY(prompt->messages.empty());
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1).mid(5), QStringList({"10", "5", "2", "13"}));
        QCOMPARE(w.MSH1->gridModel()->rowTexts(2).at(1), QString("合计"));

        // The ledger starts from the 查 询's start date even when the box changed since.
        w.Text1_0->setText("2000-1-1");
        emit w.MSH1->gridDoubleClicked(1, 0);
        QCOMPARE(w.MSH2->Rows(), 4);
        QCOMPARE(w.MSH2->gridModel()->rowTexts(1).mid(0, 4), QStringList({"期初", "10", "", "10"}));
        QCOMPARE(w.MSH2->gridModel()->rowTexts(3).mid(0, 4), QStringList({"2024-03-02", "", "2", "13"}));
        // The 合计 row opens nothing and the ledger keeps its rows.
        emit w.MSH1->gridDoubleClicked(2, 0);
        QCOMPARE(w.MSH2->Rows(), 4);

        // 期初 opens nothing; the issue row opens the issue, with the modify right withheld.
        emit w.MSH2->gridDoubleClicked(1, 0);
        QVERIFY(shown.isEmpty());
        loginState().RightsEnabled = "1";
        t.open()->exec("INSERT INTO bdpw (userbm, sonstr, soncheck) VALUES (?, 'pw/ywgl/ywck/ckxg', 0)",
                       {loginState().CurrentUserKey});
        emit w.MSH2->gridDoubleClicked(3, 0);
        QVERIFY(shown.contains("ywck"));
        QCOMPARE(entry->Label3->text(), QString::number(issueKey));
        QVERIFY(!entry->Command2->isEnabled());
        QVERIFY(!entry->Command3->isEnabled());
        QVERIFY(!entry->Command4->isEnabled());
        loginState().RightsEnabled = "0";

        // Both exports with their preset names and log rows.
        prompt->fileChoices.push_back(t.folder() + "/report.xlsx");
        QTest::mouseClick(w.Command5, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QString("进销存流量查询报表"));
        prompt->fileChoices.push_back(t.folder() + "/ledger.xlsx");
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QString("进销存流量查询流水"));
        QCOMPARE(logActions(t), QStringList({"进销存流量查询报表--导出", "进销存流量查询流水--导出"}));

        // The Enter chain runs through the boxes to 查 询.
        w.Text1_0->setFocus();
        QTest::keyClick(w.Text1_0, Qt::Key_Return);
        QCOMPARE(focusName(), QString("Text1(1)"));
        QTest::keyClick(w.Text1_1, Qt::Key_Return);
        QCOMPARE(focusName(), QString("Command1"));

        w.close();
        QCOMPARE(t.scalar("SELECT count(*) FROM bdxs WHERE djmc IN ('fckkcjxc', 'fckkcjxcmx')"), QString("2"));
    }
};

QTEST_MAIN(FlowReportWindowTest)
#include "test_flow_report_window.moc"
