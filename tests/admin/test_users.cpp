// The users window: the save's checks and writes, add and modify through the form, a user
// deleted elsewhere, the delete with its question and superuser refusal, the password reset,
// the grid with its layout, and the export's preset name.
#include "admin/user_records.h"
#include "admin/windows/users_window.h"
#include "app/login.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/password.h"
#include "common/rights_tree.h"
#include "fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// The grid row that shows a code, or -1.
int gridRowOf(const Fbdus& w, const QString& code)
{
    // Row 0 holds the captions and column 1 holds the user code, as the headers at 800 show.
    for (int r = 1; r < w.MSH1->Rows(); ++r)
        if (w.MSH1->TextMatrix(r, 1) == code)
            return r;
    return -1;
}

void clickUser(Fbdus& w, const QString& code)
{
    const int row = gridRowOf(w, code);
    QVERIFY(row > 0);
    // Emits the grid's click signal directly, so no geometry is needed and the window need not be
    // shown.
    emit w.MSH1->gridClicked(row, 1);
}

QStringList logActions(const TestDb& t)
{
    QStringList out;
    // Ordered by rowid so actions come back in the order they were logged.
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}

TextRow userRow(const TestDb& t, const QString& key)
{
    const auto rows = t.rows("SELECT usbm, usmc, bz, yesno FROM bduser WHERE xulie = ?", {key});
    // Returns code, name, remark and the disabled flag as text. The row is empty when the key
    // names no user, which lets a comparison fail without throwing.
    return rows.empty() ? TextRow() : rows.front();
}
} // namespace

class UsersTest : public QObject {
    Q_OBJECT
private slots:
    void saveChecks_data()
    {
        QTest::addColumn<bool>("modify");   // change the user "zhang", else add a new one
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // "" = written
        QTest::addColumn<QString>("focus");
        // The expected focus is the code box Text1(1) or the name box Text1(2), and empty on
        // success.
        const QString none, code = "Text1(1)", name = "Text1(2)";
        QTest::newRow("add: empty code") << false << "" << "李四" << "用户编码不能为空！" << code;
        QTest::newRow("add: empty name") << false << "li" << "" << "用户名称不能为空！" << name;
        QTest::newRow("add: both empty, code first") << false << "" << "" << "用户编码不能为空！" << code;
        // Blank strings are not trimmed, so codes and names made only of spaces are saved.
        QTest::newRow("add: blanks count as filled") << false << "  " << " " << "" << none;
        QTest::newRow("add: code of another user") << false << "zhang" << "李四" << "用户编码不能重复！" << code;
        // The duplicate check ignores letter case: "ADMIN" clashes with the installed "admin".
        QTest::newRow("add: code differing in case only") << false << "ADMIN" << "李四" << "用户编码不能重复！" << code;
        QTest::newRow("add: new code") << false << "li" << "李四" << "" << none;
        QTest::newRow("modify: own code kept") << true << "zhang" << "张三丰" << "" << none;
        // When modifying, the user's own row is left out of the duplicate check, even when only
        // the case changed.
        QTest::newRow("modify: own code in other case") << true << "ZHANG" << "张三" << "" << none;
        QTest::newRow("modify: code of another user") << true << "Admin" << "张三" << "用户编码不能重复！" << code;
        QTest::newRow("modify: empty name") << true << "zhang" << "" << "用户名称不能为空！" << name;
    }
    void saveChecks()
    {
        QFETCH(bool, modify);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        const QString zhang = QString::number(t.addUser("zhang", "张三"));
        const auto before = t.rows("SELECT * FROM bduser ORDER BY xulie");

        // An empty key means add; zhang's key means modify. The last field sets the disabled flag,
        // stored as "True" at 576.
        const UserEntry entry{modify ? zhang : QString(), code, name, "备注", true};
        const Outcome out = saveUser(*t.open(), entry);
        if (!message.isEmpty()) {
            QCOMPARE(int(out.kind), int(Outcome::Kind::Refused));
            QCOMPARE(out.text, message);
            QCOMPARE(out.title, QStringLiteral("提示！！"));
            QCOMPARE(out.focus, focus);
            // A refusal must leave every bduser row unchanged, not only the one being saved.
            QCOMPARE(t.rows("SELECT * FROM bduser ORDER BY xulie"), before);
            return;
        }
        QCOMPARE(int(out.kind), int(Outcome::Kind::Done));
        // The new row is found as the largest xulie, so this relies on keys growing with each
        // insert.
        const QString key = modify ? zhang : t.scalar("SELECT max(xulie) FROM bduser");
        QCOMPARE(userRow(t, key), TextRow({code, name, "备注", "True"}));
        // The fixture's admin and zhang make 2 rows; an add makes 3.
        QCOMPARE(t.count("bduser"), modify ? 2 : 3);
    }

