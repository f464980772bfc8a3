// Restores and compactions while other processes save: every save either waits for the restore
// or compaction and then succeeds, or fails with a message of ours; no save reported as done is
// lost except by a restore that came after it.
#include "admin/backup.h"
#include "fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {
// "--save-loop DB WRITER STOPFILE": saves one row at a time until STOPFILE exists. Each save is
// one BEGIN IMMEDIATE transaction, as the program's saves are, and stamps its row with the
// generation the database holds (every restored file carries its own). Prints one line per save:
// "ok WRITER N GENERATION" or "fail WRITER N DESCRIPTION".
int saveLoop(const QString& dbPath, int writer, const QString& stopFile)
{
    for (int n = 1; !QFileInfo::exists(stopFile); ++n) {
        try {
            Db db(Db::connStringForPath(dbPath));
            QString generation;
            db.transaction([&] {
                generation = db.scalar(QStringLiteral("SELECT g FROM probe_generation")).value_or(QString());
                db.exec(QStringLiteral("INSERT INTO probe_saves (writer, n, g) VALUES (?, ?, ?)"), {writer, n, generation});
            });
            std::printf("ok %d %d %s\n", writer, n, qPrintable(generation));
        } catch (const DbError& e) {
            std::printf("fail %d %d %s\n", writer, n, e.description().toUtf8().constData());
        }
        std::fflush(stdout);
        QThread::msleep(3);
    }
    return 0;
}

struct Report {
    int writer;
    int n;
    int generation;
};

// The writers' output read so far.
class Writers {
public:
    Writers(const QString& dbPath, const QString& stopFile, int count) : stopFile_(stopFile)
    {
        for (int w = 1; w <= count; ++w) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--save-loop"), dbPath, QString::number(w), stopFile});
            processes_.push_back(std::move(p));
        }
    }
    bool started()
    {
        for (auto& p : processes_)
            if (!p->waitForStarted())
                return false;
        return true;
    }
    // Takes in the lines written so far.
    void drain()
    {
        QCoreApplication::processEvents();
        for (size_t i = 0; i < processes_.size(); ++i) {
            QProcess& p = *processes_[i];
            p.waitForReadyRead(1);
            pending_[i] += p.readAllStandardOutput();
            qsizetype end;
            while ((end = pending_[i].indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending_[i].left(end));
                pending_[i].remove(0, end + 1);
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.value(0) == QLatin1String("ok"))
                    done.push_back({parts.value(1).toInt(), parts.value(2).toInt(), parts.value(3).toInt()});
                else
                    failures << line;
            }
        }
    }
    void stop()
    {
        QFile f(stopFile_);
        f.open(QIODevice::WriteOnly);
        f.close();
        for (auto& p : processes_)
            p->waitForFinished(60000);
        drain();
    }

    std::vector<Report> done;
    QStringList failures;

private:
    QString stopFile_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    std::map<size_t, QByteArray> pending_;
};

std::set<std::pair<int, int>> savedRows(const QString& path)
{
    Db db(Db::connStringForPath(path));
    std::set<std::pair<int, int>> out;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT writer, n FROM probe_saves")))
        out.insert({r.at(0).toInt(), r.at(1).toInt()});
    return out;
}

// Rows a save reported in the given generation that the file does not hold.
int missing(const std::vector<Report>& reports, size_t upTo, int generation, const QString& path)
{
    const auto rows = savedRows(path);
    int lost = 0;
    for (size_t i = 0; i < upTo; ++i)
        if (reports[i].generation == generation && !rows.count({reports[i].writer, reports[i].n}))
            ++lost;
    return lost;
}

// How many failures show the engine's English text rather than a message of ours.
int engineTexts(const QStringList& failures)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    int n = 0;
    for (const QString& f : failures)
        n += f.section(QLatin1Char(' '), 3).contains(chinese) ? 0 : 1;
    return n;
}

void addProbeTables(const QString& path)
{
    Db db(Db::connStringForPath(path));
    db.exec(QStringLiteral("CREATE TABLE probe_generation (g INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO probe_generation (g) VALUES (0)"));
    db.exec(QStringLiteral("CREATE TABLE probe_saves (writer INTEGER, n INTEGER, g INTEGER)"));
    // Some bulk, so that a compaction has work to do.
    db.transaction([&] {
        for (int i = 0; i < 4000; ++i)
            db.exec(QStringLiteral("INSERT INTO bdusjl (bsus, dowhy, ipus) VALUES ('admin', ?, '')"),
                    {QString(150, QChar(u'记')) + QString::number(i)});
    });
}
} // namespace

class BackupConcurrencyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    }

    void compactionsWhileOthersSave()
    {
        TestDb t;
        addProbeTables(t.path());
        Writers writers(t.path(), tmp_.filePath(QStringLiteral("stop-compact")), 2);
        QVERIFY(writers.started());
        QTest::qWait(200);
        int compacted = 0;
        QStringList compactionFailures;
        for (int i = 0; i < 20; ++i) {
            // Leave free pages behind, so that each compaction rewrites the file.
            t.open()->exec(QStringLiteral("DELETE FROM bdusjl WHERE rowid IN (SELECT rowid FROM bdusjl LIMIT 100)"));
            const Outcome r = CompactDbFile(t.path(), false);
            r.done() ? ++compacted : (compactionFailures << r.text, 0);
            writers.drain();
            QTest::qWait(30);
        }
        writers.stop();
        qInfo("20 compactions (%d done) while 2 processes saved: %d saves succeeded, %d failed (%d with the engine's text)",
              compacted, int(writers.done.size()), int(writers.failures.size()), engineTexts(writers.failures));
        QVERIFY2(compactionFailures.isEmpty(), qPrintable(compactionFailures.join('\n')));
        QVERIFY2(writers.failures.isEmpty(), qPrintable(writers.failures.mid(0, 5).join('\n')));
        QVERIFY(writers.done.size() > 20);
        QCOMPARE(missing(writers.done, writers.done.size(), 0, t.path()), 0);
        QCOMPARE(t.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    void restoresWhileOthersSave()
    {
        TestDb t;
        addProbeTables(t.path());
        // Twelve backups to restore, each knowing its generation.
        QTemporaryDir sources;
        QStringList sourcePaths;
        for (int k = 1; k <= 12; ++k) {
            QVERIFY(QDir(sources.path()).mkdir(QString::number(k)));
            const QString path = sources.filePath(QStringLiteral("%1/db1.mdb").arg(k));
            QVERIFY(backupDatabase(t.path(), path).done());
            Db(Db::connStringForPath(path)).exec(QStringLiteral("UPDATE probe_generation SET g = ?"), {k});
            sourcePaths << path;
        }
        QTemporaryDir snapshots;
        const QString snapshot = snapshots.filePath(QStringLiteral("db1.mdb"));

        Writers writers(t.path(), tmp_.filePath(QStringLiteral("stop-restore")), 2);
        QVERIFY(writers.started());
        QTest::qWait(200);
        int restored = 0;
        int lost = 0;
        QStringList restoreFailures;
        for (int k = 1; k <= 12; ++k) {
            // A save reported before the snapshot was taken is in it, unless a restore came between.
            writers.drain();
            const size_t reported = writers.done.size();
            QVERIFY(backupDatabase(t.path(), snapshot).done());
            lost += missing(writers.done, reported, k - 1, snapshot);
            const Outcome r = restoreDatabase(t.path(), sourcePaths.at(k - 1));
            r.done() ? ++restored : (restoreFailures << r.text, 0);
            QTest::qWait(60);
        }
        QTest::qWait(200);
        writers.stop();
        lost += missing(writers.done, writers.done.size(), 12, t.path());
        qInfo("12 restores (%d done) while 2 processes saved: %d saves succeeded, %d failed (%d with the engine's text), "
              "%d reported saves lost",
              restored, int(writers.done.size()), int(writers.failures.size()), engineTexts(writers.failures), lost);
        QVERIFY2(restoreFailures.isEmpty(), qPrintable(restoreFailures.join('\n')));
        QVERIFY2(writers.failures.isEmpty(), qPrintable(writers.failures.mid(0, 5).join('\n')));
        QCOMPARE(lost, 0);
        QCOMPARE(t.scalar(QStringLiteral("SELECT g FROM probe_generation")), QStringLiteral("12"));
        QCOMPARE(t.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

private:
    QTemporaryDir tmp_;
};

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--save-loop") == 0) {
        QCoreApplication app(argc, argv);
        return saveLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt(),
                        QString::fromLocal8Bit(argv[4]));
    }
    QCoreApplication app(argc, argv);
    BackupConcurrencyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup_concurrency.moc"
