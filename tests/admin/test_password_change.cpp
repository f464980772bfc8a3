// The password change: its refusals, the stored hash, the log row and a failing update.
#include "admin/password_change.h"
#include "admin/windows/password_window.h"
#include "common/login_state.h"
#include "common/password.h"
#include "fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Reads the pwd column of the row whose usbm is the logged-in user's code. Tests take it before
// and after an action to prove whether anything was written.
QString storedPassword(const TestDb& t)
{
    return t.scalar(QStringLiteral("SELECT pwd FROM bduser WHERE usbm = ?"), {loginState().CurrentUserCode});
}

// Fills the window's three boxes in order: Text1[0] takes the old password, Text1[1] the new one
// and Text1[2] the repeat.
void type(Fsysmodpwd& w, const QString& oldPw, const QString& newPw, const QString& again)
{
    w.Text1[0]->setText(oldPw);
    w.Text1[1]->setText(newPw);
    w.Text1[2]->setText(again);
}
} // namespace

class PasswordChangeTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the three typed values, the expected refusal text, and the name of the box
    // that should get focus. The focus is empty when the refusal points at no box; only the
    // old-password refusals point at "Text1(0)".
    void refusals_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The password the fixture installs for the current user. It is the only old password that
        // passes the check.
        const QString ok = TestDb::kPassword;
        const QString none, oldBox = "Text1(0)";
        QTest::newRow("empty new") << ok << "" << "" << "新密码不能为空！" << none;
        // The new password is checked before the old one.
        QTest::newRow("empty new, wrong old") << "x" << "" << "abc" << "新密码不能为空！" << none;
        // Two rows differing only in letter case show that the repeat is compared exactly.
        QTest::newRow("repeat differs") << ok << "abc" << "abd" << "两次输入的密码不一样！" << none;
        QTest::newRow("repeat differs in case") << ok << "abc" << "ABC" << "两次输入的密码不一样！" << none;
        QTest::newRow("wrong old") << "Secret" << "abc" << "abc" << "原密码错误！" << oldBox;
        // An empty old password is refused like a wrong one, not with a message of its own.
        QTest::newRow("empty old") << "" << "abc" << "abc" << "原密码错误！" << oldBox;
    }
    // Calls changePassword directly, without a window. Every refusal must leave the stored value
    // untouched and add no row to bdusjl.
    void refusals()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, again);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        const QString before = storedPassword(t);
        const auto outcome = changePassword(loginState().CurrentUserCode, oldPw, newPw, again);
        // The scoped enum is cast to int so QCOMPARE can compare it and print both sides on
        // failure.
        QCOMPARE(int(outcome.kind), int(Outcome::Kind::Refused));
        QCOMPARE(outcome.text, message);
        QCOMPARE(outcome.title, QString("提醒！"));
        QCOMPARE(outcome.focus, focus);
        QCOMPARE(storedPassword(t), before);
        QCOMPARE(t.count("bdusjl"), 0);
    }

    // A stored NULL matches nothing, an empty stored text only an empty typed one; a user code
    // that names no row is refused like a wrong password.
    void oddStoredValues()
    {
        TestDb t;
        auto db = t.open();
        // Clears pwd for every user, so the admin row holds NULL. Even an empty typed password
        // then fails.
        db->exec(QStringLiteral("UPDATE bduser SET pwd = NULL"));
        QCOMPARE(changePassword("admin", "", "n1", "n1").text, QString("原密码错误！"));
        // With an empty stored text, only an empty typed password matches: "x" fails at 74 and ""
        // succeeds at 75. The success at 75 stores a hash of "n1".
        db->exec(QStringLiteral("UPDATE bduser SET pwd = ''"));
        QCOMPARE(changePassword("admin", "x", "n1", "n1").text, QString("原密码错误！"));
        QVERIFY(changePassword("admin", "", "n1", "n1").done());
        // Runs after 75 changed the password to "n1", so "n1" would be right for an existing user.
        // The refusal therefore comes from the missing row alone.
        QCOMPARE(changePassword("nobody", "n1", "n2", "n2").text, QString("原密码错误！"));
        // storedPassword reads the current user's row, so this check holds only while that user's
        // code is "admin", the code changed at 75.
        QVERIFY(CheckPassword("n1", storedPassword(t)));
    }

    void windowChangesHashesAndLogs()
    {
        TestDb t;
        // A clear-text password left by an older file is accepted in any letter case.
        t.open()->exec(QStringLiteral("UPDATE bduser SET pwd = 'OldText'"));
        Fsysmodpwd w;
        w.show();
        QVERIFY(w.Text1[0]->text().isEmpty());
        // The new-password box masks what is typed.
        QCOMPARE(w.Text1[1]->echoMode(), QLineEdit::Password);
        type(w, "oldtext", "Neu-Pass1", "Neu-Pass1");
        w.Command1->click();

        QCOMPARE(t.prompt()->texts(), QStringList({"密码修改成功！"}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提醒！"));
        // A successful change closes the window, unlike a refusal or a failed update.
        QVERIFY(!w.isVisible());
        const QString stored = storedPassword(t);
        QVERIFY(isHashedPassword(stored));
        QVERIFY(!stored.contains("Neu-Pass1"));
        QVERIFY(CheckPassword("Neu-Pass1", stored));
        // The new hash is case-sensitive, unlike the clear-text match used for the old password.
        QVERIFY(!CheckPassword("neu-pass1", stored));
        QVERIFY(!CheckPassword("oldtext", stored));
        const auto log = t.rows(QStringLiteral("SELECT bsus, dowhy, ipus FROM bdusjl"));
        QCOMPARE(log.size(), size_t(1));
        // The third column, ipus, varies by machine, so the expected row copies it from itself.
        // Only its "  name: " part is checked at 104.
        QCOMPARE(log[0], TextRow({"admin 管理员", "修改密码----", log[0][2]}));
        QVERIFY(log[0][2].contains("  name: "));
    }

    void windowRefusalKeepsBoxes()
    {
        TestDb t;
        Fsysmodpwd w;
        w.show();
        type(w, "wrong", "abc", "abc");
        w.Command1->click();
        QCOMPARE(t.prompt()->texts(), QStringList({"原密码错误！"}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提醒！"));
        // A refusal leaves the window open with every typed box as it was, so the user can correct
        // one box.
        QVERIFY(w.isVisible());
        QCOMPARE(w.Text1[0]->text(), QStringLiteral("wrong"));
        QCOMPARE(w.Text1[2]->text(), QStringLiteral("abc"));
        QVERIFY(CheckPassword(TestDb::kPassword, storedPassword(t)));
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void failingUpdateShowsItsDescriptionAndLogsNothing()
    {
        TestDb t;
        // The trigger aborts every UPDATE on bduser with this message. The database error text
        // must reach the prompt unchanged.
        t.open()->exec(QStringLiteral(
            "CREATE TRIGGER no_change BEFORE UPDATE ON bduser BEGIN SELECT RAISE(ABORT, 'bduser is read-only'); END"));
        const QString before = storedPassword(t);
        Fsysmodpwd w;
        w.show();
        type(w, TestDb::kPassword, "abc", "abc");
        w.Command1->click();
        QCOMPARE(t.prompt()->messages.size(), size_t(1));
        QVERIFY(t.prompt()->lastText().contains("bduser is read-only"));
        QVERIFY(w.isVisible());
        QCOMPARE(storedPassword(t), before);
        // No log row after the aborted update shows that the log is written only after the update
        // succeeds.
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void cancelChangesNothing()
    {
        TestDb t;
        const QString before = storedPassword(t);
        Fsysmodpwd w;
        w.show();
        type(w, TestDb::kPassword, "abc", "abc");
        // Command2 closes without a check or a message, even when all three boxes hold valid
        // values.
        w.Command2->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(storedPassword(t), before);
        QVERIFY(t.prompt()->messages.empty());
    }
};

QTEST_MAIN(PasswordChangeTest)
#include "test_password_change.moc"
