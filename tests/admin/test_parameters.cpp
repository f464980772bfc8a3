// The parameter window: load with defaults and stored rows, the save of the 45 rows, its
// refusals, a failing save and 取消.
#include "admin/windows/parameters_window.h"
#include "common/login_state.h"
#include "common/parameters.h"
#include "common/windows/shell.h"
#include "fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QGroupBox>
#include <QtTest>

namespace {
// Records what the window asks of the main window.
struct ShellRecorder {
    // Each hook captures this, so the recorder must outlive every click that can reach it.
    ShellRecorder()
    {
        shell().setCaption = [this](const QString& c) { captions << c; };
        shell().closeMainWindow = [this] { ++closes; };
    }
    // Clears both hooks so that no later call reaches a destroyed recorder.
    ~ShellRecorder()
    {
        shell().setCaption = nullptr;
        shell().closeMainWindow = nullptr;
    }
    QStringList captions;
    int closes = 0;
};

// Inserts one key/value row. xulie is not given, and its value, and so the row's place in
// bdcombo(), is left to the table.
void addRow(TestDb& t, const QString& key, const QString& value)
{
    t.open()->exec(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc) VALUES (?, ?)"), {key, value});
}

// Ordered by xulie, so before/after comparisons see rows in the same order.
std::vector<TextRow> bdcombo(const TestDb& t)
{
    return t.rows(QStringLiteral("SELECT bsbm, bsmc, xulie FROM bdcombo ORDER BY xulie"));
}

// Log actions in insertion order, by rowid.
QStringList logActions(const TestDb& t)
{
    QStringList out;
    for (const TextRow& r : t.rows(QStringLiteral("SELECT dowhy FROM bdusjl ORDER BY rowid")))
        out << r[0];
    return out;
}
} // namespace

