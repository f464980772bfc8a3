// The goods window 商品档案: the save's refusals in order with their focus, add, modify and
// delete through the form with the guards and log rows, a row deleted on another machine, prices
// kept at their stored value, remembered custom types, the inherit box, custom captions, the
// query, the export of codes as text, the column chooser and the saved layout.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/windows/column_chooser.h"
#include "fixture.h"
#include "masterdata/goods_records.h"
#include "masterdata/windows/goods_window.h"
#include "seed.h"
#include "window_test_helpers.h"
#include "xlsx_read.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// Tests read rows by position: 3 price, 4 upper limit, 5 lower limit, 10 unit, 11 the goods type's
// key, 12 the first custom type, 15 the disabled flag.
const QString kFoodsColumns = "spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, splx, lx1, lx2, lx3, yesno";

// Units 个 and kg, the goods type 五金, and captions for 类型一 (颜色) and 备注一 (产地).
struct Scene {
    TestDb t;
    qint64 hardware;
    Scene()
    {
        seed::lookup(t, "jldw", "个");
        seed::lookup(t, "jldw", "kg");
        // The key is kept because saved goods store their type as this lookup key.
        hardware = seed::lookup(t, "splx", "五金");
        // 耗材 gives the modify step a second known type to switch to.
        seed::lookup(t, "splx", "耗材");
        seed::lookup(t, "text10", "颜色");
        seed::lookup(t, "text11", "商品类型二"); // equal to its default: not in use
        seed::lookup(t, "text13", "产地");
    }
};

// Row 0 is the header, and -1 means no grid row holds the code.
int gridRowOf(const Fbdsp& w, const QString& code) { return gridRowWith(*w.MSH1, kGoodsCodeColumn, code); }

void loadCode(Fbdsp& w, const QString& code)
{
    const int row = gridRowOf(w, code);
    // A failure returns only from this helper; row > 0 rejects both the header and a missing code.
    QVERIFY(row > 0);
    emit w.MSH1->gridDoubleClicked(row, 1);
}

TextRow goodsRow(const TestDb& t, const QString& code)
{
    // An unknown code gives an empty TextRow.
    const auto rows = t.rows("SELECT " + kFoodsColumns + " FROM bdfoods WHERE spbm = ?", {code});
    return rows.empty() ? TextRow() : rows.front();
}

// The combos get edit text, not a chosen item, so the save must match the typed unit and type
// against the lookups.
void fillBoxes(Fbdsp& w, const QString& name, const QString& code, const QString& unit, const QString& type)
{
    w.Text1[1]->setText(name);
    w.Text1[2]->setText(code);
    w.Combo1[0]->setEditText(unit);
    w.Combo1[1]->setEditText(type);
}
} // namespace

class GoodsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("type");
        // Price, upper and lower limit go into Text1[4], [5] and [6]. Each box is checked in turn
        // and, when empty, gets 0, 100000 or 0 before the next is checked, which explains
        // numbersAfter: "|x|" leaves "0|x|".
        QTest::addColumn<QString>("numbers"); // price|upper|lower as typed
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("numbersAfter"); // the number boxes after the refusal
        QTest::newRow("all empty: the name first") << "" << "" << "" << "" << "||" << "商品名称不能为空！"
                                                   << "Text1(1)" << "||";
        QTest::newRow("code") << "螺丝" << "" << "" << "" << "||" << "商品编码不能为空！" << "Text1(2)" << "||";
        // An empty unit is refused before any number is checked, so the number boxes stay as
        // typed.
        QTest::newRow("unit") << "螺丝" << "S1" << "" << "" << "||" << "计量单位不能为空！" << "Combo1(0)" << "||";
        QTest::newRow("letters among the price digits")
            << "螺丝" << "S1" << "个" << "五金" << "12a|x|y" << "标准价格必须为数字！" << "Text1(4)" << "12a|x|y";
        // Blanks do not count as empty in the price box: they are kept and refused as no number,
        // unlike empty text, which becomes 0.
        QTest::newRow("price of blanks only is no number")
            << "螺丝" << "S1" << "个" << "五金" << "  ||" << "标准价格必须为数字！" << "Text1(4)" << "  ||";
        QTest::newRow("upper limit, empty price set to 0")
            << "螺丝" << "S1" << "个" << "五金" << "|x|" << "最高库存必须为数字！" << "Text1(5)" << "0|x|";
        QTest::newRow("lower limit") << "螺丝" << "S1" << "个" << "五金" << "|| 1..2" << "最低库存必须为数字！"
                                     << "Text1(6)" << "0|100000| 1..2";
        // The unit's existence is checked only after all three numbers, so the defaults are
        // already in the boxes when it refuses.
        QTest::newRow("unknown unit, defaults stay in the boxes")
            << "螺丝" << "S1" << "吨" << "五金" << "||" << "计量单位不存在，请先进行类型管理增加！" << "Combo1(0)"
            << "0|100000|0";
        QTest::newRow("empty goods type") << "螺丝" << "S1" << "个" << "" << "||"
                                          << "商品类型不存在，请先进行类型管理增加！" << "Combo1(1)" << "0|100000|0";
        QTest::newRow("unknown goods type") << "螺丝" << "S1" << "个" << "工具" << "1|2|3"
                                            << "商品类型不存在，请先进行类型管理增加！" << "Combo1(1)" << "1|2|3";
        // Code uniqueness ignores case, so "ab-1" clashes with the seeded "AB-1", and it is
        // checked after unit and type.
        QTest::newRow("code of another item in other case")
            << "螺丝" << "ab-1" << "个" << "五金" << "||" << "商品编码不能重复！" << "Text1(2)" << "0|100000|0";
        QTest::newRow("names may repeat; unit and type in other case")
            << "旧货" << "S1" << "KG" << "五金" << "1,250.5|-3|1e2" << "" << "" << "||";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, unit);
        QFETCH(QString, type);
        QFETCH(QString, numbers);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, numbersAfter);
        Scene s;
        seed::goods(s.t, "AB-1", "旧货");
        auto prompt = s.t.prompt();
        Fbdsp w;
        w.show();
        // The window must be active for focusName to report where a refusal sends the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fillBoxes(w, name, code, unit, type);
        // Every data row has exactly two bars, so the split always gives the three parts the loop
        // reads.
        const QStringList n = numbers.split('|');
        for (int i = 0; i < 3; ++i)
            w.Text1[4 + i]->setText(n[i]);
        // Focus starts on the spec box so the focus check proves the refusal moved it.
        w.Text1[3]->setFocus();
        w.Command1->click();

        if (message.isEmpty()) {
            QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
            QCOMPARE(goodsRow(s.t, "S1").mid(0, 6), TextRow({"旧货", "S1", "", "1250.5", "-3", "100"}));
            // The unit is stored in the case it was typed, "KG", though it matched the lookup
            // "kg".
            QCOMPARE(goodsRow(s.t, "S1").at(10), QStringLiteral("KG")); // the unit as typed
            return;
        }
        QCOMPARE(prompt->texts(), QStringList({message}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(focusName(), focus);
        QCOMPARE(QStringList({w.Text1[4]->text(), w.Text1[5]->text(), w.Text1[6]->text()}).join('|'), numbersAfter);
        QCOMPARE(s.t.count("bdfoods"), 1);
        // A refusal writes no bdusjl log row and leaves the seeded item as the only row.
        QCOMPARE(s.t.count("bdusjl"), 0);
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));
    }

    // Add, modify and delete through the form: messages, rows, log rows, grid, lists and modes.
    void addModifyDelete()
    {
        Scene s;
        auto prompt = s.t.prompt();
        Fbdsp w;
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));
        fillBoxes(w, "六角螺栓", "M8-40", "个", "五金");
        w.Text1[3]->setText("M8×40");
        // The price is stored as 0.356 but shown in the grid rounded to two places as 0.36. The
        // empty limits are stored as 100000 and 0.
        w.Text1[4]->setText("0.356");
        w.Text1[7]->setText("镀锌");
        w.Text1[8]->setText("宁波 北仑");
        // The custom type keeps its blank in the goods row, while the remembered list entry drops
        // it.
        w.Combo1[2]->setEditText("银 白");
        w.Check1->setChecked(true);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(goodsRow(s.t, "M8-40"), TextRow({"六角螺栓", "M8-40", "M8×40", "0.356", "100000", "0", "镀锌",
                                                  "宁波 北仑", "", "", "个", QString::number(s.hardware), "银 白", "",
                                                  "", "True"}));
        const QString key = s.t.scalar("SELECT xulie FROM bdfoods WHERE spbm = 'M8-40'");
        QCOMPARE(logActions(s.t), QStringList({"商品档案增加--六角螺栓--M8-40"}));
        // The log row records this machine in its ipus column.
        QCOMPARE(s.t.scalar("SELECT ipus FROM bdusjl"), machineText());
        // The custom type is remembered without its blank and offered in the list.
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = 'splx1' AND bsmc = '银白'"), QStringLiteral("1"));
        QCOMPARE(comboItems(w.Combo1[2]), QStringList({"银白"}));
        QCOMPARE(w.Label3[0]->text(), QString()); // cleared with the edit area
        // Back to add mode, the grid shows the new row with the price formatted.
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));
        QCOMPARE(w.Text1[1]->text(), QString());
        QCOMPARE(w.Combo1[0]->currentText(), QString());
        QVERIFY(!w.Check1->isChecked());
        const int row = gridRowOf(w, "M8-40");
        QCOMPARE(w.MSH1->TextMatrix(row, 0), key);
        // Column 4 is the price, formatted to two decimals on the first fill.
        QCOMPARE(w.MSH1->TextMatrix(row, 4), QStringLiteral("0.36"));
        QCOMPARE(w.MSH1->TextMatrix(row, 12), QStringLiteral("五金"));
        QCOMPARE(w.MSH1->TextMatrix(row, 16), QStringLiteral("是"));

        // Double-click loads the row; a save writes it back by its key.
        prompt->clear();
        emit w.MSH1->gridDoubleClicked(0, 1); // the header row: nothing
        QCOMPARE(w.Text1[0]->text(), QString());
        loadCode(w, "M8-40");
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---修改"));
        QCOMPARE(w.Text1[0]->text(), key);
        QCOMPARE(w.Text1[8]->text(), QStringLiteral("宁波 北仑"));
        QCOMPARE(w.Combo1[1]->currentText(), QStringLiteral("五金"));
        QVERIFY(w.Check1->isChecked());
        w.Text1[1]->setText("外六角螺栓");
        w.Combo1[1]->setEditText("耗材");
        w.Combo1[2]->setEditText("银白"); // already remembered: no second row
        w.Check1->setChecked(false);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        // The count stays at 1 because a modify writes the loaded row back by its key instead of
        // inserting.
        QCOMPARE(s.t.count("bdfoods"), 1);
        const TextRow changed = goodsRow(s.t, "M8-40");
        QCOMPARE(changed.at(0), QStringLiteral("外六角螺栓"));
        QCOMPARE(changed.at(3), QStringLiteral("0.356")); // the stored price, not the shown "0.36"
        // The goods row stores the chosen type as the key of its bdcombo row.
        QCOMPARE(changed.at(11), s.t.scalar("SELECT xulie FROM bdcombo WHERE bsmc = '耗材'"));
        QCOMPARE(changed.at(15), QStringLiteral("False"));
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = 'splx1'"), QStringLiteral("1"));
        // A modify log row carries the key and then the new name, while an add row carries the
        // name and then the code.
        QCOMPARE(logActions(s.t).last(), "商品档案修改--" + key + "--外六角螺栓");
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));

        // Delete: nothing loaded, then No, then a guard, then done.
        prompt->clear();
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的商品！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        prompt->clear();
        loadCode(w, "M8-40");
        prompt->answers = {false};
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：M8-40--外六角螺栓  ？？"}));
        // The confirmation's title is taken from the first message, since later messages in a
        // click carry 提示！！.
        QCOMPARE(prompt->messages[0].title, QStringLiteral("青禾仓库管理"));
        QCOMPARE(s.t.count("bdfoods"), 1);

        const qint64 store = seed::warehouse(s.t, "一号库");
        const qint64 cust = seed::customer(s.t, "甲公司");
        // A voided issue with a line for this item still blocks the delete.
        const qint64 issue = seed::voucher(s.t, "ck", "1", "2024-03-01", cust, 0, store, {{key.toLongLong(), 1}}, "作废");
        prompt->clear();
        w.Command2->click();
        // The guard runs only after the question is answered, so both texts appear and nothing is
        // removed.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：M8-40--外六角螺栓  ？？", "不能删除！已经有出库单！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(s.t.count("bdfoods"), 1);
        QCOMPARE(w.Text1[0]->text(), key); // the form stays as it was
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---修改"));

        // Only the issue's detail rows in ckmx are removed, and that alone lets the delete
        // through.
        s.t.open()->exec("DELETE FROM ckmx WHERE ckxulie = ?", {issue});
        prompt->clear();
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：M8-40--外六角螺栓  ？？", "删除成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(s.t.count("bdfoods"), 0);
        QCOMPARE(logActions(s.t).last(), "商品档案删除--" + key + "--外六角螺栓");
        QCOMPARE(gridRowOf(w, "M8-40"), -1);
        QCOMPARE(w.Text1[0]->text(), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));
    }

    // A goods item deleted on another machine while shown here.
    void rowDeletedElsewhere_data()
    {
        QTest::addColumn<bool>("save"); // else delete
        QTest::newRow("modify") << true;
        QTest::newRow("delete") << false;
    }
    void rowDeletedElsewhere()
    {
        QFETCH(bool, save);
        Scene s;
        const qint64 key = seed::goods(s.t, "S1", "螺丝");
        // The seeded item gets a known type, so the save gets past the type check and reaches the
        // check for the vanished row.
        s.t.open()->exec("UPDATE bdfoods SET splx = ?", {s.hardware});
        auto prompt = s.t.prompt();
        Fbdsp w;
        loadCode(w, "S1");
        // A new custom type is typed so the bdcombo count can show it is not remembered when the
        // row has gone.
        w.Combo1[2]->setEditText("红色");
        s.t.open()->exec("DELETE FROM bdfoods WHERE xulie = ?", {key});
        (save ? w.Command1 : w.Command2)->click();
        QCOMPARE(prompt->texts().last(), QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // The vanished row must stop both paths before any success message is shown.
        QVERIFY(!prompt->texts().contains("修改成功！！") && !prompt->texts().contains("删除成功！！"));
        QCOMPARE(s.t.count("bdfoods"), 0);
        QCOMPARE(s.t.count("bdusjl"), 0);
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = 'splx1'"), QStringLiteral("0"));
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---修改"));
    }

    // A price shown rounded is written back at its stored value unless the box was edited.
    void storedPriceKept_data()
    {
        QTest::addColumn<QString>("typed"); // "" = left as loaded
        QTest::addColumn<QString>("stored");
        QTest::newRow("unchanged") << "" << "12.345";
        QTest::newRow("edited") << "12.3" << "12.3";
        // The box is compared with the text it showed, not tracked for edits, so retyping "12.35"
        // over "12.35" still writes back 12.345.
        QTest::newRow("retyped as shown is unchanged") << "12.35" << "12.345";
    }
    void storedPriceKept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Scene s;
        // A price of 12.345 is shown as 12.35, so the stored and shown values differ.
        seed::goods(s.t, "S1", "螺丝", "个", 12.345);
        s.t.open()->exec("UPDATE bdfoods SET splx = ?", {s.hardware});
        Fbdsp w;
        loadCode(w, "S1");
        QCOMPARE(w.Text1[4]->text(), QStringLiteral("12.35"));
        if (!typed.isEmpty())
            w.Text1[4]->setText(typed);
        w.Command1->click();
        QCOMPARE(s.t.prompt()->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(goodsRow(s.t, "S1").at(3), stored);
    }

    void inheritBox_data()
    {
        QTest::addColumn<bool>("inherit");
        QTest::newRow("unticked: everything emptied") << false;
        QTest::newRow("ticked: key, name and code emptied") << true;
    }
    void inheritBox()
    {
        QFETCH(bool, inherit);
        Scene s;
        Fbdsp w;
        QVERIFY(!w.Check2->isChecked());
        QCOMPARE(w.Check2->text(), QStringLiteral("新增时自动继承前一次内容"));
        w.Check2->setChecked(inherit);
        fillBoxes(w, "螺丝", "S1", "kg", "五金");
        w.Text1[3]->setText("M6");
        w.Text1[4]->setText("2.5");
        w.Text1[8]->setText("产地甲");
        // The box keeps "红 色" as typed when inheriting, while the list item is stored without the
        // blank.
        w.Combo1[2]->setEditText("红 色"); // remembered as "红色", the first item of its list
        w.Check1->setChecked(true);
        w.Command1->click();
        QCOMPARE(s.t.prompt()->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(comboItems(w.Combo1[2]), QStringList({"红色"}));
        QCOMPARE(w.Text1[0]->text(), QString());
        QCOMPARE(w.Text1[1]->text(), QString());
        QCOMPARE(w.Text1[2]->text(), QString());
        QVERIFY(!w.Check1->isChecked());
        const QStringList kept{w.Text1[3]->text(), w.Text1[4]->text(), w.Text1[8]->text(), w.Combo1[0]->currentText(),
                               w.Combo1[1]->currentText(), w.Combo1[2]->currentText()};
        // When inheriting, spec, price, 产地, unit, type and custom type stay; otherwise all six are
        // emptied.
        QCOMPARE(kept, inherit ? QStringList({"M6", "2.5", "产地甲", "kg", "五金", "红 色"}) : QStringList(6, QString()));
        QCOMPARE(comboItems(w.Combo1[0]), QStringList({"个", "kg"})); // lists stay
        // The next item inherits the fields; 新 增 clears the same way.
        w.Text1[1]->setText("螺母");
        w.Text1[2]->setText("S2");
        // 新 增 clears just as a save does: the name always, the spec only when the box is unticked.
        w.Command6->click();
        QCOMPARE(w.Text1[1]->text(), QString());
        QCOMPARE(w.Text1[3]->text(), inherit ? QStringLiteral("M6") : QString());
    }

    void customCaptions()
    {
        Scene s;
        seed::goods(s.t, "S1", "螺丝");
        Fbdsp w;
        // 类型一 and 备注一 have captions of their own; the others are hidden with their columns.
        QCOMPARE(w.Label2[13]->text(), QStringLiteral("颜色"));
        QCOMPARE(w.Label2[8]->text(), QStringLiteral("产地"));
        QVERIFY(!w.Combo1[2]->isHidden() && !w.Label2[13]->isHidden());
        QVERIFY(!w.Text1[8]->isHidden());
        for (int i : {3, 4})
            QVERIFY(w.Combo1[i]->isHidden());
        for (int i : {14, 15, 9, 10})
            QVERIFY(w.Label2[i]->isHidden());
        QCOMPARE(headersOf(*w.MSH1), QStringList({"序号", "商品名称", "商品编码", "规格型号", "标准价格", "最高库存", "最低库存", "备注",
                                       "产地", "备注二", "备注三", "计量单位", "商品类型", "颜色", "类型二", "类型三", "停用"}));
        std::vector<int> widths;
        for (int c = 8; c <= 15; ++c)
            widths.push_back(w.MSH1->ColWidth(c));
        // Columns 8 to 15 are 产地, 备注二, 备注三, unit, type, 颜色, 类型二 and 类型三; the four without captions
        // have width 0.
        QCOMPARE(widths, std::vector<int>({-1, 0, 0, -1, -1, -1, 0, 0}));
        QCOMPARE(w.MSH1->TextMatrix(1, 16), QStringLiteral("否"));
        // Within this test class, only tipsFrame sets ShowTips, and QtTest runs it after this
        // slot.
        QVERIFY(!w.Frame1->isVisibleTo(&w));
    }

    void query_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("everything in use") << "" << "" << false << QStringList{"A1", "A2", "B1"};
        QTest::newRow("every disabled item") << "" << "" << true << QStringList{"B2"};
        // "丝" matches names ending in it, so 螺丝 is listed and 丝锥 is not.
        QTest::newRow("name ends with, not contains") << "丝" << "" << false << QStringList{"A1"};
        // Code matching is a prefix that ignores case, so "a" finds A1 and A2.
        QTest::newRow("code begins with") << "" << "a" << false << QStringList{"A1", "A2"};
        // "_" acts as a one-character wildcard, so "_1" finds A1 and B1 and not a literal
        // underscore.
        QTest::newRow("wildcards keep their meaning") << "" << "_1" << false << QStringList{"A1", "B1"};
        // Both names end in 母, but the disabled B2 drops out because the unticked box lists only
        // items in use.
        QTest::newRow("both conditions") << "母" << "B" << false << QStringList{"B1"};
    }
    void query()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, disabled);
        QFETCH(QStringList, codes);
        Scene s;
        seed::goods(s.t, "A1", "螺丝", "个", 1.5);
        seed::goods(s.t, "A2", "丝锥");
        seed::goods(s.t, "B1", "螺母");
        seed::goods(s.t, "B2", "旧螺母");
        s.t.open()->exec("UPDATE bdfoods SET yesno = 1 WHERE spbm = 'B2'");
        Fbdsp w;
        // A width set before the query must survive the refill, which the check on column 3 below
        // confirms.
        w.MSH1->setColWidth(3, 2000);
        w.Text1[1]->setText(name);
        w.Text1[2]->setText(code);
        // In a query, Check1 picks disabled items instead of marking one.
        w.Check1->setChecked(disabled);
        w.Command7->click();
        QStringList got;
        for (int r = 1; r < w.MSH1->Rows(); ++r)
            got << w.MSH1->TextMatrix(r, kGoodsCodeColumn);
        QCOMPARE(got, codes);
        QCOMPARE(w.MSH1->TextMatrix(0, 1), QStringLiteral("商品名称"));
        QCOMPARE(w.MSH1->ColWidth(9), 0);
        QCOMPARE(w.MSH1->ColWidth(3), 2000);
        if (codes.first() == "A1")
            QCOMPARE(w.MSH1->TextMatrix(1, 4), QStringLiteral("1.5")); // not reformatted
        QCOMPARE(w.MSH1->TextMatrix(1, 16), disabled ? QStringLiteral("是") : QStringLiteral("否"));
        QCOMPARE(w.Label1->text(), QStringLiteral("商品档案---增加"));
        // The query leaves the typed conditions in the boxes and stays in add mode.
        QCOMPARE(w.Text1[1]->text(), name);
        // 新 增 brings the whole list back.
        w.Command6->click();
        // Four items plus the header make five rows, B2 included, so 新 增 lists disabled items
        // again.
        QCOMPARE(w.MSH1->Rows(), 5);
    }

    // The export keeps codes and other texts as text, numbers as numbers, and leaves hidden
    // columns out.
    void exportCodesAsText()
    {
        Scene s;
        // "1.50" is the spec, which lands in column D and must stay text rather than become 1.5.
        seed::goods(s.t, "00123", "螺丝", "个", 12.5, "1.50");
        // The code "1E5" looks like an exponent and the name looks like a date; both must stay
        // text.
        seed::goods(s.t, "1E5", "2024-01-05", "个", 3);
        auto prompt = s.t.prompt();
        Fbdsp w;
        // The path has no extension; the file is read back with ".xlsx" added.
        const QString file = s.t.folder() + "/goods";
        prompt->fileChoices = {file};
        w.Command3->click();
        QCOMPARE(prompt->fileRequests.size(), size_t(1));
        QCOMPARE(prompt->fileRequests[0].presetName, QStringLiteral("商品档案"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("你好！"));
        QCOMPARE(s.t.count("bdusjl"), 0);
        const auto cells = readSheet1(file + ".xlsx");
        QCOMPARE(cells["C1"].text, QStringLiteral("商品编码"));
        QCOMPARE(cells["C2"].kind, XlsxCell::String);
        QCOMPARE(cells["C2"].text, QStringLiteral("00123"));
        QCOMPARE(cells["C3"].kind, XlsxCell::String);
        QCOMPARE(cells["C3"].text, QStringLiteral("1E5"));
        // Other texts too, even when they look like numbers or dates; prices and limits are numbers.
        QCOMPARE(cells["D2"].kind, XlsxCell::String);
        QCOMPARE(cells["D2"].text, QStringLiteral("1.50"));
        QCOMPARE(cells["B3"].kind, XlsxCell::String);
        QCOMPARE(cells["B3"].text, QStringLiteral("2024-01-05"));
        QCOMPARE(cells["E2"].kind, XlsxCell::Number);
        QCOMPARE(cells["E2"].text.toDouble(), 12.5);
        QCOMPARE(cells["F2"].kind, XlsxCell::Number);
        // Column A holds the key, exported as a number.
        QCOMPARE(cells["A2"].kind, XlsxCell::Number);
        // Four custom columns are hidden: 17 - 4 columns, 停用 last.
        QCOMPARE(cells["M1"].text, QStringLiteral("停用"));
        QVERIFY(!cells.contains("N1"));
    }

    // Column chooser and saved layout: the chooser's widths are saved on close and come back;
    // a saved width of an uncaptioned custom column wins over its hiding.
    void chooserAndLayout()
    {
        Scene s;
        seed::goods(s.t, "S1", "螺丝");
        {
            Fbdsp w;
            QVERIFY(!w.Pic1->isVisibleTo(&w));
            w.Command4->click();
            QVERIFY(w.Pic1->isVisibleTo(&w));
            // List2 starts with four entries, the four uncaptioned custom columns that are hidden.
            QCOMPARE(w.Pic1->List2->count(), 4);
            w.Pic1->List1->setCurrentRow(0); // 序号
            // Command12 moves the selected 序号 out of the shown list, which gives column 0 a width
            // of 0.
            w.Pic1->Command12->click();
            for (int i = 0; i < w.Pic1->List2->count(); ++i)
                if (w.Pic1->List2->item(i)->text() == "备注二")
                    w.Pic1->List2->setCurrentRow(i);
            // Command13 moves 备注二 back into view, and Command10 applies the choice, giving column
            // 9 a width of 800.
            w.Pic1->Command13->click();
            w.Pic1->Command10->click();
            QCOMPARE(w.MSH1->ColWidth(0), 0);
            QCOMPARE(w.MSH1->ColWidth(9), 800);
            w.MSH1->setColWidth(1, 3000);
            // Command5 closes the window, and the layout is saved as it closes at the end of the
            // block.
            w.Command5->click();
        }
        const auto saved = s.t.rows("SELECT xs1, xs2, xs3, xs10, xs11, xs17, xs18 FROM bdxs WHERE djmc = 'fbdsp' AND usbm = ?",
                                    {loginState().CurrentUserKey});
        QCOMPARE(saved.size(), size_t(1));
        // xs1 is column 0, hidden at 0; xs2 is the 3000 set; xs10 is 备注二 at 800; xs11 is 备注三,
        // still 0; xs17 is 停用; xs18 is empty because there are only seventeen columns.
        QCOMPARE(saved.front(), TextRow({"0", "3000", "1200", "800", "0", "1200", ""}));

        Fbdsp again;
        QCOMPARE(again.MSH1->ColWidth(0), 0);
        QCOMPARE(again.MSH1->ColWidth(1), 3000);
        QCOMPARE(again.MSH1->ColWidth(9), 800);
        QCOMPARE(again.MSH1->ColWidth(10), 0);
        // A refill puts the saved widths back over a change not yet saved.
        again.MSH1->setColWidth(1, 900);
        again.Command6->click();
        QCOMPARE(again.MSH1->ColWidth(1), 3000);
    }

    void enterMovesAlong()
    {
        Scene s;
        Fbdsp w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QStringList expected{"Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)", "Text1(6)",
                                   "Text1(7)", "Combo1(0)", "Combo1(1)", "Command1"};
        w.Text1[1]->setFocus();
        QStringList got;
        for (int i = 0; i < expected.size(); ++i) {
            // Each Return goes to whichever widget holds the focus after the previous one.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            got << focusName();
        }
        // The chain skips the custom fields and ends on 保 存 (Command1).
        QCOMPARE(got, expected);
        // Enter on 保 存, where the chain ends, saves (here refused for the empty name).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The refusal shows that Enter on the button runs the save.
        QCOMPARE(s.t.prompt()->texts(), QStringList({"商品名称不能为空！"}));
        // Enter in a custom field stays there.
        w.Text1[8]->setFocus();
        QTest::keyClick(w.Text1[8], Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Text1(8)"));
    }

    void tipsFrame()
    {
        Scene s;
        loginState().ShowTips = "1";
        Fbdsp w;
        QVERIFY(w.Frame1->isVisibleTo(&w));
        QCOMPARE(w.Frame1->title(), QStringLiteral("操作要点或解释"));
    }

    // Whatever path writes a code, the database's unique index is told apart from other failures.
    void uniqueIndexBreachIsRecognised()
    {
        Scene s;
        seed::goods(s.t, "ab", "螺丝");
        try {
            // The code differs only in case, so the database's unique index must reject it and
            // seed throws DbError.
            seed::goods(s.t, "AB", "螺母");
            QFAIL("the index let a second code in");
        } catch (const DbError& e) {
            // breaksUniqueIndex names the table and column, so the same error must not match the
            // customers' code index.
            QVERIFY(breaksUniqueIndex(e, "bdfoods.spbm"));
            QVERIFY(!breaksUniqueIndex(e, "bdcust.csbm"));
        }
    }
};

QTEST_MAIN(GoodsWindowTest)
#include "test_goods_window.moc"
