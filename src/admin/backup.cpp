#include "admin/backup.h"

#include "common/database_setup.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/stock_totals.h"
#include "common/text_clean.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
Outcome refused(const QString& text) { return Outcome::refused(text, QString(), QStringLiteral("提示！")); }
Outcome failed(const QString& text) { return Outcome::failure(text); }

fs::path fsPath(const QString& path) { return fs::path(path.toStdU16String()); }

// A connection of the engine's own, for what QtSql does not offer: the online backup, which copies
// a database page by page under the engine's locks, and a compaction in place. Like every other
// connection it waits up to 30 s for a lock that another user holds.
class EngineConnection {
public:
    EngineConnection(const QString& path, int flags)
    {
        // An absolute name is never taken for a URI.
        const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
        const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString text = db_ ? failureText() : engineFailureText(rc, QString::fromUtf8(sqlite3_errstr(rc)));
            sqlite3_close(db_);
            throw DbError(text);
        }
        sqlite3_busy_timeout(db_, 30000);
    }
    ~EngineConnection() { sqlite3_close(db_); }
    EngineConnection(const EngineConnection&) = delete;
    EngineConnection& operator=(const EngineConnection&) = delete;

    sqlite3* get() const { return db_; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(failureText());
    }
    QString failureText() const
    {
        return engineFailureText(sqlite3_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    }

private:
    sqlite3* db_ = nullptr;
};

// Copies the whole content of from into to, in one transaction on to: the copy is complete or
// to stays as it was. Throws DbError.
void copyContent(EngineConnection& from, EngineConnection& to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        throw DbError(to.failureText());
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        throw DbError(engineFailureText(step, QString::fromUtf8(sqlite3_errstr(step))));
    if (finish != SQLITE_OK)
        throw DbError(to.failureText());
}

constexpr int kReadOnly = SQLITE_OPEN_READONLY;
constexpr int kReadWrite = SQLITE_OPEN_READWRITE;

// A new, unused name in the folder of target, for a file that will be renamed to target.
QString workNameBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
}

// Makes target a new, empty file with the mode of the database at source: owner-only from the
// start, so that no other user can open it while the copy goes in. Throws DbError.
void createLike(const QString& source, const QString& target)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throw DbError(QStringLiteral("无法建立文件“%1”：%2").arg(target, file.errorString()));
    file.close();
    if (!QFile::setPermissions(target, QFile::permissions(source))) {
        QFile::remove(target);
        throw DbError(QStringLiteral("无法设置文件“%1”的权限。").arg(target));
    }
}

