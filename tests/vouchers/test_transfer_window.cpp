// The transfer entry window 调拨单: both warehouse lists, a transfer typed through the header
// chain and the line grid and saved, the refusal of equal warehouses, and its own delete, void
// and export texts.
#include "common/login_state.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/transfer_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Fixture for the transfer tests: one disabled warehouse and two active ones, a customer, the
// transfer type 移库, a unit and one good. Only the keys that later assertions compare against are
// kept.
struct TransferWorld {
    TestDb t;
    qint64 one = 0, two = 0, move = 0, a001 = 0;

    TransferWorld()
    {
        // The disabled warehouse is seeded first, so load shows it is left out of both warehouse
        // lists rather than merely not chosen as the default.
        seed::warehouse(t, "停用仓库", true);
        one = seed::warehouse(t, "一号仓库");
        two = seed::warehouse(t, "二号仓库");
        // The customer's key is not kept; a transfer's counterpart is a warehouse, as the seeded
        // voucher in ownTexts shows by passing world.two there.
        seed::customer(t, "甲公司");
        move = seed::lookup(t, "dblx", "移库");
        seed::lookup(t, "jldw", "个");
        a001 = seed::goods(t, "A001", "螺丝钉", "个", 1.5, "M3");
    }
};
} // namespace

class TransferWindowTest : public QObject {
    Q_OBJECT
private slots:
    void load()
    {
        TransferWorld world;
        // Set before Fywdb is built, because load checks Frame1 and its tip text right after
        // construction.
        loginState().ShowTips = "1";
        // These bdcombo flags and captions are read on construction. Their visible effect is
        // checked below: text211 puts 车号 on Label2[6] and keeps Text1[2] shown.
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check14', '1'), ('check18', '1'), "
                             "('text28', '调拨类型一'), ('text211', '车号')");
        Fywdb w;
        QCOMPARE(w.windowTitle(), QStringLiteral("调拨单"));
        QCOMPARE(w.Label1->text(), QStringLiteral("调拨单--增加"));
        QCOMPARE(w.Label2[2]->text(), QStringLiteral("调出仓库"));
        QCOMPARE(w.Label2[7]->text(), QStringLiteral("调入名称"));
        // Both lists hold the same two active warehouses, in the order they were seeded. Combo1[3]
        // defaults to the first of them.
        QCOMPARE(EntryDriver::listItems(w.Combo1[4]), QStringList({"一号仓库", "二号仓库"}));
        QCOMPARE(EntryDriver::listItems(w.Combo1[3]), QStringList({"一号仓库", "二号仓库"}));
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("一号仓库"));
        QCOMPARE(w.Combo1[0]->currentText(), QStringLiteral("移库"));
        // Both flags are "1" here, while the receipt window loads NumberRequired as "0".
        QCOMPARE(w.NumberUnique, QStringLiteral("1"));
        QCOMPARE(w.NumberRequired, QStringLiteral("1"));
        QVERIFY(w.Combo1[1]->isHidden());
        QCOMPARE(w.Label2[6]->text(), QStringLiteral("车号"));
        QVERIFY(!w.Text1[2]->isHidden());
        QVERIFY(!w.Frame1->isHidden());
        QVERIFY(w.Frame1->findChildren<QLabel*>().first()->text().startsWith("1、仓库名称、调拨类型 必须选择"));
    }

    void typeAndSave()
    {
        TransferWorld world;
        auto prompt = world.t.prompt();
        Fywdb w;
        EntryDriver d(w);
        w.Text1[0]->setFocus();
        d.typeEnter("DB-1");
        d.enter(); // sending: 一号仓库
        // Enter on the number moves to Combo1(3), the receiving list. It still holds 一号仓库, the
        // same warehouse as the sending list, which sets up the refusal below.
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(3)"));
        // Equal warehouses are refused with the focus on the sending one.
        d.chooseGoods(1, "A001");
        d.typeEnter("5");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"调入仓库不能等于调出仓库！！"}));
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(4)"));
        // The refused save writes no dbzz row.
        QCOMPARE(world.t.count("dbzz"), 0);

        prompt->clear();
        w.Combo1[3]->setFocus();
        // The edit text is cleared first so the typed name becomes the whole text instead of being
        // added to 一号仓库.
        w.Combo1[3]->setEditText(QString());
        d.typeEnter("二号仓库");
        // A warehouse name that is in the list moves the focus on to Text1(4), the date field.
        QCOMPARE(d.focusName(), QStringLiteral("Text1(4)"));
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        // After the save, Label3 holds the new header key. The line rows must carry this key as
        // dbxulie.
        const QString key = w.Label3->text();
        // rkmc takes the receiving warehouse (two) from Combo1[3] and ckmc the sending one (one).
        // dblx stores the key of the lookup row, not its text.
        QCOMPARE(world.t.rows("SELECT dbdjbm, rkmc, ckmc, dblx FROM dbzz"),
                 std::vector<TextRow>({{"DB-1", QString::number(world.two), QString::number(world.one),
                                        QString::number(world.move)}}));
        // xuhao numbers the lines from 1, and the price is stored as 0 even though A001 was seeded
        // with 1.5.
        QCOMPARE(world.t.rows("SELECT dbxulie, xuhao, dbshu, dbprice FROM dbmx"),
                 std::vector<TextRow>({{key, "1", "5", "0"}}));
        QCOMPARE(world.t.scalar("SELECT dowhy FROM bdusjl"), "商品调拨增加--" + key + "--DB-1");
        QCOMPARE(w.Label1->text(), QStringLiteral("调拨单--修改"));
    }

    void ownTexts()
    {
        TransferWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "db", "DB-7", "2024-02-02", world.two, world.move, world.one,
                                         {{world.a001, 1}});
        const QString k = QString::number(key);
        Fywdb w;
        // Label3 is still empty, so each button only prompts, in the order the buttons were
        // clicked.
        w.Command4->click();
        w.Command3->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要作废的单据！", "请选择需要删除的单据！"}));
        w.Label3->setText(k);
        w.Text1[0]->setText("DB-7");
        // Voiding marks both the header and its line. With one of each, the union gives "作废,作废".
        w.Command4->click();
        QCOMPARE(world.t.scalar("SELECT group_concat(djzt) FROM (SELECT djzt FROM dbzz UNION ALL SELECT djzt FROM dbmx)"),
                 QStringLiteral("作废,作废"));
        w.Command5->click();
        // The export's preset file name is the caption followed by the voucher key.
        QCOMPARE(prompt->fileRequests.back().presetName, "调拨单" + k);
        prompt->clear();
        w.Command3->click();
        // The delete asks for confirmation with the key and number. The following assertions show
        // the fixture's prompt accepts it, because the dbmx rows are removed.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除调拨单：" + k + "--DB-7 ？？建议使用作废功能！！"}));
        QCOMPARE(world.t.count("dbmx"), 0);
        // Ordering by rowid shows the void log entry was written before the delete entry.
        QCOMPARE(world.t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"),
                 std::vector<TextRow>({{"调拨单作废--" + k + "--DB-7"}, {"调拨单删除--" + k + "--DB-7"}}));
        QCOMPARE(w.Label1->text(), QStringLiteral("调拨单--增加"));
        // The void caption is left as the last void set it.
        QCOMPARE(w.Command4->text(), QStringLiteral("取消作废"));
    }
};

QTEST_MAIN(TransferWindowTest)
#include "test_transfer_window.moc"