    // Add and modify through the form: messages, rows, log, grid and the boxes afterwards.
    void addAndModifyThroughForm()
    {
        TestDb t;
        auto prompt = t.prompt();
        Fbdus w;
        QCOMPARE(w.Label1->text(), QStringLiteral("用户档案---增加"));
        w.Text1[1]->setText("li");
        w.Text1[2]->setText("李四");
        w.Text1_3->setPlainText("仓库\n二楼");
        w.Check1->setChecked(false);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        const QString key = t.scalar("SELECT xulie FROM bduser WHERE usbm = 'li'");
        QCOMPARE(userRow(t, key), TextRow({"li", "李四", "仓库\n二楼", "False"}));
        QCOMPARE(logActions(t), QStringList({"用户档案增加--li"}));
        // The user window logs machineText() as ipus, not the local IP used by the rights window.
        QCOMPARE(t.scalar("SELECT ipus FROM bdusjl"), machineText());
        // Back to add state with the new row in the grid.
        QCOMPARE(w.Text1[1]->text(), QString());
        QCOMPARE(w.Label2[0]->text(), QString());
        const int row = gridRowOf(w, "li");
        QVERIFY(row > 0);
        QCOMPARE(w.MSH1->TextMatrix(row, 0), key);
        QCOMPARE(w.MSH1->TextMatrix(row, 4), QStringLiteral("否"));
        // A new user logs in with the initial password of the installed database.
        LoginUser user;
        // Adding a user stores the installed initial password, so the new user can log in with it
        // at once.
        QCOMPARE(int(checkLogin("li", TestDb::kPassword, &user)), int(LoginOutcome::Ok));

        prompt->clear();
        clickUser(w, "li");
        QCOMPARE(w.Label1->text(), QStringLiteral("用户档案---修改"));
        QCOMPARE(w.Label2[0]->text(), key);
        QCOMPARE(w.Text1_3->toPlainText(), QStringLiteral("仓库\n二楼"));
        // Opening the user back from the grid loads the unticked disabled box as stored.
        QVERIFY(!w.Check1->isChecked());
        w.Text1[1]->setText("li2");
        w.Check1->setChecked(true);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(userRow(t, key), TextRow({"li2", "李四", "仓库\n二楼", "True"}));
        QCOMPARE(logActions(t).last(), QStringLiteral("用户档案修改--li2"));
        QCOMPARE(w.MSH1->TextMatrix(gridRowOf(w, "li2"), 4), QStringLiteral("是"));
        QCOMPARE(w.Label1->text(), QStringLiteral("用户档案---增加"));
        // The 停用 box keeps its state for the next new user.
        QVERIFY(w.Check1->isChecked());

        // A refusal puts the focus where the check points and writes nothing.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        prompt->clear();
        w.Text1[1]->setText("ADMIN");
        w.Text1[2]->setText("x");
        // The focus starts in a password box, so the check at 637 shows the refusal moved it to
        // the code box.
        w.Text2[0]->setFocus();
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"用户编码不能重复！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(QApplication::focusWidget(), w.Text1[1]);
        // Only admin and li2 remain, so the refused save wrote nothing.
        QCOMPARE(t.count("bduser"), 2);
    }

    // A user deleted on another machine while shown here: no success, no log, nothing written.
    void modifyOfUserDeletedElsewhere()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 key = t.addUser("zhang", "张三");
        Fbdus w;
        clickUser(w, "zhang");
        t.open()->exec("DELETE FROM bduser WHERE xulie = ?", {key});
        w.Text1[2]->setText("张三丰");
        w.Command1->click();
        // A modify whose row vanished is reported instead of succeeding, and no log row is
        // written.
        QCOMPARE(prompt->texts(), QStringList({"该记录已经被删除！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(t.count("bduser"), 1);
        QCOMPARE(t.count("bdusjl"), 0);
        // The form stays in modify mode with the vanished key, and it is not cleared.
        QCOMPARE(w.Label2[0]->text(), QString::number(key));
        QCOMPARE(w.Label1->text(), QStringLiteral("用户档案---修改"));
    }

    void deleteUser()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 key = t.addUser("zhang", "张三");
        // 35 entries because index 0 is no node, so the user gets all 34 rights rows.
        std::vector<bool> ticks(35, true);
        replaceUserRights(*t.open(), QString::number(key), ticks);
        Fbdus w;

        // Without a chosen user, delete refuses before asking anything.
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的用户！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));

