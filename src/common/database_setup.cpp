/*
 * Builds new program databases from the compiled-in starter script and checks whether an opened
 * file is one. schemaStatements splits a script into statements. createDatabase runs those
 * statements in one transaction on a freshly made owner-only file and then adds the superuser.
 * isProgramDatabase probes for the required tables and for a user row.
 */
#include "common/database_setup.h"

#include "common/db.h"
#include "common/password.h"

#include <QFile>
#include <QStandardPaths>
#include <QRegularExpression>

namespace {
const char* const kRequiredTables[] = {"bduser", "bdpw", "bdusjl", "bdcombo", "bdxs", "bdfoods", "bdcust",
                                       "bdck", "rkzz", "rkmx", "ckzz", "ckmx", "dbzz", "dbmx"};

} // namespace

QStringList schemaStatements(const QString& script)
{
    QString text;
    // Only whole-line comments are dropped before splitting; a "--" that follows code on the same
    // line stays in the text.
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    // A trigger's body holds statements of its own: it ends at its END.
    QStringList out;
    QString pending;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        pending += piece;
        const QString s = pending.trimmed();
        const bool trigger = s.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive);
        // While the text begins a trigger, the semicolon removed by the split is put back until
        // the text ends in END, so "CREATE TRIGGER t ... BEGIN UPDATE x; END" stays one statement.
        if (trigger && !s.endsWith(QLatin1String("END"), Qt::CaseInsensitive)) {
            pending += QLatin1Char(';');
            continue;
        }
        if (!s.isEmpty())
            out << s;
        pending.clear();
    }
    return out;
}

void createDatabase(const QString& path, const QString& superCode, const QString& superName,
                    const QString& initialPassword)
{
    // An existing file is refused here, and NewOnly also refuses one created in between, so an
    // existing database is never overwritten.
    if (QFile::exists(path))
        throw DbError(QStringLiteral("文件“%1”已经存在。").arg(path));
    {
        // Owner-only from the start: the file holds the firm's data and the password hashes. The
        // engine gives its journal the same mode.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            throw DbError(QStringLiteral("无法创建文件“%1”：%2").arg(path, file.errorString()));
    }
    try {
        Db db(Db::connStringForPath(path));
        // The one hash fills the script's placeholder and is also stored as the superuser's
        // password.
        const QString hash = HashPassword(initialPassword);
        QString script = QString::fromUtf8(starterSchemaSql());
        script.replace(QStringLiteral("{{INITIAL_PWD_HASH}}"), hash);
        db.transaction([&] {
            for (const QString& s : schemaStatements(script)) {
                if (s.startsWith(QLatin1String("PRAGMA")))
                    continue;
                db.exec(s);
            }
            db.exec(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, pwd, yesno) VALUES (?, ?, '', ?, 0)"),
                    {superCode, superName, hash});
        });
    } catch (...) {
        // On any failure, including a rolled-back transaction, the half-made file is deleted
        // before the error passes on, so a retry with the same path is not refused as existing.
        QFile::remove(path);
        throw;
    }
}

QString defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/db1.mdb");
}

QString notProgramDatabaseText(const QString& path)
{
    return QStringLiteral("所选文件不是本系统的数据库：%1").arg(path);
}

bool isProgramDatabase(Db& db)
{
    try {
        for (const char* table : kRequiredTables) {
            if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                           {QString::fromLatin1(table)}))
                return false;
        }
        // Even with every table present, a file whose bduser table is empty is refused. Any
        // DbError raised while probing also counts as not a program database.
        return db.scalar(QStringLiteral("SELECT 1 FROM bduser LIMIT 1")).has_value();
    } catch (const DbError&) {
        return false;
    }
}
