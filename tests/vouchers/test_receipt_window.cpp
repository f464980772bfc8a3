// The receipt entry window 入库单 where it differs from the issue window: its load (customers by
// name, its own flags and captions), a receipt typed with prices and an automatic number, the
// number that may not repeat, 新 增 leaving the title to the next refresh, the pick list left
// after a save, delete with its clearing, and its own void and export texts.
#include "common/login_state.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/receipt_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
constexpr int kCode = VoucherLineEditor::Code, kQty = VoucherLineEditor::Quantity;

struct ReceiptWorld {
    TestDb t;
    qint64 one = 0, supplier = 0, purchase = 0, a001 = 0;

    ReceiptWorld()
    {
        one = seed::warehouse(t, "一号仓库");
        seed::customer(t, "Zeta供应商");
        supplier = seed::customer(t, "Acme供应商");
        purchase = seed::lookup(t, "rklx", "采购入库");
        seed::lookup(t, "cklx", "销售出库");
        seed::lookup(t, "jldw", "个");
        a001 = seed::goods(t, "A001", "螺丝钉", "个", 1.25, "M3");
    }
};
} // namespace

class ReceiptWindowTest : public QObject {
    Q_OBJECT
private slots:
    void load()
    {
        ReceiptWorld world;
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check12', '1'), ('check17', '1'), "
                             "('text22', '批次'), ('text24', '项目')");
        Fywrk w;
        QCOMPARE(w.windowTitle(), QStringLiteral("入库单"));
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--增加"));
        QCOMPARE(w.Label2[9]->text(), QStringLiteral("入库日期"));
        QCOMPARE(w.Label2[8]->text(), QStringLiteral("入库类型"));
        QCOMPARE(w.Combo1[0]->currentText(), QStringLiteral("采购入库"));
        QCOMPARE(w.Combo1[0]->count(), 1);
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("Acme供应商"));
        QCOMPARE(w.NumberUnique, QStringLiteral("1"));
        QCOMPARE(w.NumberRequired, QStringLiteral("0"));
        // Its own captions: text22 shows 备注一; the text24 does nothing here.
        QCOMPARE(w.Label2[5]->text(), QStringLiteral("批次"));
        QVERIFY(!w.Text1[1]->isHidden());
        QVERIFY(w.Combo1[1]->isHidden());
        QVERIFY(w.Command9->isEnabled());
    }

    // Typed with prices and an automatic number; the next receipt with the same number is
    // refused while numbers may not repeat.
    void typeAndSaveWithPrices()
    {
        ReceiptWorld world;
        auto prompt = world.t.prompt();
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check12', '1')");
        loginState().PriceRequired = "1";
        loginState().AutoVoucherNumber = "1";
        Fywrk w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        QCOMPARE(d.cell(1, VoucherLineEditor::Price), QStringLiteral("1.25"));
        d.typeEnter("4");
        d.enter();
        QCOMPARE(d.line(1).mid(kQty), QStringList({"4", "1.25", "5"}));
        // The pick list of the next line is still open when 保 存 is pressed: it stays.
        d.typeEnter("A00");
        QVERIFY(w.MSF1->isVisible());
        w.Command2->click();

        const QString number = QDate::currentDate().toString("yyMMdd") + "001";
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(w.Text1[0]->text(), number);
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--修改"));
        QVERIFY(w.MSF1->isVisible());
        QCOMPARE(world.t.rows("SELECT rkdjbm, jine FROM rkzz"), std::vector<TextRow>({{number, "5"}}));
        QCOMPARE(world.t.rows("SELECT rkshu, rkprice FROM rkmx"), std::vector<TextRow>({{"4", "1.25"}}));
        QCOMPARE(world.t.scalar("SELECT dowhy FROM bdusjl"), "商品入库增加--" + w.Label3->text() + "--" + number);

        // 新 增 keeping the header: a new receipt with the same number is refused.
        prompt->clear();
        w.Check1->setChecked(true);
        w.Command1->click();
        QCOMPARE(w.Label3->text(), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--修改")); // until the next title refresh
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--增加"));
        w.MSH1->setDataRows({{"1", "A001", "螺丝钉", "M3", "个", "1", "2", "2"}});
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"单据号码不能重复！"}));
        QCOMPARE(d.focusName(), QStringLiteral("Text1(0)"));
        QCOMPARE(world.t.count("rkzz"), 1);
    }

    // 新 增 leaves the title to the next refresh; a click refreshes it only on the window itself,
    // not on one of its labels.
    void titleOnClick_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("title");
        QTest::newRow("on a label") << "label" << "入库单--修改";
        QTest::newRow("on the window") << "window" << "入库单--增加";
    }
    void titleOnClick()
    {
        QFETCH(QString, where);
        QFETCH(QString, title);
        ReceiptWorld world;
        Fywrk w;
        EntryDriver d(w);
        w.Label3->setText("10001");
        w.refreshTitle();
        w.Command1->click();
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--修改"));
        QPoint at = w.Label2[1]->geometry().center();
        if (where == "window") {
            // From (1, 1): a click at (0, 0) would land at the window's centre.
            for (int y = 1; y < w.height() && at == w.Label2[1]->geometry().center(); y += 4)
                for (int x = 1; x < w.width(); x += 4)
                    if (!w.childAt(x, y)) {
                        at = {x, y};
                        break;
                    }
        }
        QTest::mouseClick(&w, Qt::LeftButton, {}, at);
        QCOMPARE(w.Label1->text(), title);
    }

    void dateRefusal()
    {
        ReceiptWorld world;
        auto prompt = world.t.prompt();
        Fywrk w;
        EntryDriver d(w);
        w.Text1[4]->setText("28.03.2024");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"日期格式不对！！"}));
        QCOMPARE(d.focusName(), QStringLiteral("Text1(4)"));
    }

    // Delete without inheritance keeps only date, type, customer and warehouse.
    void deleteClears()
    {
        ReceiptWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "rk", "R1", "2024-05-06", world.supplier, world.purchase, world.one,
                                         {{world.a001, 3}});
        Fywrk w;
        const QString k = QString::number(key);
        w.Label3->setText(k);
        w.Text1[0]->setText("R1");
        w.Text1_3->setPlainText("备注");
        w.Combo1[2]->setEditText("二");
        w.Text1[4]->setText("2024-05-06");
        w.Command3->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除入库单：" + k + "--R1 ？？建议使用作废功能！！"}));
        QCOMPARE(world.t.count("rkzz"), 0);
        QCOMPARE(world.t.scalar("SELECT dowhy FROM bdusjl"), "入库单删除--" + k + "--R1");
        QCOMPARE(w.Label3->text(), QString());
        QCOMPARE(w.Text1[0]->text(), QString());
        QCOMPARE(w.Text1_3->toPlainText(), QString());
        QCOMPARE(w.Combo1[2]->currentText(), QString());
        QCOMPARE(w.Text1[4]->text(), QStringLiteral("2024-05-06"));
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("Acme供应商"));
        QCOMPARE(w.Label1->text(), QStringLiteral("入库单--增加"));
    }

    void ownTexts()
    {
        ReceiptWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "rk", "R2", "2024-05-06", world.supplier, world.purchase, world.one,
                                         {{world.a001, 3}});
        Fywrk w;
        w.Command4->setText("取消作废");
        w.Command4->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要作废的单据！"}));

        w.Label3->setText(QString::number(key));
        w.Text1[0]->setText("R2");
        w.Command4->click();
        QCOMPARE(world.t.scalar("SELECT djzt FROM rkzz"), QStringLiteral("正常"));
        QCOMPARE(w.Command4->text(), QStringLiteral("作 废"));
        QCOMPARE(world.t.scalar("SELECT dowhy FROM bdusjl"), "入库单取消作废--" + QString::number(key) + "--R2");

        w.Command5->click();
        QCOMPARE(prompt->fileRequests.back().presetName, "入库单" + QString::number(key));
    }
};

QTEST_MAIN(ReceiptWindowTest)
#include "test_receipt_window.moc"
