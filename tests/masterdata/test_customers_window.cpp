// The customers and suppliers window 客商档案: the save's refusals in order with their focus,
// add, modify and delete through the form with the guards and log rows, a row deleted on another
// machine, remembered custom types, the inherit box, custom captions, export, chooser and layout.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/column_chooser.h"
#include "fixture.h"
#include "masterdata/customer_records.h"
#include "masterdata/windows/customer_window.h"
#include "seed.h"
#include "window_test_helpers.h"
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
// Order matters because tests read rows by position: 0 name, 1 code, 2 to 5 the four notes, 6 the
// type's key, 7 to 9 the three custom types, 10 the disabled flag.
const QString kCustColumns = "csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3, yesno";

// Customer types 批发 and 零售; captions for 类型一 (区域) and 备注一 (联系人); 备注二's row holds
// its default caption, so it stays unused.
struct Scene {
    TestDb t;
    qint64 wholesale;
    qint64 retail;
    Scene()
    {
        // The keys are kept because a saved customer stores its type as this lookup key rather
        // than the text; the expected rows compare against QString::number(wholesale).
        wholesale = seed::lookup(t, "kslx", "批发");
        retail = seed::lookup(t, "kslx", "零售");
        seed::lookup(t, "text16", "区域");
        seed::lookup(t, "Text19", "联系人");
        // savedLayout later renames this row to 传真, which gives 备注二 a caption of its own and so
        // makes its field appear.
        seed::lookup(t, "text110", "客商备注二");
    }
};

// Row 0 is the header; -1 means no row holds the code, which the delete test relies on.
int gridRowOf(const Fbdcs& w, const QString& code) { return gridRowWith(*w.MSH1, kCustomerCodeColumn, code); }

void loadCode(Fbdcs& w, const QString& code)
{
    // A QVERIFY failure here returns only from this helper, but QtTest still marks the test
    // failed. The row > 0 check rejects both the header and a missing code.
    const int row = gridRowOf(w, code);
    QVERIFY(row > 0);
    // A double-click on a data row is what puts the window into modify mode with that row's fields
    // loaded.
    emit w.MSH1->gridDoubleClicked(row, 1);
}

TextRow customerRow(const TestDb& t, const QString& code)
{
    // An unknown code gives an empty TextRow, so a comparison fails instead of matching a stale
    // row.
    const auto rows = t.rows("SELECT " + kCustColumns + " FROM bdcust WHERE csbm = ?", {code});
    return rows.empty() ? TextRow() : rows.front();
}

// setEditText types into the combo without choosing a list item, so the save must match the typed
// text against the lookups itself.
void fillBoxes(Fbdcs& w, const QString& name, const QString& code, const QString& type)
{
    w.Text1[1]->setText(name);
    w.Text1[2]->setText(code);
    w.Combo1[0]->setEditText(type);
}
} // namespace

class CustomersWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The rows follow the order the save checks in: name, code, type existence, then code
    // uniqueness before name uniqueness. Both uniqueness checks ignore case, so "c-1" clashes with
    // "C-1".
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message"); // "" = saved
        QTest::addColumn<QString>("focus");
        QTest::newRow("name and code empty: the name only") << "" << "" << "批发" << "客商名称不能为空！" << "Text1(1)";
        QTest::newRow("code empty") << "乙公司" << "" << "批发" << "客商编码不能为空！" << "Text1(2)";
        QTest::newRow("type empty") << "乙公司" << "C-2" << "" << "客商类型不存在，请先进行类型管理增加！" << "Combo1(0)";
        QTest::newRow("type unknown") << "乙公司" << "C-2" << "代销" << "客商类型不存在，请先进行类型管理增加！"
                                      << "Combo1(0)";
        QTest::newRow("code of another in other case") << "乙公司" << "c-1" << "批发" << "客商编码不能重复！" << "Text1(2)";
        QTest::newRow("name of another in other case") << "ACME" << "C-2" << "批发" << "客商名称不能重复！" << "Text1(1)";
        QTest::newRow("both clash: the code first") << "acme" << "C-1" << "批发" << "客商编码不能重复！" << "Text1(2)";
        // Blank-only name and code pass the emptiness checks and are saved as typed, so the
        // success branch looks the row up by "  ".
        QTest::newRow("blanks count as filled") << " " << "  " << "批发" << "" << "";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Scene s;
        seed::customer(s.t, "Acme", "C-1", s.wholesale);
        auto prompt = s.t.prompt();
        Fbdcs w;
        w.show();
        // The window must be shown and active, or focus moves cannot be observed through
        // focusName.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        fillBoxes(w, name, code, type);
        // Focus starts on the notes box so that the focus check proves the refusal moved it to the
        // named field.
        w.Text1_3->setFocus();
        w.Command1->click();
        if (message.isEmpty()) {
            QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
            QCOMPARE(customerRow(s.t, code).mid(0, 2), TextRow({name, code}));
            return;
        }
        QCOMPARE(prompt->texts(), QStringList({message}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(focusName(), focus);
        // One customer row is only the seeded Acme, and no bdusjl rows means a refusal writes no
        // log entry.
        QCOMPARE(s.t.count("bdcust"), 1);
        QCOMPARE(s.t.count("bdusjl"), 0);
        QCOMPARE(w.Text1[1]->text(), name); // the inputs stay
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---增加"));
    }

    void addModifyDelete()
    {
        Scene s;
        auto prompt = s.t.prompt();
        Fbdcs w;
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---增加"));
        fillBoxes(w, "宏达五金", "HD01", "批发");
        w.Text1_3->setPlainText("老客户\n月结");
        w.Text1[4]->setText("王经理");
        // The custom type is stored with its blanks as typed, while bdcombo remembers it as "华东"
        // under kslx1 and the list offers that form.
        w.Combo1[1]->setEditText(" 华 东 ");
        w.Check1->setChecked(true);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        // A success message is titled 提示！ with one mark, a refusal 提示！！ with two.
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(customerRow(s.t, "HD01"), TextRow({"宏达五金", "HD01", "老客户\n月结", "王经理", "", "",
                                                    QString::number(s.wholesale), " 华 东 ", "", "", "True"}));
        // xulie is the row's key; the grid shows it in column 0 and modify mode puts it in
        // Text1[0].
        const QString key = s.t.scalar("SELECT xulie FROM bdcust WHERE csbm = 'HD01'");
        QCOMPARE(logActions(s.t), QStringList({"客商档案增加--宏达五金--HD01"}));
        QCOMPARE(s.t.scalar("SELECT bsmc FROM bdcombo WHERE bsbm = 'kslx1'"), QStringLiteral("华东"));
        QCOMPARE(w.Combo1[1]->count(), 1);
        QCOMPARE(w.Combo1[1]->itemText(0), QStringLiteral("华东"));
        const int row = gridRowOf(w, "HD01");
        QCOMPARE(w.MSH1->TextMatrix(row, 0), key);
        // The grid shows the type's name, not the stored key, and column 11 turns the True flag
        // into 是.
        QCOMPARE(w.MSH1->TextMatrix(row, 7), QStringLiteral("批发"));
        QCOMPARE(w.MSH1->TextMatrix(row, 11), QStringLiteral("是"));
        QCOMPARE(w.Text1[1]->text(), QString());
        QCOMPARE(w.Text1_3->toPlainText(), QString());
        QVERIFY(!w.Check1->isChecked());

        // Load and save unchanged: its own row passes both uniqueness tests.
        prompt->clear();
        // A double-click on the header row loads nothing, so the window stays in add mode.
        emit w.MSH1->gridDoubleClicked(0, 2);
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---增加"));
        loadCode(w, "HD01");
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---修改"));
        QCOMPARE(w.Text1[0]->text(), key);
        QCOMPARE(w.Text1_3->toPlainText(), QStringLiteral("老客户\n月结"));
        QCOMPARE(w.Combo1[0]->currentText(), QStringLiteral("批发"));
        QVERIFY(w.Check1->isChecked());
        // Saving unchanged must not report a clash with its own row; the count of 1 afterwards
        // shows it updated rather than inserted.
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(customerRow(s.t, "HD01").at(10), QStringLiteral("True"));
        QCOMPARE(s.t.count("bdcust"), 1);

        loadCode(w, "HD01");
        w.Text1[1]->setText("宏达五金公司");
        w.Combo1[0]->setEditText("零售");
        w.Combo1[1]->setEditText("华东"); // remembered already
        w.Check1->setChecked(false);
        w.Command1->click();
        QCOMPARE(customerRow(s.t, "HD01").mid(0, 1), TextRow({"宏达五金公司"}));
        QCOMPARE(customerRow(s.t, "HD01").at(6), QString::number(s.retail));
        QCOMPARE(customerRow(s.t, "HD01").at(10), QStringLiteral("False"));
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = 'kslx1'"), QStringLiteral("1"));
        // A modify log row carries the key and then the name, while an add row carries the name
        // and then the code.
        QCOMPARE(logActions(s.t).last(), "客商档案修改--" + key + "--宏达五金公司");

        // Delete: nothing loaded, No, the guards (a void receipt before an issue), then done.
        prompt->clear();
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的客商！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        prompt->clear();
        loadCode(w, "HD01");
        // The prompt answers the delete question with No for this click only.
        prompt->answers = {false};
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：HD01--宏达五金公司  ？？"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("青禾仓库管理"));

        const qint64 store = seed::warehouse(s.t, "一号库");
        const qint64 g = seed::goods(s.t, "S1", "螺丝");
        // An issue and a voided receipt both point at the customer; the receipt guard is checked
        // first, and being voided does not lift it.
        seed::voucher(s.t, "ck", "1", "2024-03-01", key.toLongLong(), 0, store, {{g, 1}});
        const qint64 receipt = seed::voucher(s.t, "rk", "1", "2024-03-01", key.toLongLong(), 0, store, {{g, 1}}, "作废");
        prompt->clear();
        w.Command2->click();
        // last() is taken because the guard message is not the only text shown during this click.
        QCOMPARE(prompt->texts().last(), QStringLiteral("不能删除！已经有入库单！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(w.Text1[0]->text(), key);
        // Deleting the receipt header is enough to lift the receipt guard, which leaves the issue
        // guard.
        s.t.open()->exec("DELETE FROM rkzz WHERE xulie = ?", {receipt});
        prompt->clear();
        w.Command2->click();
        QCOMPARE(prompt->texts().last(), QStringLiteral("不能删除！已经有出库单！！"));
        s.t.open()->exec("DELETE FROM ckzz");
        prompt->clear();
        w.Command2->click();
        // With the guards gone, the click shows the question and, once it is answered, the success
        // message.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：HD01--宏达五金公司  ？？", "删除成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(s.t.count("bdcust"), 0);
        QCOMPARE(logActions(s.t).last(), "客商档案删除--" + key + "--宏达五金公司");
        QCOMPARE(gridRowOf(w, "HD01"), -1);
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---增加"));
    }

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
        const qint64 key = seed::customer(s.t, "甲公司", "C-1", s.wholesale);
        auto prompt = s.t.prompt();
        Fbdcs w;
        loadCode(w, "C-1");
        // The custom type typed here must not be remembered when the save finds the row gone, as
        // the bdcombo count of 0 shows.
        w.Combo1[1]->setEditText("华北");
        // The row is deleted through a separate connection while the window still holds it loaded,
        // standing for a delete on another machine.
        s.t.open()->exec("DELETE FROM bdcust WHERE xulie = ?", {key});
        (save ? w.Command1 : w.Command2)->click();
        QCOMPARE(prompt->texts().last(), QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(s.t.count("bdcust"), 0);
        QCOMPARE(s.t.count("bdusjl"), 0);
        QCOMPARE(s.t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm = 'kslx1'"), QStringLiteral("0"));
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---修改"));
    }

    void inheritBox()
    {
        Scene s;
        seed::customer(s.t, "甲公司", "C-1", s.wholesale);
        // Notes, contact, region and the disabled flag are set so the inherit box has fields to
        // carry over.
        s.t.open()->exec("UPDATE bdcust SET bz = '备', bz1 = '张', lx1 = '华南', yesno = 1");
        Fbdcs w;
        loadCode(w, "C-1");
        w.Check2->setChecked(true);
        // With Check2 ticked, 新 增 empties only the key, name and code; the disabled tick is
        // cleared all the same.
        w.Command6->click();
        QCOMPARE(w.Label1->text(), QStringLiteral("客商档案---增加"));
        QStringList emptied{w.Text1[0]->text(), w.Text1[1]->text(), w.Text1[2]->text()};
        QCOMPARE(emptied, QStringList(3, QString()));
        QStringList kept{w.Combo1[0]->currentText(), w.Text1_3->toPlainText(), w.Text1[4]->text(), w.Combo1[1]->currentText()};
        QCOMPARE(kept, QStringList({"批发", "备", "张", "华南"}));
        QVERIFY(!w.Check1->isChecked());
        fillBoxes(w, "乙公司", "C-2", w.Combo1[0]->currentText());
        w.Command1->click();
        QCOMPARE(s.t.prompt()->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(s.t.count("bdcust"), 2);
        // The new row takes the inherited notes, contact, type and region, but its disabled flag
        // is False.
        QCOMPARE(customerRow(s.t, "C-2"), TextRow({"乙公司", "C-2", "备", "张", "", "", QString::number(s.wholesale),
                                                    "华南", "", "", "False"}));

        // Unticked: every box and combo text is emptied, the lists stay.
        w.Check2->setChecked(false);
        loadCode(w, "C-2");
        w.Command6->click();
        kept = QStringList{w.Combo1[0]->currentText(), w.Text1_3->toPlainText(), w.Text1[4]->text(), w.Combo1[1]->currentText()};
        QCOMPARE(kept, QStringList(4, QString()));
        // Clearing empties the combo texts but keeps their lists, here the two seeded types.
        QCOMPARE(w.Combo1[0]->count(), 2);
    }

    void captionsAndGrid()
    {
        Scene s;
        // A code with leading zeros shows whether the export keeps it as text.
        const qint64 key = seed::customer(s.t, "甲公司", "007", s.wholesale);
        s.t.open()->exec("UPDATE bdcust SET yesno = 1");
        auto prompt = s.t.prompt();
        Fbdcs w;
        QCOMPARE(headersOf(*w.MSH1), QStringList({"序号", "客商全称", "客商编码", "备  注", "联系人", "备 注二", "备 注三",
                                                  "客商类型", "区域", "类型二", "类型三", "停用"}));
        QVERIFY(!w.Text1[4]->isHidden() && !w.Combo1[1]->isHidden());
        // A caption row holding the default hides its field as a missing row does.
        QVERIFY(w.Text1[5]->isHidden() && w.Label3[5]->isHidden());
        QVERIFY(w.Text1[6]->isHidden() && w.Combo1[2]->isHidden() && w.Combo1[3]->isHidden());
        std::vector<int> widths;
        for (int c = 0; c < 12; ++c)
            widths.push_back(w.MSH1->ColWidth(c));
        // The zero widths are columns 5, 6, 9 and 10, the four custom fields without captions of
        // their own.
        QCOMPARE(widths, std::vector<int>({-1, -1, -1, -1, -1, 0, 0, -1, -1, 0, 0, -1}));
        QCOMPARE(w.MSH1->TextMatrix(1, 0), QString::number(key));
        QCOMPARE(w.MSH1->TextMatrix(1, 11), QStringLiteral("是")); // disabled customers stay listed

        // The chooser lists all twelve columns, 序号 and 停用 included.
        w.Command4->click();
        QCOMPARE(w.Pic1->List1->count() + w.Pic1->List2->count(), 12);
        QCOMPARE(w.Pic1->List1->item(0)->text(), QStringLiteral("序号"));
        w.Pic1->Command11->click();

        // Export: hidden columns left out, the code kept as text.
        const QString file = s.t.folder() + "/cust.xlsx";
        // fileChoices supplies the path that the save dialog returns.
        prompt->fileChoices = {file};
        w.Command3->click();
        QCOMPARE(prompt->fileRequests[0].presetName, QStringLiteral("客商档案"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        QCOMPARE(s.t.count("bdusjl"), 0);
        const auto cells = readSheet1(file);
        QCOMPARE(cells["C2"].kind, XlsxCell::String);
        QCOMPARE(cells["C2"].text, QStringLiteral("007"));
        // Twelve columns minus the four hidden ones leave eight, A to H, so 联系人 lands in E and 停用
        // in H with nothing in I.
        QCOMPARE(cells["E1"].text, QStringLiteral("联系人"));
        QCOMPARE(cells["H1"].text, QStringLiteral("停用"));
        QVERIFY(!cells.contains("I1"));
    }

    // Widths saved on close (default as 1500); a custom column saved hidden stays hidden after
    // its field gets a caption, until the chooser shows it.
    void savedLayout()
    {
        Scene s;
        seed::customer(s.t, "甲公司", "C-1", s.wholesale);
        {
            Fbdcs w;
            w.MSH1->setColWidth(1, 2500);
            w.Command5->click();
        }
        // xs columns are numbered from 1, so xs1 is grid column 0 and xs12 is column 11.
        const auto saved = s.t.rows("SELECT xs1, xs2, xs6, xs12, xs13 FROM bdxs WHERE djmc = 'fbdcs' AND usbm = ?",
                                    {loginState().CurrentUserKey});
        QCOMPARE(saved.size(), size_t(1));
        // Column 0 is saved as 1500, column 1 as the 2500 set, column 5 as 0 because it is hidden,
        // column 11 as 1500, and xs13 stays empty with only twelve columns.
        QCOMPARE(saved.front(), TextRow({"1500", "2500", "0", "1500", ""}));

        s.t.open()->exec("UPDATE bdcombo SET bsmc = '传真' WHERE bsbm = 'text110'");
        Fbdcs again;
        QVERIFY(!again.Text1[5]->isHidden());
        QCOMPARE(again.MSH1->TextMatrix(0, 5), QStringLiteral("传真"));
        // The saved width of 0 wins even though the field now has the caption 传真 and is shown in
        // the form.
        QCOMPARE(again.MSH1->ColWidth(5), 0);
        QCOMPARE(again.MSH1->ColWidth(1), 2500);
        again.Command4->click();
        // The list is walked upward from its last entry until 传真 is current; the loop assumes the
        // entry is there.
        again.Pic1->List2->setCurrentRow(again.Pic1->List2->count() - 1);
        while (again.Pic1->List2->currentItem()->text() != "传真")
            again.Pic1->List2->setCurrentRow(again.Pic1->List2->currentRow() - 1);
        again.Pic1->Command13->click();
        again.Pic1->Command10->click();
        // Moving the column through the chooser gives it a width of 800.
        QCOMPARE(again.MSH1->ColWidth(5), 800);
    }

    void tipsFrame()
    {
        Scene s;
        // ShowTips is read when a window is built, so each window is built after its value is set.
        loginState().ShowTips = "1";
        Fbdcs w;
        QVERIFY(w.Frame1->isVisibleTo(&w));
        loginState().ShowTips = "0";
        Fbdcs hidden;
        QVERIFY(!hidden.Frame1->isVisibleTo(&hidden));
    }
};

QTEST_MAIN(CustomersWindowTest)
#include "test_customers_window.moc"
