// The issue entry window 出库单 driven by keys and clicks: its load (lists, defaults, custom
// fields, tips), a voucher typed and saved and saved again, the header's Enter chain, where each
// refused save puts the user, 新 增, delete and void with their questions and log rows, the
// export's preset name and code column, and the line grid's widths kept per user.
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/column_chooser.h"
#include "common/windows/window_helpers.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/issue_window.h"
#include "xlsx_read.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Column indices taken from VoucherLineEditor. They address grid cells and index the string rows
// passed to setDataRows, so a seeded row's entries must sit at these positions.
constexpr int kCode = VoucherLineEditor::Code, kUnit = VoucherLineEditor::Unit, kQty = VoucherLineEditor::Quantity,
              kPrice = VoucherLineEditor::Price;

// Warehouses, customers, issue types, units and goods, each list with a disabled entry or an
// order that differs from the key order.
struct IssueWorld {
    // Every test builds its own IssueWorld, so each test reads and writes only its own database.
    TestDb t;
    // Keys returned by the seeders. Tests reuse them to seed vouchers and to compare the goods
    // keys stored on lines.
    qint64 one = 0, alpha = 0, sale = 0, a001 = 0, b001 = 0;

    IssueWorld()
    {
        // Seeded first with the true flag. The window's list leaves it out, so 一号仓库 becomes both
        // the first entry and the default.
        seed::warehouse(t, "停用仓库", true);
        one = seed::warehouse(t, "一号仓库");
        seed::warehouse(t, "二号仓库");
        // Beta is seeded before Alpha, yet the load test expects Alpha first, so the list follows
        // the name and not the key order.
        seed::customer(t, "Beta商行");
        alpha = seed::customer(t, "Alpha商行");
        // Aaron would sort ahead of Alpha. After it is flagged yesno = 1 it must be missing from
        // the customer list.
        const qint64 gone = seed::customer(t, "Aaron停用");
        t.open()->exec("UPDATE bdcust SET yesno = 1 WHERE xulie = ?", {gone});
        sale = seed::lookup(t, "cklx", "销售出库");
        seed::lookup(t, "cklx", "借出");
        // A receipt type in a different list. It must not show up among the issue types in
        // Combo1[0].
        seed::lookup(t, "rklx", "采购入库");
        seed::lookup(t, "jldw", "个");
        // The only cklx1 entry. It is offered by the custom combo Combo1[1] but not selected.
        seed::lookup(t, "cklx1", "旧项目");
        a001 = seed::goods(t, "A001", "螺丝钉", "个", 1.5, "M3");
        // The code 007 has leading zeros, which lets exportLines check that the code reaches the
        // workbook as text.
        b001 = seed::goods(t, "007", "垫片", "片", 0.2);
    }

    // The dowhy column in the order rows were inserted. Tests compare the whole list, so any extra
    // log row breaks them.
    QStringList log() const
    {
        QStringList out;
        for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
            out << r.at(0);
        return out;
    }
};
} // namespace

class IssueWindowTest : public QObject {
    Q_OBJECT
private slots:
    void loadFillsTheWindow()
    {
        IssueWorld world;
        // Both flags are set, but only check13 belongs to the issue. NumberUnique turns "1" while
        // NumberRequired stays "0".
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check13', '1'), ('check16', '1')");
        Fywck w;
        QCOMPARE(w.windowTitle(), QStringLiteral("出库单"));
        QCOMPARE(w.Label1->text(), QStringLiteral("出库单--增加"));
        QCOMPARE(w.Label3->text(), QString());
        // When nothing is saved, the date box defaults to today in yyyy-MM-dd.
        QCOMPARE(w.Text1[4]->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(EntryDriver::listItems(w.Combo1[4]), QStringList({"一号仓库", "二号仓库"}));
        QCOMPARE(w.Combo1[4]->currentText(), QStringLiteral("一号仓库"));
        QCOMPARE(EntryDriver::listItems(w.Combo1[3]), QStringList({"Alpha商行", "Beta商行"}));
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("Alpha商行"));
        QCOMPARE(EntryDriver::listItems(w.Combo1[0]), QStringList({"销售出库", "借出"}));
        QCOMPARE(w.Combo1[0]->currentText(), QStringLiteral("销售出库"));
        QCOMPARE(EntryDriver::listItems(w.Combo1[1]), QStringList({"旧项目"}));
        // The custom combo has items but starts with an empty selection.
        QCOMPARE(w.Combo1[1]->currentText(), QString());
        QCOMPARE(EntryDriver::listItems(w.Combo2), QStringList({"个"}));
        // The issue's own flags: check13 unique; the receipt's check16 does not count here.
        QCOMPARE(w.NumberUnique, QStringLiteral("1"));
        QCOMPARE(w.NumberRequired, QStringLiteral("0"));
        QVERIFY(!w.Check1->isChecked());
        QVERIFY(w.Frame1->isHidden());
        QVERIFY(!w.Command9->isEnabled());
        QCOMPARE(w.Command4->text(), QStringLiteral("作 废"));
        // The grid holds the header row plus one blank line row, and its captions are the header's
        // texts.
        QCOMPARE(w.MSH1->Rows(), 2);
        QCOMPARE(w.MSH1->gridModel()->rowTexts(0),
                 QStringList({"序号", "编码", "商品名称", "规格型号", "单位", "数量", "单价", "金额"}));
    }

