// Start-up from app.txt, the database picker and the login check.
#include "app/login.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "common/app_file.h"
#include "common/login_state.h"
#include "common/password.h"
#include "fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Writes the bytes to the file, cutting off anything it held. A failed open is recorded as a test
// failure and returns from this helper only, so the calling test goes on and fails later at its
// own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    // A missing file, an empty one or one whose first line is blank gives db1.mdb; in the folder.
    // Otherwise only the first line is taken, as it stands: leading spaces and text after the
    // semicolon stay, the CR/LF or LF ending is dropped, and the bytes are read as UTF-8.
    void appFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // "%1" stands for the folder
        QTest::newRow("missing") << false << QByteArray() << "%1/db1.mdb;";
        QTest::newRow("empty") << true << QByteArray() << "%1/db1.mdb;";
        QTest::newRow("empty first line") << true << QByteArray("\r\n/data/db1.mdb;\r\n") << "%1/db1.mdb;";
        QTest::newRow("first line only") << true << QByteArray("/data/db1.mdb;\r\n/other/db1.mdb;\r\n") << "/data/db1.mdb;";
        QTest::newRow("unchanged") << true << QByteArray(" /a b/db1.mdb;x") << " /a b/db1.mdb;x";
        QTest::newRow("utf-8 path") << true << QByteArray("/数据/db1.mdb;\n") << "/数据/db1.mdb;";
    }
    void appFile()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (exists)
            writeFile(dir.filePath("app.txt"), content);
        // Reads app.txt from the folder and fills DbPath and ConnString. For example, with no file
        // in /tmp/x, DbPath is /tmp/x/db1.mdb; and ConnString is that path after the sqlite
        // prefix, semicolon included.
        initConnectionFromAppFile(dir.path());
        // The temporary folder is only known at run time, so it is put in place of %1 here.
        const QString want = QString(expected).replace("%1", dir.path());
        QCOMPARE(loginState().DbPath, want);
        QCOMPARE(loginState().ConnString, "provider=sqlite; data source=" + want);
    }

    // A file chosen in the picker is kept only in some cases. /data/db1.mdb is kept, and so is
    // /data/db1.mdb.old with text after the name. The capitalised DB1.MDB and a file named
    // stock.mdb are refused.
    void picker_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("db1.mdb") << "/data/db1.mdb" << true;
        QTest::newRow("capitals") << "/data/DB1.MDB" << false;
        QTest::newRow("other name") << "/data/stock.mdb" << false;
        QTest::newRow("suffix after") << "/data/db1.mdb.old" << true;
    }
    void picker()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, accepted);
        TestDb t;
        writeFile(t.folder() + "/app.txt", "/old/db1.mdb;\r\n");
        // The recording prompt hands this path back when Command3 asks for a file, so no dialog
        // needs a user.
        t.prompt()->fileChoices.push_back(chosen);
        Fdl login;
        login.Command3->click();
        QFile f(t.folder() + "/app.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An accepted choice rewrites app.txt as the path, a semicolon and CRLF. A refused one
        // leaves the old bytes exactly as they were.
        QCOMPARE(f.readAll(), accepted ? (chosen + ";\r\n").toUtf8() : QByteArray("/old/db1.mdb;\r\n"));
        QCOMPARE(t.prompt()->fileRequests.back().title, QStringLiteral("请选择数据库位置!"));
        // The running program keeps the connection it started with.
        QCOMPARE(loginState().ConnString, Db::connStringForPath("/old/db1.mdb;"));
        // A refused choice shows no message; it just keeps the old file.
        QVERIFY(t.prompt()->messages.empty());
    }

    // Each row is a typed code and password, and the message expected back. The code is matched in
    // any case. A hashed password must match exactly, while a clear-text one matches in any case.
    // A disabled user gets its own message only with the right password. A NULL stored password
    // refuses an empty entry, but an empty stored one accepts it.
    void loginMatrix_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty = logged in
        QTest::newRow("superuser") << "admin" << "secret" << "";
        QTest::newRow("code in capitals") << "ADMIN" << "secret" << "";
        QTest::newRow("hashed password is exact") << "admin" << "SECRET" << "用户不存在或者密码错误！";
        QTest::newRow("wrong password") << "admin" << "nope" << "用户不存在或者密码错误！";
        QTest::newRow("unknown code") << "ghost" << "secret" << "用户不存在或者密码错误！";
        QTest::newRow("stored capitals found") << "mixed" << "pw" << "";
        QTest::newRow("clear text any case") << "clear" << "OLDPASS" << "";
        QTest::newRow("disabled right password") << "off" << "pw" << "该用户已经被停用！";
        QTest::newRow("disabled wrong password") << "off" << "bad" << "用户不存在或者密码错误！";
        QTest::newRow("null password") << "nopwd" << "" << "用户不存在或者密码错误！";
        QTest::newRow("empty stored password") << "blank" << "" << "";
        QTest::newRow("new user initial password") << "fresh" << "secret" << "";
    }
    void loginMatrix()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestDb t;
        auto db = t.open();
        const QString hashed = HashPassword("pw");
        // yesno 1 marks a user as disabled, as the off rows show, and pwd for hashed users is
        // bound from HashPassword.
        db->exec("INSERT INTO bduser (usbm, usmc, pwd, yesno) VALUES ('MiXeD', '混合', ?, 0)", {hashed});
        db->exec("INSERT INTO bduser (usbm, usmc, pwd, yesno) VALUES ('clear', '明文', 'oldpass', 0)");
        db->exec("INSERT INTO bduser (usbm, usmc, pwd, yesno) VALUES ('off', '停用', ?, 1)", {hashed});
        db->exec("INSERT INTO bduser (usbm, usmc, pwd, yesno) VALUES ('nopwd', '空', NULL, 0)");
        db->exec("INSERT INTO bduser (usbm, usmc, pwd, yesno) VALUES ('blank', '空白', '', 0)");
        db->exec("INSERT INTO bduser (usbm, usmc, yesno) VALUES ('fresh', '新人', 0)");
        db.reset();
        // Cleared first, so that a refused login can be shown to leave no user key behind.
        loginState().CurrentUserKey.clear();

        Fdl login;
        login.Text1->setText(code);
        login.Text2->setText(password);
        MDIForm1* main = login.login();
        // On every attempt, accepted or refused, the code box is left in lower case.
        QCOMPARE(login.Text1->text(), code.toLower());
        if (message.isEmpty()) {
            QVERIFY(main);
            QVERIFY(t.prompt()->messages.empty());
            QCOMPARE(loginState().CurrentUserCode.toLower(), code.toLower());
            QCOMPARE(loginState().CurrentUserCode,
                     t.scalar("SELECT usbm FROM bduser WHERE usbm = ?", {code}));
            main->close();
        } else {
            QVERIFY(!main);
            QCOMPARE(t.prompt()->lastText(), message);
            QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提醒！"));
            // A refused login leaves the typed password in its box for another try.
            QCOMPARE(login.Text2->text(), password);
            QVERIFY(loginState().CurrentUserKey.isEmpty());
        }
    }

    // Each broken database is refused with a message, and the same login window takes the next
    // attempt. A missing file is not created, a file that is no database and a database without
    // this program's tables get the same message, and a folder path fails as well.
    void badDatabaseFiles()
    {
        TestDb t;
        Fdl login;
        login.Text1->setText("admin");
        login.Text2->setText("secret");

        // Missing file: its description, the window stays usable.
        loginState().ConnString = Db::connStringForPath(t.folder() + "/missing/db1.mdb;");
        QVERIFY(!login.login());
        QVERIFY(t.prompt()->lastText().contains("missing/db1.mdb"));
        QVERIFY(!QFile::exists(t.folder() + "/missing/db1.mdb"));

        // A file that is no database at all, and a database of another program.
        writeFile(t.folder() + "/junk.mdb", "this is not a database");
        loginState().ConnString = Db::connStringForPath(t.folder() + "/junk.mdb;");
        QVERIFY(!login.login());
        QVERIFY(t.prompt()->lastText().contains("不是本系统的数据库"));
        {
            // The old file is removed and an empty one written, so Db builds a fresh database
            // there with a foreign table. The inner scope closes that connection before the login
            // opens the file.
            QFile::remove(t.folder() + "/other.mdb");
            writeFile(t.folder() + "/other.mdb", "");
            Db other(Db::connStringForPath(t.folder() + "/other.mdb"));
            other.exec("CREATE TABLE foo (x)");
        }
        loginState().ConnString = Db::connStringForPath(t.folder() + "/other.mdb;");
        QVERIFY(!login.login());
        QVERIFY(t.prompt()->lastText().contains("不是本系统的数据库"));

        // A folder in place of the file.
        loginState().ConnString = Db::connStringForPath(t.folder() + ";");
        // Four refusals in this test, each with one message.
        QVERIFY(!login.login());
        QCOMPARE(t.prompt()->messages.size(), size_t(4));
    }

    // Enter moves from the code box to the password box, and Enter in the password box runs the
    // login, so a wrong password reaches the refusal message.
    void enterChain()
    {
        TestDb t;
        Fdl login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        login.Text1->setFocus();
        login.Text1->setText("admin");
        QTest::keyClick(login.Text1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login.Text2);
        login.Text2->setText("wrong");
        QTest::keyClick(login.Text2, Qt::Key_Return);
        QCOMPARE(t.prompt()->lastText(), QStringLiteral("用户不存在或者密码错误！"));
    }
};

QTEST_MAIN(LoginTest)
#include "test_login.moc"
