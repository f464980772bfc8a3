// Backup, restore and compaction on real files: the window's messages and log rows, the
// refusals that leave every file as it was, the copies' integrity, and the next action after a
// restore or a compaction working on the new file.
#include "admin/backup.h"
#include "admin/windows/backup_window.h"
#include "common/database_setup.h"
#include "common/login_state.h"
#include "common/stock_totals.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/stock_on_hand.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// SHA-256 of the whole file; a file that cannot be opened gives an empty array, so a before/after
// comparison also catches a file that vanished.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY here returns from this helper only; the failure is still recorded against the
    // running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString integrity(const QString& path)
{
    // Opens a connection of its own to the given file; an empty result stands for no row.
    Db db(Db::connStringForPath(path));
    return db.scalar("PRAGMA integrity_check").value_or(QString());
}

QStringList userCodes(const QString& path)
{
    Db db(Db::connStringForPath(path));
    QStringList out;
    // Ordered by key, so the lists compare in a fixed order.
    for (const TextRow& r : db.rows("SELECT usbm FROM bduser ORDER BY xulie"))
        out << r.at(0);
    return out;
}

QStringList filesIn(const QString& folder)
{
    // Hidden entries are listed too and names are sorted, so any leftover or work file beside the
    // compared ones changes the list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Replaces the tokens {db} (the database file), {dbdir} (its folder) and {dir} (another folder).
QString expand(QString text, const TestDb& t, const QString& dir)
{
    return text.replace("{db}", t.path()).replace("{dbdir}", t.folder()).replace("{dir}", dir);
}
} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Our work folder lives under the system's temporary folder: keep it inside the test's.
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }

    void backupThroughWindow()
    {
        TestDb t;
        auto prompt = t.prompt();
        t.addUser("zhang", "张三");
        QTemporaryDir dir;
        const QString chosen = dir.filePath("db1.mdb");
        writeFile(chosen, QByteArray()); // the empty file the note asks the user to make
        Fbdshu w;

        prompt->fileChoices = {chosen};
        // The one queued choice is taken by this picker, so the second picker below gets none.
        w.Command1->click();
        QCOMPARE(w.Text1->text(), chosen);
        const Prompt::FileRequest& r = prompt->fileRequests.at(0);
        QCOMPARE(r.title, QStringLiteral("请选择备份位置!"));
        QCOMPARE(r.filters.size(), 2);
        QCOMPARE(r.filters.at(0), QStringLiteral("所有文件 (*.*)"));
        QVERIFY(r.filters.at(1).contains("*.mdb"));
        // Index 1, the *.mdb filter, is preselected.
        QCOMPARE(r.selectedFilter, 1);
        // Both pickers share one dialog: a cancel brings back the last name chosen in either.
        w.Command4->click();
        QCOMPARE(w.Text2->text(), chosen);

        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"备份完成!"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("数据库备份情况"));
        QCOMPARE(int(prompt->messages.back().icon), int(Prompt::Icon::Information));
        // The backup writes a log row to the live database: the action text followed by the chosen
        // path.
        QCOMPARE(t.scalar("SELECT dowhy FROM bdusjl"), "数据库备份----" + chosen);
        QCOMPARE(integrity(chosen), QStringLiteral("ok"));
        QCOMPARE(userCodes(chosen), QStringList({"admin", "zhang"}));
        // Nothing but the backup is left in the folder, no journal or work file.
        QCOMPARE(filesIn(dir.path()), QStringList({"db1.mdb"}));
    }

    // A backup path with another name: the backup is db1.mdb beside it, and the chosen file goes.
    void backupUnderAnotherName()
    {
        TestDb t;
        QTemporaryDir dir;
        const QString typed = dir.filePath("old-db1.bak");
        writeFile(typed, "old");
        // A stale db1.mdb is already there; after the backup it passes the integrity check and
        // holds only the seeded admin.
        writeFile(dir.filePath("db1.mdb"), "stale backup");
        const Outcome r = backupDatabase(databaseFilePath(), typed);
        QVERIFY2(r.done(), qPrintable(r.text));
        QCOMPARE(filesIn(dir.path()), QStringList({"db1.mdb"}));
        QCOMPARE(integrity(dir.filePath("db1.mdb")), QStringLiteral("ok"));
        QCOMPARE(userCodes(dir.filePath("db1.mdb")), QStringList({"admin"}));
    }

    void backupRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "" = a failure with its description
        QTest::newRow("empty") << "" << "请选择备份路径！";
        QTest::newRow("blanks only") << " \t " << "请选择备份路径！";
        // A name that differs from db1.mdb only in case gets the same message as an empty box.
        QTest::newRow("db1 in capitals") << "{dir}/DB1.mdb" << "请选择备份路径！";
        QTest::newRow("the database") << "{db}" << "备份路径不能与数据库原始路径相同！";
        QTest::newRow("the database with blanks") << " {db}\t" << "备份路径不能与数据库原始路径相同！";
        // A path through .. and a symbolic link both resolve to the database and are refused as
        // the database itself.
        QTest::newRow("the database by another way") << "{dbdir}/sub/../db1.mdb" << "备份路径不能与数据库原始路径相同！";
        QTest::newRow("the database through a link") << "{dir}/link-db1.mdb" << "备份路径不能与数据库原始路径相同！";
        // A backup under another name becomes db1.mdb beside it, which in the database's own
        // folder would be the database, so any file there is refused.
        QTest::newRow("another file beside the database") << "{dbdir}/db1-old.mdb" << "备份路径不能与数据库原始路径相同！";
        QTest::newRow("a folder") << "{dir}/db1" << "备份路径“{dir}/db1”是一个文件夹，请选择文件夹里的db1.mdb文件！";
        QTest::newRow("a missing folder") << "{dir}/none/db1.mdb" << "备份文件夹“{dir}/none”不存在！";
        // Writing under /proc fails at the file system, so the expected message is a failure with
        // its description rather than a refusal.
        QTest::newRow("an unwritable place") << "/proc/db1.mdb" << "";
    }
    void backupRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDb t;
        auto prompt = t.prompt();
        QTemporaryDir dir;
        // Every row builds the same fixtures, so the folder listings taken below hold them all,
        // and any file a refusal adds or removes shows.
        QVERIFY(QDir(t.folder()).mkdir("sub"));
        QVERIFY(QDir(dir.path()).mkdir("db1"));
        QVERIFY(QFile::link(t.path(), dir.filePath("link-db1.mdb")));
        writeFile(t.folder() + "/db1-old.mdb", "keep me");
        const QByteArray before = digest(t.path());
        const QStringList dbFolder = filesIn(t.folder());
        const QStringList otherFolder = filesIn(dir.path());

        Fbdshu w;
        w.Text1->setText(expand(typed, t, dir.path()));
        w.Command2->click();
        QCOMPARE(prompt->messages.size(), size_t(1));
        if (message.isEmpty()) {
            QCOMPARE(prompt->lastTitle(), Prompt::appTitle());
            QVERIFY(!prompt->lastText().isEmpty());
        } else {
            QCOMPARE(prompt->lastText(), expand(message, t, dir.path()));
            QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        }
        // A refusal leaves the database's bytes, both folders and the log table as they were.
        QCOMPARE(digest(t.path()), before);
        QCOMPARE(filesIn(t.folder()), dbFolder);
        QCOMPARE(filesIn(dir.path()), otherFolder);
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void restoreThroughWindow()
    {
        TestDb t;
        auto prompt = t.prompt();
        QTemporaryDir dir;
        const QString copy = dir.filePath("db1.mdb");
        // The copy is taken before the later user is added, so the restore must drop that user.
        QVERIFY(backupDatabase(databaseFilePath(), copy).done());
        t.addUser("later", "后来的");
        const auto permissions = QFile::permissions(t.path());
        const QStringList dbFolder = filesIn(t.folder());
        Fbdshu w;

        prompt->fileChoices = {copy};
        w.Command4->click();
        QCOMPARE(w.Text2->text(), copy);
        QCOMPARE(prompt->fileRequests.at(0).title, QStringLiteral("请选择需要恢复的数据库位置!"));
        w.Command3->click();
        QCOMPARE(prompt->texts(), QStringList({"已恢复上次备份!"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("数据库恢复情况"));
        QCOMPARE(int(prompt->messages.back().icon), int(Prompt::Icon::Information));
        // The next action reads the restored file: the later user is gone, the log row is there.
        QCOMPARE(userCodes(t.path()), QStringList({"admin"}));
        // The log row is written after the file is replaced, so it is found in the restored
        // database.
        QCOMPARE(t.scalar("SELECT dowhy FROM bdusjl"), "数据库恢复----" + copy);
        QCOMPARE(integrity(t.path()), QStringLiteral("ok"));
        // The database keeps its mode, and its folder gains no file.
        QCOMPARE(QFile::permissions(t.path()), permissions);
        QCOMPARE(filesIn(t.folder()), dbFolder);
        QVERIFY(QFileInfo::exists(copy));
    }

    // A new database is its owner's alone; a backup takes the database's mode (not that of the
    // file it replaces) and a restore leaves the database's mode as it was.
    void modesKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("widened on purpose") << 0640;
    }
    void modesKept()
    {
        QFETCH(int, mode);
        // Maps only the bits these rows use, e.g. 0640 gives owner read and write and group read.
        const auto permissions = [](int m) {
            QFile::Permissions p;
            if (m & 0400) p |= QFile::ReadOwner;
            if (m & 0200) p |= QFile::WriteOwner;
            if (m & 0040) p |= QFile::ReadGroup;
            if (m & 0004) p |= QFile::ReadOther;
            return p;
        };
        // QFile also reports the current user's bits; the test owns the file, so they mirror the
        // owner's.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        TestDb t;
        QCOMPARE(QFile::permissions(t.path()), ownerOnly);
        QVERIFY(QFile::setPermissions(t.path(), permissions(mode)));
        const QFile::Permissions dbMode = QFile::permissions(t.path());

        QTemporaryDir dir;
        const QString backup = dir.filePath("db1.mdb");
        writeFile(backup, QByteArray()); // made by the user, readable by everybody
        // The file to be replaced is made 0644, so a backup that kept that file's mode would show.
        QVERIFY(QFile::setPermissions(backup, permissions(0644)));
        QVERIFY(backupDatabase(databaseFilePath(), backup).done());
        QCOMPARE(QFile::permissions(backup), dbMode);

        QVERIFY(restoreDatabase(databaseFilePath(), backup).done());
        QCOMPARE(QFile::permissions(t.path()), dbMode);
        QCOMPARE(integrity(t.path()), QStringLiteral("ok"));
    }

    // A backup without the kept stock totals (an older file, or their tables dropped by hand with
    // the triggers left) goes in with them built; the chosen file and the folders stay as they were.
    void restoreBuildsMissingStockTotals_data()
    {
        QTest::addColumn<bool>("olderFile"); // no triggers, view or flow journal either
        QTest::newRow("older file") << true;
        QTest::newRow("tables dropped, triggers left") << false;
    }
    void restoreBuildsMissingStockTotals()
    {
        QFETCH(bool, olderFile);
        TestDb t;
        const qint64 warehouse = seed::warehouse(t, "A库");
        const qint64 goods = seed::goods(t, "G1", "螺丝");
        // One receipt voucher puts 10 of the goods in the warehouse.
        seed::voucher(t, "rk", "R1", "2024-01-05", seed::customer(t, "甲公司"), seed::lookup(t, "rklx", "采购"),
                      warehouse, {{goods, 10}});
        QTemporaryDir dir;
        const QString copy = dir.filePath("db1.mdb");
        QVERIFY(backupDatabase(databaseFilePath(), copy).done());
        {
            Db db(Db::connStringForPath(copy));
            if (olderFile) {
                // An older file also lacks the triggers, the view and the flow journal; the other
                // row drops only the three tables and leaves the triggers.
                dropStockTotalTriggers(db);
                db.exec("DROP VIEW stock_moves");
                db.exec("DROP TABLE jxc");
            }
            for (const char* table : {"stock_totals", "stock_period_totals", "stock_goods_balances"})
                db.exec(QString("DROP TABLE %1").arg(table));
            QVERIFY(!stockTotalsKept(db));
        }
        // Emptying the live lines means the 10 on hand after the restore can only come from the
        // copy.
        t.open()->exec("DELETE FROM rkmx");
        const QByteArray chosen = digest(copy);
        const QStringList dbFolder = filesIn(t.folder());
        // The work folder's listing lets the test see that building the totals leaves nothing
        // behind there.
        const QStringList workFolder = filesIn(TempFolder());

        QVERIFY(restoreDatabase(databaseFilePath(), copy).done());
        auto db = t.open();
        QVERIFY(stockTotalsKept(*db));
        QVERIFY(stockTotalsDifferences(*db).isEmpty());
        // The totals built during the restore show no differences and give the seeded 10; the flow
        // journal holds no rows in either case.
        QCOMPARE(stockOnHand(*db, warehouse, goods), 10.0);
        QCOMPARE(t.count("jxc"), 0);
        QCOMPARE(integrity(t.path()), QStringLiteral("ok"));
        // The chosen copy keeps its bytes even though its totals were missing.
        QCOMPARE(digest(copy), chosen);
        QCOMPARE(filesIn(t.folder()), dbFolder);
        QCOMPARE(filesIn(TempFolder()), workFolder);
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notOurs = "“{dir}/%1”不是本系统的数据库文件，没有恢复！";
        QTest::newRow("empty") << "" << "请选择恢复的数据库路径！";
        QTest::newRow("db1 in capitals") << "{dir}/DB1.mdb" << "请选择恢复的数据库路径！";
        QTest::newRow("the database") << "{db}" << "恢复路径不能与数据库原始路径相同！";
        QTest::newRow("the database with blanks") << "\t{db} " << "恢复路径不能与数据库原始路径相同！";
        QTest::newRow("the database through a link") << "{dir}/link-db1.mdb" << "恢复路径不能与数据库原始路径相同！";
        QTest::newRow("a folder") << "{dir}/db1" << "恢复路径“{dir}/db1”是一个文件夹，请选择备份的数据库文件！";
        QTest::newRow("a missing file") << "{dir}/none/db1.mdb" << "找不到恢复文件“{dir}/none/db1.mdb”！";
        QTest::newRow("a text file") << "{dir}/text-db1.mdb" << notOurs.arg("text-db1.mdb");
        QTest::newRow("an empty file") << "{dir}/empty-db1.mdb" << notOurs.arg("empty-db1.mdb");
        QTest::newRow("another program's database") << "{dir}/other-db1.mdb" << notOurs.arg("other-db1.mdb");
        QTest::newRow("our tables without a user") << "{dir}/nouser-db1.mdb" << notOurs.arg("nouser-db1.mdb");
    }
    void restoreRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDb t;
        auto prompt = t.prompt();
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("db1"));
        QVERIFY(QFile::link(t.path(), dir.filePath("link-db1.mdb")));
        // Its text opens like the engine's file header but is not a database.
        writeFile(dir.filePath("text-db1.mdb"), "SQLite format 3? not at all");
        writeFile(dir.filePath("empty-db1.mdb"), QByteArray());
        writeFile(dir.filePath("other-db1.mdb"), QByteArray());
        // Turns the empty file into a database whose only table is a one-column bduser.
        Db(Db::connStringForPath(dir.filePath("other-db1.mdb"))).exec("CREATE TABLE bduser (usbm TEXT)");
        createDatabase(dir.filePath("nouser-db1.mdb"), "x", "x", "x");
        // A file built by createDatabase with its users deleted: the schema alone is not enough
        // for a restore.
        Db(Db::connStringForPath(dir.filePath("nouser-db1.mdb"))).exec("DELETE FROM bduser");
        const QByteArray before = digest(t.path());
        const QStringList dbFolder = filesIn(t.folder());

        Fbdshu w;
        w.Text2->setText(expand(typed, t, dir.path()));
        w.Command3->click();
        QCOMPARE(prompt->texts(), QStringList({expand(message, t, dir.path())}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        // Refused restores leave the database's bytes, its folder and the log table unchanged.
        QCOMPARE(digest(t.path()), before);
        QCOMPARE(filesIn(t.folder()), dbFolder);
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void compaction()
    {
        TestDb t;
        auto prompt = t.prompt();
        {
            auto db = t.open();
            db->transaction([&] {
                for (int i = 0; i < 3000; ++i)
                    db->exec("INSERT INTO bdusjl (bsus, dowhy, ipus) VALUES ('admin', ?, '')",
                             {QString(200, QChar(u'记')) + QString::number(i)});
            });
            // With bdusjl empty before, rowids run from 1 to 3000, so only those divisible by 10
            // stay: 300 rows, with the space of 2700 freed inside the file.
            db->exec("DELETE FROM bdusjl WHERE rowid % 10 <> 0");
        }
        const qint64 before = QFileInfo(t.path()).size();
        // Rows are taken with their rowids, so the comparison after compaction also shows that
        // rowids are kept.
        const auto rows = t.rows("SELECT rowid, * FROM bdusjl ORDER BY rowid");
        QCOMPARE(rows.size(), size_t(300));

        Fbdshu w;
        w.Command5->click();
        QCOMPARE(prompt->texts(), QStringList({"压缩完成！"}));
        QCOMPARE(prompt->lastTitle(), Prompt::appTitle());
        // Freed pages must be given back, so the file ends under half its former size.
        QVERIFY(QFileInfo(t.path()).size() < before / 2);
        QCOMPARE(t.rows("SELECT rowid, * FROM bdusjl ORDER BY rowid"), rows);
        QCOMPARE(integrity(t.path()), QStringLiteral("ok"));
        // The work folder is ours alone and keeps no copy; the next action writes to the new file.
        const QString folder = TempFolder();
        QVERIFY(folder.startsWith(tmp_.path() + "/"));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // No group or other bit may be set on the work folder.
        QCOMPARE(QFile::permissions(folder) & others, QFile::Permissions());
        // Neither folder keeps a copy or a journal after the compaction.
        QCOMPARE(filesIn(folder), QStringList());
        QCOMPARE(filesIn(t.folder()), QStringList({"db1.mdb"}));
        // A user added through a new connection and then read back shows that writes reach the
        // compacted file.
        t.addUser("after", "之后");
        QCOMPARE(userCodes(t.path()), QStringList({"admin", "after"}));
        QCOMPARE(t.count("bdusjl"), 300);
    }

    void compactionSafetyCopy()
    {
        TestDb t;
        // true asks for a safety copy, left as backup.mdb in the work folder.
        const Outcome r = CompactDbFile(t.path(), true);
        QVERIFY2(r.done(), qPrintable(r.text));
        const QString safety = TempFolder() + "backup.mdb";
        QCOMPARE(integrity(safety), QStringLiteral("ok"));
        QCOMPARE(userCodes(safety), QStringList({"admin"}));
        // Removed so that no copy stays in the work folder for later tests.
        QFile::remove(safety);
    }

    void compactionFailures()
    {
        TestDb t;
        auto prompt = t.prompt();
        // A missing database file: the failure, never "压缩完成！".
        const QString saved = loginState().DbPath;
        // Points the login state at a file in a folder that does not exist; it is put back right
        // after the click, so later steps use the real path.
        loginState().DbPath = t.folder() + "/none/db1.mdb;";
        Fbdshu w;
        w.Command5->click();
        loginState().DbPath = saved;
        QCOMPARE(prompt->messages.size(), size_t(1));
        // The one message names the missing path.
        QVERIFY(prompt->lastText().contains(t.folder() + "/none/db1.mdb"));
        QCOMPARE(prompt->lastTitle(), Prompt::appTitle());

        // A work folder that is not ours (here a link to elsewhere) is not used for the safety copy.
        const QString folder = TempFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QTemporaryDir elsewhere;
        // TempFolder ends with a slash, so chopped(1) names the folder itself, which becomes a
        // link to elsewhere.
        QVERIFY(QFile::link(elsewhere.path(), folder.chopped(1)));
        // A work folder that is a link makes TempFolder give an empty path.
        QCOMPARE(TempFolder(), QString());
        const QByteArray before = digest(t.path());
        const Outcome r = CompactDbFile(t.path(), true);
        // With no work folder for the safety copy the compaction fails, the database keeps its
        // bytes, and nothing is written into the link's target.
        QCOMPARE(int(r.kind), int(Outcome::Kind::Failed));
        QCOMPARE(digest(t.path()), before);
        QCOMPARE(filesIn(elsewhere.path()), QStringList());
        // Removes the link so that later tests start without it.
        QVERIFY(QFile::remove(folder.chopped(1)));
    }

private:
    QTemporaryDir tmp_;
};

QTEST_MAIN(BackupTest)
#include "test_backup.moc"