    // Each row sets ShowTips and, unless the value is "-", one text24 caption row. The default
    // caption 出库类型一 hides the custom field just as no row does, while an empty caption still shows
    // it.
    void tipsAndCustomFields_data()
    {
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("text24"); // "-" = no row
        QTest::addColumn<bool>("shown");
        QTest::newRow("no caption row") << "1" << "-" << false;
        QTest::newRow("default caption") << "0" << "出库类型一" << false;
        QTest::newRow("own caption") << "1" << "项目" << true;
        QTest::newRow("empty caption") << "2" << "" << true;
    }
    void tipsAndCustomFields()
    {
        QFETCH(QString, tips);
        QFETCH(QString, text24);
        QFETCH(bool, shown);
        IssueWorld world;
        // loginState is global and is set before the window is built, so that loading sees it.
        loginState().ShowTips = tips;
        if (text24 != "-")
            world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('text24', ?)", {text24});
        Fywck w;
        QCOMPARE(w.Frame1->isHidden(), tips != "1");
        QCOMPARE(w.Label2[3]->isHidden(), !shown);
        QCOMPARE(w.Combo1[1]->isHidden(), !shown);
        if (shown)
            QCOMPARE(w.Label2[3]->text(), text24);
        // The other three custom fields have no caption row.
        QVERIFY(w.Combo1[2]->isHidden() && w.Text1[1]->isHidden() && w.Text1[2]->isHidden());
    }

    // A voucher typed by keys through the header chain and the line grid, saved, then saved
    // again as a change of the same voucher.
    void typeAndSave()
    {
        IssueWorld world;
        // The prompt captures message boxes so that their texts and titles can be compared in
        // order.
        auto prompt = world.t.prompt();
        Fywck w;
        EntryDriver d(w);
        // typeEnter types the text and presses Enter. Each focusName check then follows the
        // header's Enter chain one step.
        w.Text1[0]->setFocus();
        d.typeEnter("CK-1");
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(4)"));
        // The warehouse already shows its default, so it is cleared first and the typed name
        // becomes the whole text.
        w.Combo1[4]->setEditText(QString());
        d.typeEnter("二号仓库");
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(3)"));
        // Enter on the customer keeps the default Alpha商行, and the stored row later shows that
        // customer.
        d.enter();
        QCOMPARE(d.focusName(), QStringLiteral("Text1(4)"));
        w.Text1[4]->clear();
        d.typeEnter("2024-03-28");
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(0)"));
        w.Combo1[0]->setEditText(QString());
        d.typeEnter("借出");
        // Enter on the type leaves focus there, because the type is the chain's last box.
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(0)"));

        d.chooseGoods(1, "A001");
        d.typeEnter("5");
        // The second line's code is typed, and then 007 is picked from the list that appears.
        d.typeEnter("007");
        d.pick("007");
        d.typeEnter("2.5");
        QCOMPARE(d.lineCount(), 3);
        w.Command2->click();

        // A single message appears, and its title differs from the refusals' "提示！！".
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        // The new key is the largest xulie in ckzz, and the window shows it in both Label3 and
        // Label4[3].
        const QString key = world.t.scalar("SELECT max(xulie) FROM ckzz");
        QCOMPARE(w.Label3->text(), key);
        QCOMPARE(w.Label4[3]->text(), key);
        QCOMPARE(w.Label1->text(), QStringLiteral("出库单--修改"));
        // No prices were typed, so the stored amount is 0. The date typed in the header is stored
        // with the voucher.
        QCOMPARE(world.t.rows("SELECT ckdjbm, ckdate, c.csmc, t.bsmc, k.ckmc, jine, usbm, a.djzt FROM ckzz a "
                              "JOIN bdcust c ON a.custbm = c.xulie JOIN bdcombo t ON a.cklx = t.xulie "
                              "JOIN bdck k ON a.ckmc = k.xulie"),
                 std::vector<TextRow>({{"CK-1", "2024-03-28", "Alpha商行", "借出", "二号仓库", "0", "管理员", "正常"}}));
        QCOMPARE(world.t.rows("SELECT xuhao, spbm, jldw, ckshu, ckprice, ckdate FROM ckmx WHERE ckxulie = ? "
                              "ORDER BY xuhao",
                              {key}),
                 std::vector<TextRow>({{"1", QString::number(world.a001), "个", "5", "0", "2024-03-28"},
                                       {"2", QString::number(world.b001), "片", "2.5", "0", "2024-03-28"}}));
        // Log rows read action--key--number.
        QCOMPARE(world.log(), QStringList({"商品出库增加--" + key + "--CK-1"}));

        // Saved again after a line was dropped: the same voucher, its lines replaced.
        prompt->clear();
        // Row 1 is selected and Command8 drops it. The remaining 2.5 line is then stored as xuhao
        // 1.
        w.MSH1->setCurrentCell(1, kCode);
        w.Command8->click();
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        // After a change save Label4[3] is cleared, while Label3 keeps the key.
        QCOMPARE(w.Label4[3]->text(), QString());
        // There is still one header row, so the second save updated the voucher rather than adding
        // one.
        QCOMPARE(world.t.count("ckzz"), 1);
        QCOMPARE(world.t.rows("SELECT xuhao, ckshu FROM ckmx"), std::vector<TextRow>({{"1", "2.5"}}));
        QCOMPARE(world.log().last(), "商品出库修改--" + key + "--CK-1");
    }