        // No: nothing but the question.
        prompt->clear();
        clickUser(w, "zhang");
        w.Text1[1]->setText("edited");
        prompt->answers = {false};
        w.Command2->click();
        QCOMPARE(prompt->messages.size(), size_t(1));
        QVERIFY(prompt->messages[0].question);
        // The question quotes the typed code box, "edited", while the log at 692 names the code
        // stored in the row.
        QCOMPARE(prompt->messages[0].text, QStringLiteral("是否真的删除：edited  ？？建议不要删除，可以改名或者停用！！"));
        QCOMPARE(prompt->messages[0].title, QStringLiteral("青禾仓库管理"));
        QCOMPARE(t.count("bduser"), 2);

        // Yes: the row of the kept key goes; the log names the code it held.
        prompt->clear();
        prompt->answers = {true};
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：edited  ？？建议不要删除，可以改名或者停用！！", "删除成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(t.scalar("SELECT count(*) FROM bduser WHERE xulie = ?", {key}), QStringLiteral("0"));
        QCOMPARE(logActions(t), QStringList({"用户档案删除--zhang"}));
        // Deleting a user leaves his 34 rights rows in bdpw.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdpw WHERE userbm = ?", {QString::number(key)}), QStringLiteral("34"));
        QCOMPARE(gridRowOf(w, "zhang"), -1);
        QCOMPARE(w.Label2[0]->text(), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("用户档案---增加"));