class ParametersTest : public QObject {
    Q_OBJECT
private slots:
    // With no stored rows, each text box shows its label's text as its default. Text2 from 12 to
    // 17 defaults to a single space, and Text3 to 3 and 1. Opening writes only the 参数设置--登录 log
    // row and nothing to bdcombo.
    void emptyTableShowsDefaults()
    {
        TestDb t;
        loginState().ShowTips = QStringLiteral("0");
        Fsyssel w;
        QCOMPARE(w.SSTab1->count(), 3);
        QCOMPARE(w.SSTab1->tabText(0), QStringLiteral("系统参数"));
        QCOMPARE(w.SSTab1->tabText(1), QStringLiteral("基本档案"));
        QCOMPARE(w.SSTab1->tabText(2), QStringLiteral("业务操作"));
        for (int i = 0; i < 12; ++i) {
            QVERIFY(!w.Check1[i]->isChecked());
            QCOMPARE(w.Text1[i]->text(), w.Label1[i]->text());
        }
        QCOMPARE(w.Check1[9]->text(), QStringLiteral("显示操作要点或解释"));
        QCOMPARE(w.Text1[6]->text(), QStringLiteral("客商类型一"));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(w.Text2[i]->text(), w.Label2[i]->text());
        for (int i = 12; i < 18; ++i)
            QCOMPARE(w.Text2[i]->text(), QStringLiteral(" "));
        QCOMPARE(w.Label2[16]->text(), QStringLiteral("出库单序列号前缀"));
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("3"));
        QCOMPARE(w.Text3[1]->text(), QStringLiteral("1"));
        QCOMPARE(w.Text4->text(), QStringLiteral("青禾库存管理"));
        QVERIFY(!w.Check1[1]->isEnabled());
        QVERIFY(w.Frame1->isHidden());
        QCOMPARE(logActions(t), QStringList({"参数设置--登录"}));
        QCOMPARE(t.count("bdcombo"), 0);
    }

    // Key names map to boxes by number: text16 is Text1[6], check111 is Check1[11] and text215 is
    // Text2[15]. A stored empty text4 overrides the default name.
    void loadReadsStoredRows()
    {
        TestDb t;
        loginState().ShowTips = QStringLiteral("1");
        addRow(t, "TEXT16", "客户等级");     // keys are found ignoring case
        addRow(t, "check111", "1");
        addRow(t, "check10", "1.0");        // compared as a number
        addRow(t, "check12", "yes");        // not a number: off
        addRow(t, "check11", "1");          // unit conversion is never offered
        addRow(t, "text215", "CK-");
        addRow(t, "text30", "5");
        addRow(t, "text4", "");
        Fsyssel w;
        QCOMPARE(w.Text1[6]->text(), QStringLiteral("客户等级"));
        QVERIFY(w.Check1[11]->isChecked());
        QVERIFY(w.Check1[0]->isChecked());
        QVERIFY(!w.Check1[2]->isChecked());
        QVERIFY(!w.Check1[1]->isChecked());
        QVERIFY(!w.Check1[1]->isEnabled());
        QCOMPARE(w.Text2[15]->text(), QStringLiteral("CK-"));
        QCOMPARE(w.Text3[0]->text(), QStringLiteral("5"));
        QCOMPARE(w.Text4->text(), QString());
        QVERIFY(!w.Frame1->isHidden());
        // Puts the shared login state back, so later tests do not inherit tips shown.
        loginState().ShowTips = QStringLiteral("0");
    }

    // Saving replaces the parameter rows with one row per parameterDefs key in that order, 45 of
    // them. The lookup row dw is kept and stays first. The duplicate Text10/text10 rows collapse
    // into one.
    void saveWritesEveryKeyOnce()
    {
        TestDb t;
        ShellRecorder recorder;
        addRow(t, "check11", "1");
        addRow(t, "text10", "old");
        addRow(t, "Text10", "duplicate");
        addRow(t, "dw", "箱");               // a lookup row, not a parameter
        Fsyssel w;
        w.Check1[0]->setChecked(true);
        w.Check1[11]->setChecked(true);
        w.Text1[0]->setText(QStringLiteral("品牌"));
        w.Text1[1]->clear();
        w.Text2[0]->setText(QStringLiteral("  前后空格 "));
        w.Text3[1]->setText(QStringLiteral(" 2.5 "));
        w.Text4->setText(QStringLiteral("东方仓储"));
        // Clears the prompt so that only the save's own message is compared.
        t.prompt()->clear();
        w.Command1->click();

        QCOMPARE(t.prompt()->texts(), QStringList({"请退出系统，重新登录，新设置的参数才会生效！"}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提示！！"));
        QVERIFY(!w.Command1->isEnabled());
        QCOMPARE(recorder.captions, QStringList({"东方仓储"}));
        QCOMPARE(recorder.closes, 1);
        QCOMPARE(logActions(t), QStringList({"参数设置--登录", "参数设置--保存"}));

        const auto rows = bdcombo(t);
        QCOMPARE(rows.size(), size_t(46));
        QCOMPARE(rows[0][0], QStringLiteral("dw"));
        QMap<QString, QString> values;
        QStringList keys;
        for (size_t i = 1; i < rows.size(); ++i) {
            keys << rows[i][0];
            values.insert(rows[i][0], rows[i][1]);
        }
        QStringList expectedKeys;
        for (const ParameterDef& d : parameterDefs())
            expectedKeys << d.key;
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(values.value("check10"), QStringLiteral("1"));
        // check11 is saved as 0 even though it was stored as 1, since its box is always off.
        QCOMPARE(values.value("check11"), QStringLiteral("0"));
        QCOMPARE(values.value("check12"), QStringLiteral("0"));
        QCOMPARE(values.value("check111"), QStringLiteral("1"));
        QCOMPARE(values.value("text10"), QStringLiteral("品牌"));
        QCOMPARE(values.value("text11"), QString());
        QCOMPARE(values.value("text16"), QStringLiteral("客商类型一"));
        // Texts are saved as typed, spaces included. The quantity " 2.5 " passes the number check
        // untrimmed.
        QCOMPARE(values.value("text20"), QStringLiteral("  前后空格 "));
        QCOMPARE(values.value("text217"), QStringLiteral(" "));
        QCOMPARE(values.value("text30"), QStringLiteral("3"));
        QCOMPARE(values.value("text31"), QStringLiteral(" 2.5 "));
        QCOMPARE(values.value("text4"), QStringLiteral("东方仓储"));
        // Read back the way the program reads them.
        QCOMPARE(ReadParameter("Text10", "x"), QStringLiteral("品牌"));
    }

    // Digits are checked before quantity, so empty digits with a bad quantity report digits.
    // Padded " 4 " passes as digits.
    void numericRefusals_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusBox");
        QTest::newRow("letters in digits") << "abc" << "1" << "商品编码位数必须为数字！" << "Text3(0)";
        QTest::newRow("empty digits") << "" << "x" << "商品编码位数必须为数字！" << "Text3(0)";
        QTest::newRow("letters in quantity") << "3" << "1件" << "默认商品数量必须为数字！" << "Text3(1)";
        QTest::newRow("empty quantity") << " 4 " << "" << "默认商品数量必须为数字！" << "Text3(1)";
    }
    // The window is shown and made active so the refused box really receives focus.
    void numericRefusals()
    {
        QFETCH(QString, digits);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, focusBox);
        TestDb t;
        ShellRecorder recorder;
        addRow(t, "check11", "1");
        addRow(t, "text30", "3");
        const auto before = bdcombo(t);
        Fsyssel w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Text1[0]->setText(QStringLiteral("改了"));
        w.Text3[0]->setText(digits);
        w.Text3[1]->setText(quantity);
        t.prompt()->clear();
        w.Command1->click();
        QCOMPARE(t.prompt()->texts(), QStringList({message}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focusBox);
        QVERIFY(w.Command1->isEnabled());
        // A refusal writes nothing: no bdcombo change, no save log row, no caption, no close, and
        // the button stays enabled.
        QCOMPARE(bdcombo(t), before);
        QCOMPARE(logActions(t), QStringList({"参数设置--登录"}));
        QVERIFY(recorder.captions.isEmpty());
        QCOMPARE(recorder.closes, 0);
    }

    // A failing insert rolls the deletes back: the old rows stay and nothing follows.
    void failingSaveKeepsOldRows()
    {
        TestDb t;
        ShellRecorder recorder;
        addRow(t, "text10", "old");
        addRow(t, "check10", "1");
        // The trigger aborts only the text4 insert, after the old rows have already been deleted
        // inside the save.
        t.open()->exec(QStringLiteral("CREATE TRIGGER no_text4 BEFORE INSERT ON bdcombo WHEN new.bsbm = 'text4' "
                                      "BEGIN SELECT RAISE(ABORT, 'text4 refused'); END"));
        const auto before = bdcombo(t);
        Fsyssel w;
        t.prompt()->clear();
        w.Command1->click();
        QCOMPARE(t.prompt()->messages.size(), size_t(1));
        // The single message carries the database's error text.
        QVERIFY(t.prompt()->lastText().contains("text4 refused"));
        QCOMPARE(bdcombo(t), before);
        QVERIFY(w.Command1->isEnabled());
        QCOMPARE(logActions(t), QStringList({"参数设置--登录"}));
        QVERIFY(recorder.captions.isEmpty());
        QCOMPARE(recorder.closes, 0);
    }

    // 取消 hides the window and drops the edit. The only log row is the one written at opening.
    void cancelLeavesOnlyTheOpeningLogRow()
    {
        TestDb t;
        addRow(t, "text10", "old");
        const auto before = bdcombo(t);
        Fsyssel w;
        w.show();
        w.Text1[0]->setText(QStringLiteral("new"));
        w.Command2->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(bdcombo(t), before);
        QCOMPARE(logActions(t), QStringList({"参数设置--登录"}));
        QVERIFY(t.prompt()->messages.empty());
    }
};

QTEST_MAIN(ParametersTest)
#include "test_parameters.moc"