    // An empty number or warehouse keeps focus in place. Enter on the type or on the custom remark
    // leads nowhere else.
    void headerEnterChain_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty number stays") << "Text1(0)" << "" << "Text1(0)";
        QTest::newRow("number") << "Text1(0)" << "1" << "Combo1(4)";
        QTest::newRow("empty warehouse stays") << "Combo1(4)" << "" << "Combo1(4)";
        QTest::newRow("customer") << "Combo1(3)" << "x" << "Text1(4)";
        QTest::newRow("date") << "Text1(4)" << "x" << "Combo1(0)";
        QTest::newRow("type ends the chain") << "Combo1(0)" << "x" << "Combo1(0)";
        QTest::newRow("custom remark") << "Text1(1)" << "x" << "Text1(1)";
    }
    void headerEnterChain()
    {
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, to);
        IssueWorld world;
        // This caption row is inserted so the custom remark box Text1(1) takes part; without
        // caption rows the custom boxes stay hidden.
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('text26', '联系人')");
        Fywck w;
        EntryDriver d(w);
        // The pick list goes away when the header is used.
        d.clickCell(1, kCode);
        d.typeEnter("A00");
        QVERIFY(w.MSF1->isVisible());
        // Controls are found by object name, the same names that focusName returns, such as
        // "Combo1(4)".
        auto* box = w.findChild<QWidget*>(from);
        // The box is cleared so the typed text, empty in some rows, is its whole value.
        setControlText(box, QString());
        box->setFocus();
        QVERIFY(!w.MSF1->isVisible());
        d.typeEnter(text);
        QCOMPARE(d.focusName(), to);
    }

    // A focus of one word is a control name. "cell r c" means the grid editor is open on that
    // cell, and "unit r c" means the unit combo sits on that cell.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // a control, or "cell r c" / "unit r c"
        QTest::newRow("date") << "date" << "出库日期格式不对！！" << "Text1(4)";
        QTest::newRow("number required") << "check17" << "请输入单据号码！！" << "Text1(0)";
        QTest::newRow("type") << "no type" << "请选择出库类型！！" << "Combo1(0)";
        QTest::newRow("customer") << "no customer" << "请选择客商名称！！" << "Combo1(3)";
        QTest::newRow("warehouse unknown") << "unknown warehouse" << "仓库名称不存在，请先进行仓库名称增加！"
                                           << "Combo1(4)";
        QTest::newRow("no lines") << "no lines" << "单据内容不能为空！！" << "cell 1 1";
        QTest::newRow("second quantity") << "second quantity" << "单据内容：第2行，数量不能为空！！" << "cell 2 5";
        QTest::newRow("price") << "price" << "单据内容：第1行，单价不能为空！！" << "cell 1 6";
        QTest::newRow("unit") << "unit" << "计量单位不存在，请先重新选择！" << "unit 2 4";
        QTest::newRow("stock") << "stock" << "007--垫片--库存不能为负数！" << "Command2";
    }
    void saveRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        IssueWorld world;
        auto prompt = world.t.prompt();
        // The option flags are set before the window is built, and each one turns on one check in
        // the save.
        if (change == "check17")
            world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check17', '1')");
        if (change == "price")
            loginState().PriceRequired = "1";
        if (change == "unit")
            loginState().UnitConversion = "1";
        if (change == "stock")
            loginState().NoNegativeStock = "1";
        // The receipt puts 5 of A001 and 1 of 007 into 一号仓库. Issuing 2 of 007 would leave -1,
        // which NoNegativeStock refuses; the 1 of A001 would not go negative.
        seed::voucher(world.t, "rk", "R", "2024-01-01", world.alpha, seed::lookup(world.t, "rklx", "期初"), world.one,
                      {{world.a001, 5}, {world.b001, 1}});
        Fywck w;
        EntryDriver d(w);
        // Two filled lines and a blank third. No prices are given.
        std::vector<QStringList> rows = {{"1", "A001", "螺丝钉", "M3", "个", "1", "", ""},
                                         {"2", "007", "垫片", "", "片", "2", "", ""},
                                         {"3", "", "", "", "", "", "", ""}};
        if (change == "second quantity")
            rows[1][kQty].clear();
        // Line two is filled but the first row is blank, and that alone refuses the save, leaving
        // the editor on row 1, column 1.
        if (change == "no lines")
            rows = {{"", "", "", "", "", "", "", ""}, {"2", "007", "垫片", "", "片", "2", "", ""}};
        if (change == "price")
            rows[1][kPrice] = "3";
        w.MSH1->setDataRows(rows);
        // The cursor is parked on the blank third line before saving.
        w.MSH1->setCurrentCell(3, kCode);
        if (change == "date")
            w.Text1[4]->setText("2024-02-30");
        if (change == "no type")
            w.Combo1[0]->setEditText(QString());
        if (change == "no customer")
            w.Combo1[3]->setEditText(QString());
        if (change == "unknown warehouse")
            w.Combo1[4]->setEditText("三号仓库");
        // Focus is put on the save button first. The stock refusal moves nothing, so Command2
        // keeps focus.
        w.Command2->setFocus();
        w.Command2->click();

        QCOMPARE(prompt->texts(), QStringList({message}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // After every refusal nothing is stored and no key is shown.
        QCOMPARE(world.t.count("ckzz"), 0);
        QCOMPARE(w.Label3->text(), QString());
        const QStringList where = focus.split(' ');
        if (where.size() == 1) {
            QCOMPARE(d.focusName(), focus);
        } else if (where[0] == "cell") {
            QVERIFY(d.cellEditorOn(where[1].toInt(), where[2].toInt()));
        } else {
            QCOMPARE(d.focusName(), QStringLiteral("Combo2"));
            QCOMPARE(w.MSH1->Row(), where[1].toInt());
            QCOMPARE(w.MSH1->Col(), where[2].toInt());
            QCOMPARE(w.Combo2->currentText(), QStringLiteral("片"));
        }
        // Without prices the lines checked before the refusal read "0".
        if (change == "second quantity")
            QCOMPARE(d.cell(1, kPrice), QStringLiteral("0"));
    }

    // A custom type is stored as typed and remembered cleaned; the list offers it at once while
    // the box keeps what was typed.
    void rememberedCustomType()
    {
        IssueWorld world;
        // The caption row makes Combo1[1] visible and usable.
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('text24', '项目')");
        Fywck w;
        w.MSH1->setDataRows({{"1", "A001", "螺丝钉", "M3", "个", "1", "", ""}});
        // "A B" is stored with its space, while the list gains "AB" after 旧项目, and the box still
        // shows "A B".
        w.Combo1[1]->setEditText("A B");
        w.Command2->click();
        QCOMPARE(world.t.scalar("SELECT cklx1 FROM ckzz"), QStringLiteral("A B"));
        QCOMPARE(EntryDriver::listItems(w.Combo1[1]), QStringList({"旧项目", "AB"}));
        QCOMPARE(w.Combo1[1]->currentText(), QStringLiteral("A B"));
    }

    void newVoucher_data()
    {
        // The flag sets Check1, which decides what 新 增 keeps.
        QTest::addColumn<bool>("inherit");
        QTest::newRow("inherit") << true;
        QTest::newRow("clear") << false;
    }
    void newVoucher()
    {
        QFETCH(bool, inherit);
        IssueWorld world;
        Fywck w;
        w.Text1[0]->setText("N1");
        w.Text1[1]->setText("r1");
        w.Text1_3->setPlainText("备注");
        w.Text1[4]->setText("2024-01-05");
        w.Combo1[1]->setEditText("t1");
        w.Combo1[3]->setEditText("Beta商行");
        w.MSH1->setDataRows({{"1", "A001", "螺丝钉", "M3", "个", "1", "0", "0"}, {"2", "", "", "", "", "", "", ""}});
        // These lines fake a loaded voucher shown for change, with the void caption already
        // flipped.
        w.Label3->setText("10001");
        w.Label1->setText("出库单--修改");
        w.Command4->setText("取消作废");
        w.Check1->setChecked(inherit);
        // 新 增 clears the key and the title and resets the grid to the header plus one blank row.
        w.Command1->click();

        QCOMPARE(w.Label3->text(), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("出库单--增加"));
        QCOMPARE(w.MSH1->Rows(), 2);
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1), QStringList(8, QString()));
        // Number, remark, note and custom type survive only when Check1 is ticked.
        QCOMPARE(w.Text1[0]->text(), inherit ? "N1" : "");
        QCOMPARE(w.Text1[1]->text(), inherit ? "r1" : "");
        QCOMPARE(w.Text1_3->toPlainText(), inherit ? "备注" : "");
        QCOMPARE(w.Combo1[1]->currentText(), inherit ? "t1" : "");
        // Date, customer, warehouse and type stay either way; so does the void caption.
        QCOMPARE(w.Text1[4]->text(), QStringLiteral("2024-01-05"));
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("Beta商行"));
        // The warehouse was never touched, so it keeps its loaded default.
        QCOMPARE(w.Combo1[4]->currentText(), QStringLiteral("一号仓库"));
        QCOMPARE(w.Command4->text(), QStringLiteral("取消作废"));
    }

    void deleteVoucher()
    {
        IssueWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "ck", "N7", "2024-01-02", world.alpha, world.sale, world.one,
                                         {{world.a001, 2}});
        Fywck w;
        // Without a key in Label3 there is nothing to delete, and only the message appears.
        w.Command3->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的单据！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));

        const QString k = QString::number(key);
        w.Label3->setText(k);
        w.Text1[0]->setText("N7");
        w.Combo1[3]->setEditText("Beta商行");
        // The window's customer differs from the stored one. The question is built from Label3 and
        // the number box.
        w.MSH1->setDataRows({{"1", "A001", "螺丝钉", "M3", "个", "2.00", "0.00", "0.00"}});
        prompt->clear();
        // The question is answered no, so the row stays and the key stays shown.
        prompt->answers = {false};
        w.Command3->click();
        QCOMPARE(prompt->messages.size(), size_t(1));
        QVERIFY(prompt->messages[0].question);
        QCOMPARE(prompt->lastText(), "是否真的删除出库单：" + k + "--N7 ？？建议使用作废功能！！");
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(world.t.count("ckzz"), 1);
        QCOMPARE(w.Label3->text(), k);

        prompt->clear();
        // With Check1 ticked, the reset after the deletion keeps the number and the customer, as 新
        // 增 does.
        w.Check1->setChecked(true);
        w.Command3->click();
        // This time the question goes through: the header and its lines are removed and one log
        // row is added.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除出库单：" + k + "--N7 ？？建议使用作废功能！！"}));
        QCOMPARE(world.t.count("ckzz"), 0);
        QCOMPARE(world.t.count("ckmx"), 0);
        QCOMPARE(world.log(), QStringList({"出库单删除--" + k + "--N7"}));
        QCOMPARE(w.Label3->text(), QString());
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("N7"));
        QCOMPARE(w.Combo1[3]->currentText(), QStringLiteral("Beta商行"));
        QCOMPARE(w.MSH1->Rows(), 2);
        QCOMPARE(w.MSH1->TextMatrix(1, kCode), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("出库单--增加"));

        // Deleted meanwhile elsewhere: the kind's message, nothing logged.
        w.Label3->setText(k);
        prompt->clear();
        w.Command3->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("该出库单已经被删除！！"));
        QCOMPARE(world.log().size(), 1);
        QCOMPARE(w.Label3->text(), k);
    }

    void voidTwice()
    {
        IssueWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "ck", "N8", "2024-01-02", world.alpha, world.sale, world.one,
                                         {{world.a001, 2}, {world.b001, 1}});
        Fywck w;
        w.Command4->click();
        // Without a key, voiding is refused with its own message.
        QCOMPARE(prompt->texts(), QStringList({"请选择需要作 废的单据！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));

        const QString k = QString::number(key);
        w.Label3->setText(k);
        w.Text1[0]->setText("N8");
        prompt->clear();
        // Joins the header status with each line status, so two lines give three values.
        const auto statuses = [&] {
            return world.t.scalar("SELECT group_concat(djzt) FROM (SELECT djzt FROM ckzz UNION ALL "
                                  "SELECT djzt FROM ckmx)");
        };
        // Voiding asks nothing. It marks the header and every line, flips the caption and shows
        // the title for change.
        w.Command4->click();
        QCOMPARE(statuses(), QStringLiteral("作废,作废,作废"));
        QCOMPARE(w.Command4->text(), QStringLiteral("取消作废"));
        QCOMPARE(w.Label1->text(), QStringLiteral("出库单--修改"));
        w.Command4->click();
        QCOMPARE(statuses(), QStringLiteral("正常,正常,正常"));
        QCOMPARE(w.Command4->text(), QStringLiteral("作 废"));
        // Neither click showed a message, yet each one wrote its own log row.
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(world.log(), QStringList({"出库单作废--" + k + "--N8", "出库单取消作废--" + k + "--N8"}));
    }

    // 导 出 offers "出库单" and the key; the goods code stays text in the workbook.
    void exportLines()
    {
        IssueWorld world;
        auto prompt = world.t.prompt();
        const QString file = world.t.folder() + "/lines.xlsx";
        Fywck w;
        w.MSH1->setDataRows({{"1", "007", "垫片", "", "片", "2", "0", "0"}});
        // The first file request is cancelled and the second returns the path.
        prompt->fileChoices = {std::nullopt, file};
        // The cancelled request offers the bare name and shows no message.
        w.Command5->click();
        QCOMPARE(prompt->fileRequests.back().presetName, QStringLiteral("出库单"));
        QCOMPARE(prompt->texts(), QStringList());
        w.Label3->setText("10005");
        w.Command5->click();
        // With a key in Label3, the preset name gets the key appended.
        QCOMPARE(prompt->fileRequests.back().presetName, QStringLiteral("出库单10005"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("你好！"));
        const auto cells = readSheet1(file);
        // B2 is the first line's code and stays a string, so 007 keeps its zeros, while F2, the
        // quantity, is a number.
        QCOMPARE(cells.value("B2").kind, XlsxCell::String);
        QCOMPARE(cells.value("B2").text, QStringLiteral("007"));
        QCOMPARE(cells.value("F2").kind, XlsxCell::Number);
        // Exporting writes no log row.
        QCOMPARE(world.log(), QStringList());
    }

    // Widths are the user's: saved at close under fywck (an untouched column as 1000, a column
    // hidden by the chooser as 0) and back at the next opening.
    void layoutKeptPerUser()
    {
        IssueWorld world;
        {
            Fywck w;
            // Column 2 set to 3000 is saved as xs3, so xsN holds column N-1. Untouched column 0
            // goes to xs1 as 1000, and hidden column 5 goes to xs6 as 0.
            w.MSH1->setColWidth(2, 3000);
            // Command6 shows the chooser Pic1. Row 5 of its list is the quantity column, which the
            // two chooser buttons then hide.
            w.Command6->click();
            QVERIFY(!w.Pic1->isHidden());
            w.Pic1->List1->setCurrentRow(5); // 数量
            w.Pic1->Command12->click();
            w.Pic1->Command10->click();
            QCOMPARE(w.MSH1->ColWidth(kQty), 0);
            w.Command7->click();
        }
        QCOMPARE(world.t.rows("SELECT djmc, usbm, xs1, xs3, xs6 FROM bdxs"),
                 std::vector<TextRow>({{"fywck", loginState().CurrentUserKey, "1000", "3000", "0"}}));
        Fywck again;
        QCOMPARE(again.MSH1->ColWidth(2), 3000);
        QCOMPARE(again.MSH1->ColWidth(kQty), 0);
        // A column never touched comes back at 1000.
        QCOMPARE(again.MSH1->ColWidth(kUnit), 1000);
    }
};

QTEST_MAIN(IssueWindowTest)
#include "test_issue_window.moc"