        // The superuser is refused only after the Yes.
        prompt->clear();
        clickUser(w, "admin");
        prompt->answers = {true};
        w.Command2->click();
        // The confirmation comes before the superuser check, so the question is asked and then
        // refused.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：admin  ？？建议不要删除，可以改名或者停用！！",
                                               "超级用户，不得删除，可以修改密码！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(t.count("bduser"), 1);
        QCOMPARE(t.count("bdusjl"), 1);
    }

    void deleteOfUserDeletedElsewhere()
    {
        TestDb t;
        const qint64 key = t.addUser("zhang", "张三");
        t.open()->exec("DELETE FROM bduser WHERE xulie = ?", {key});
        // Called with :: because the test slot named deleteUser hides the free function of that
        // name inside the class.
        const Outcome out = ::deleteUser(*t.open(), QString::number(key)).outcome;
        QCOMPARE(int(out.kind), int(Outcome::Kind::Vanished));
        QCOMPARE(out.text, QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(out.title, QStringLiteral("提示！！"));
    }

    void passwordReset_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::newRow("no user chosen") << false << "abc" << "abc" << "请选择具体的用户！";
        QTest::newRow("empty password") << true << "" << "" << "密码不能为空！";
        QTest::newRow("different passwords") << true << "abc" << "abd" << "两次输入的密码不一样！";
        QTest::newRow("done") << true << "新密码x1" << "新密码x1" << "密码重置成功！";
    }
    void passwordReset()
    {
        QFETCH(bool, choose);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        TestDb t;
        auto prompt = t.prompt();
        const qint64 key = t.addUser("zhang", "张三");
        const QString oldPwd = t.scalar("SELECT pwd FROM bduser WHERE xulie = ?", {key});
        Fbdus w;
        if (choose)
            clickUser(w, "zhang");
        QVERIFY(!w.Pic1->isVisibleTo(&w));
        // Command4 opens the password panel Pic1, and Command7 confirms the new password.
        w.Command4->click();
        QVERIFY(w.Pic1->isVisibleTo(&w));
        w.Text2[0]->setText(password);
        w.Text2[1]->setText(again);
        w.Command7->click();
        QCOMPARE(prompt->texts(), QStringList({message}));
        // Every outcome, refusal or success, uses the same title.
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提醒！"));
        const QString stored = t.scalar("SELECT pwd FROM bduser WHERE xulie = ?", {key});
        if (message != QStringLiteral("密码重置成功！")) {
            QVERIFY(w.Pic1->isVisibleTo(&w));
            QCOMPARE(stored, oldPwd);
            QCOMPARE(t.count("bdusjl"), 0);
            return;
        }
        QVERIFY(!w.Pic1->isVisibleTo(&w));
        QVERIFY(isHashedPassword(stored));
        QVERIFY(CheckPassword(password, stored));
        // The log names the key, the code and the name of the user, but not the password.
        QCOMPARE(logActions(t), QStringList({QStringLiteral("密码重置--%1--zhang--张三").arg(key)}));
        // Neither log column may contain the new password in clear.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdusjl WHERE dowhy LIKE ? OR ipus LIKE ?",
                          {"%" + password + "%", "%" + password + "%"}),
                 QStringLiteral("0"));
    }

    void passwordPanelHidesWhenUserBoxesAreUsed()
    {
        TestDb t;
        Fbdus w;
        QWidget* boxes[] = {w.Text1[1], w.Text1[2], w.Text1_3};
        // For each of the three user boxes, both focusing it and releasing a key in it hide the
        // reopened password panel.
        for (QWidget* box : boxes) {
            w.Command4->click();
            QFocusEvent focus(QEvent::FocusIn);
            QApplication::sendEvent(box, &focus);
            QVERIFY(!w.Pic1->isVisibleTo(&w));
            w.Command4->click();
            QTest::keyRelease(box, Qt::Key_A);
            QVERIFY(!w.Pic1->isVisibleTo(&w));
        }
        w.Command4->click();
        // Command8 closes the panel without resetting anything.
        w.Command8->click();
        QVERIFY(!w.Pic1->isVisibleTo(&w));
    }

    void gridTipsAndLayout()
    {
        TestDb t;
        t.addUser("zhang", "张三", true);
        loginState().ShowTips = "1";
        {
            Fbdus w;
            QVERIFY(w.Frame1->isVisibleTo(&w));
            // One caption row plus admin and zhang.
            QCOMPARE(w.MSH1->Rows(), 3);
            QStringList headers;
            for (int c = 0; c < w.MSH1->Cols(); ++c)
                headers << w.MSH1->TextMatrix(0, c);
            QCOMPARE(headers, QStringList({"序号", "用户编码", "用户名称", "备注", "停用"}));
            QCOMPARE(w.MSH1->TextMatrix(gridRowOf(w, "zhang"), 4), QStringLiteral("是"));
            QCOMPARE(w.MSH1->TextMatrix(gridRowOf(w, "admin"), 4), QStringLiteral("否"));
            // A click on the caption row changes nothing.
            emit w.MSH1->gridClicked(0, 1);
            QCOMPARE(w.Label2[0]->text(), QString());
            w.MSH1->setColWidth(3, 0);
            w.MSH1->setColWidth(1, 2000);
            // Command5 stores the column widths in bdxs under the form name and the current user's
            // key.
            w.Command5->click();
        }
        const auto saved = t.rows("SELECT xs1, xs2, xs3, xs4, xs5, xs6 FROM bdxs WHERE djmc = 'fbdus' AND usbm = ?",
                                  {loginState().CurrentUserKey});
        QCOMPARE(saved.size(), size_t(1));
        // The untouched columns keep 1200. The sixth slot stays empty because the grid has only
        // five columns.
        QCOMPARE(saved.front(), TextRow({"1200", "2000", "1200", "0", "1200", ""}));

        loginState().ShowTips = "0";
        Fbdus again;
        QVERIFY(!again.Frame1->isVisibleTo(&again));
        QCOMPARE(again.MSH1->ColWidth(3), 0);
        QCOMPARE(again.MSH1->ColWidth(1), 2000);
        // 新 增 refills and applies the layout again.
        again.MSH1->setColWidth(3, 900);
        // Command6 refills the grid and applies the saved widths again, undoing the width of 900
        // set just before.
        again.Command6->click();
        QCOMPARE(again.MSH1->ColWidth(3), 0);
    }

    void exportPresetName()
    {
        TestDb t;
        auto prompt = t.prompt();
        Fbdus w;
        const QString file = t.folder() + "/users.xlsx";
        // The prompt answers the save dialog with this path, so the export runs without user
        // input.
        prompt->fileChoices = {file};
        w.Command3->click();
        QCOMPARE(prompt->fileRequests.size(), size_t(1));
        QCOMPARE(prompt->fileRequests[0].presetName, QStringLiteral("用户管理"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        QVERIFY(QFileInfo(file).size() > 0);
        // An export writes no log row.
        QCOMPARE(t.count("bdusjl"), 0);
    }
};

QTEST_MAIN(UsersTest)
#include "test_users.moc"
