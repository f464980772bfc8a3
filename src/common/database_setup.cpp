#include "common/database_setup.h"

#include "common/db.h"
#include "common/password.h"

#include <QFile>
#include <QRegularExpression>

namespace {
const char* const kRequiredTables[] = {"bduser", "bdpw", "bdusjl", "bdcombo", "bdxs", "bdfoods", "bdcust",
                                       "bdck", "rkzz", "rkmx", "ckzz", "ckmx", "dbzz", "dbmx"};

QStringList statements(const QString& script)
{
    QString text;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    QStringList out;
    for (const QString& s : text.split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    }
    return out;
}
} // namespace

void createDatabase(const QString& path, const QString& superCode, const QString& superName,
                    const QString& initialPassword)
{
    if (QFile::exists(path))
        throw DbError(QStringLiteral("文件“%1”已经存在。").arg(path));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法创建文件“%1”：%2").arg(path, file.errorString()));
    }
    try {
        Db db(Db::connStringForPath(path));
        const QString hash = HashPassword(initialPassword);
        QString script = QString::fromUtf8(starterSchemaSql());
        script.replace(QStringLiteral("{{INITIAL_PWD_HASH}}"), hash);
        db.transaction([&] {
            for (const QString& s : statements(script)) {
                if (s.startsWith(QLatin1String("PRAGMA")))
                    continue;
                db.exec(s);
            }
            db.exec(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, pwd, yesno) VALUES (?, ?, '', ?, 0)"),
                    {superCode, superName, hash});
        });
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

bool isProgramDatabase(Db& db)
{
    try {
        for (const char* table : kRequiredTables) {
            if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                           {QString::fromLatin1(table)}))
                return false;
        }
        return db.scalar(QStringLiteral("SELECT 1 FROM bduser LIMIT 1")).has_value();
    } catch (const DbError&) {
        return false;
    }
}