// Writes a consistent copy of the database at source as a new file at target, with the
// database's mode. Throws DbError.
void copyDatabase(const QString& source, const QString& target)
{
    createLike(source, target);
    try {
        EngineConnection from(source, kReadOnly);
        EngineConnection to(target, kReadWrite);
        copyContent(from, to);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

// Puts from in the place of to in one step, replacing what was there. Throws DbError.
void renameOver(const QString& from, const QString& to)
{
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw DbError(QStringLiteral("无法用新文件替换“%1”：%2").arg(to, QString::fromLocal8Bit(ec.message())));
}

bool isProgramDatabaseFile(const QString& path)
{
    try {
        Db db(Db::connStringForPath(path));
        return isProgramDatabase(db);
    } catch (const DbError&) {
        return false;
    }
}

bool keepsStockTotals(const QString& path)
{
    Db db(Db::connStringForPath(path));
    return stockTotalsKept(db);
}

QString missingDatabase(const QString& path) { return QStringLiteral("找不到数据库文件“%1”。").arg(path); }
} // namespace

QString databaseFilePath()
{
    QString path = loginState().DbPath;
    if (path.endsWith(QLatin1Char(';')))
        path.chop(1);
    return path;
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code ec;
    const bool same = fs::equivalent(fsPath(a), fsPath(b), ec);
    return !ec && same;
}

QString backupDestination(const QString& backupPath)
{
    return backupPath.left(backupPath.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("db1.mdb");
}

Outcome backupDatabase(const QString& dbPath, const QString& backupPath)
{
    const QString cleaned = StripBlanks(backupPath);
    if (cleaned.isEmpty() || !backupPath.contains(QLatin1String("db1")))
        return refused(QStringLiteral("请选择备份路径！"));
    const QString destination = backupDestination(backupPath);
    if (StripBlanks(dbPath) == cleaned || isSameFile(backupPath, dbPath) || isSameFile(destination, dbPath))
        return refused(QStringLiteral("备份路径不能与数据库原始路径相同！"));

    const QFileInfo typed(backupPath);
    const QFileInfo target(destination);
    if (typed.isDir())
        return refused(QStringLiteral("备份路径“%1”是一个文件夹，请选择文件夹里的db1.mdb文件！").arg(backupPath));
    if (!QFileInfo(target.absolutePath()).isDir())
        return refused(QStringLiteral("备份文件夹“%1”不存在！").arg(target.absolutePath()));
    if (target.isDir())
        return refused(QStringLiteral("“%1”是一个文件夹，无法写入备份！").arg(destination));
    if (!QFileInfo(dbPath).isFile())
        return failed(missingDatabase(dbPath));

    // The typed file goes only once the backup is in place, and never when it is the backup's own name.
    const bool removeTyped = typed.exists() && !isSameFile(backupPath, destination)
        && typed.absoluteFilePath() != target.absoluteFilePath();
    const QString work = workNameBeside(destination);
    try {
        copyDatabase(dbPath, work);
        renameOver(work, destination);
    } catch (const DbError& e) {
        QFile::remove(work);
        return failed(QStringLiteral("无法写入备份文件“%1”：%2").arg(destination, e.description()));
    }
    if (removeTyped && !QFile::remove(backupPath))
        return failed(QStringLiteral("备份已写入“%1”，但无法删除“%2”。").arg(destination, backupPath));
    return {};
}

Outcome restoreDatabase(const QString& dbPath, const QString& restorePath)
{
    const QString cleaned = StripBlanks(restorePath);
    if (cleaned.isEmpty() || !restorePath.contains(QLatin1String("db1")))
        return refused(QStringLiteral("请选择恢复的数据库路径！"));
    if (StripBlanks(dbPath) == cleaned || isSameFile(restorePath, dbPath))
        return refused(QStringLiteral("恢复路径不能与数据库原始路径相同！"));

    const QFileInfo source(restorePath);
    if (source.isDir())
        return refused(QStringLiteral("恢复路径“%1”是一个文件夹，请选择备份的数据库文件！").arg(restorePath));
    if (!source.exists())
        return refused(QStringLiteral("找不到恢复文件“%1”！").arg(restorePath));
    if (!isProgramDatabaseFile(restorePath))
        return refused(QStringLiteral("“%1”不是本系统的数据库文件，没有恢复！").arg(restorePath));
    if (!QFileInfo(dbPath).isFile())
        return failed(missingDatabase(dbPath));

    // An older backup without the kept stock totals goes in with them built, on a private work copy.
    QString work;
    const auto removeWork = [&] {
        if (!work.isEmpty())
            QFile::remove(work);
    };
    // The chosen content goes into the database file itself, so that it stays the file that every
    // other user has open: they wait on its lock meanwhile and then see the restored content.
    try {
        QString content = restorePath;
        if (!keepsStockTotals(restorePath)) {
            const QString folder = TempFolder();
            if (folder.isEmpty())
                return failed(QStringLiteral("无法建立临时工作文件夹。"));
            work = folder + QStringLiteral("restore-%1.mdb").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            copyDatabase(restorePath, work);
            Db db(Db::connStringForPath(work));
            ensureStockTotals(db);
            content = work;
        }
        EngineConnection from(content, kReadOnly);
        EngineConnection to(dbPath, kReadWrite);
        copyContent(from, to);
    } catch (const DbError& e) {
        removeWork();
        return failed(e.description());
    }
    removeWork();
    return {};
}

QString TempFolder()
{
    const QString base = QDir::tempPath();
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return QString();
#ifdef Q_OS_UNIX
    const QString name = QStringLiteral("qinghe-%1").arg(::getuid());
#else
    const QString name = QStringLiteral("qinghe");
#endif
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QDir dir(base);
    const QString path = dir.filePath(name);
    if (!QFileInfo::exists(path))
        dir.mkdir(name, ownerOnly);
    // Only a real folder of ours, closed to everybody else, will do.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return QString();
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return QString();
#endif
    if (!QFile::setPermissions(path, ownerOnly))
        return QString();
    return path + QLatin1Char('/');
}

Outcome CompactDbFile(const QString& path, bool makeBackup)
{
    if (!QFileInfo(path).isFile())
        return failed(QStringLiteral("找不到数据库文件“%1”，没有压缩。").arg(path));

    if (makeBackup) {
        const QString folder = TempFolder();
        if (folder.isEmpty())
            return failed(QStringLiteral("无法建立临时工作文件夹。"));
        const QString safety = folder + QStringLiteral("backup.mdb");
        if (QFileInfo::exists(safety) && !QFile::remove(safety))
            return failed(QStringLiteral("无法删除“%1”。").arg(safety));
        try {
            copyDatabase(path, safety);
        } catch (const DbError& e) {
            return failed(e.description());
        }
    }
    // In place: the database stays the file that other users have open; they wait on its lock
    // while it is rewritten. A failed compaction leaves it as it was.
    try {
        EngineConnection db(path, kReadWrite);
        db.exec("VACUUM");
    } catch (const DbError& e) {
        return failed(e.description());
    }
    return {};
}
