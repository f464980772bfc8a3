// Writes a delivered database file from the starter script.
//
//   qh_install [--code CODE] [--name NAME] [--password PASSWORD] PATH
//   qh_install --where
//
// The superuser's code, name and initial password may also come from QH_SUPER_CODE,
// QH_SUPER_NAME and QH_SUPER_PASSWORD. Without a password a random one is made and printed
// once; only its hashed form is stored. The file is its owner's alone, and so is a folder made
// for it. --where prints the default database's path, in the user's data folder.
#include "common/database_setup.h"
#include "common/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <sodium.h>

namespace {
QString randomPassword()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < 10; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's own name: the user's data folder is named after it.
    QCoreApplication::setApplicationName(QStringLiteral("青禾仓库管理"));
    if (app.arguments().mid(1) == QStringList{QStringLiteral("--where")}) {
        std::printf("%s\n", defaultDatabasePath().toUtf8().constData());
        return 0;
    }
    if (sodium_init() < 0)
        return 2;
    QString code = envOr("QH_SUPER_CODE", QStringLiteral("admin"));
    QString name = envOr("QH_SUPER_NAME", QStringLiteral("系统管理员"));
    QString password = qEnvironmentVariable("QH_SUPER_PASSWORD");
    QString path;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--code") || a == QLatin1String("--name") || a == QLatin1String("--password"))
            && i + 1 < args.size()) {
            const QString v = args.at(++i);
            (a == QLatin1String("--code") ? code : a == QLatin1String("--name") ? name : password) = v;
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "用法：qh_install [--code 编码] [--name 名称] [--password 密码] 数据库文件\n");
            return 2;
        } else {
            path = a;
        }
    }
    if (path.isEmpty()) {
        std::fprintf(stderr, "用法：qh_install [--code 编码] [--name 名称] [--password 密码] 数据库文件\n");
        return 2;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)
        && (!QDir().mkpath(folder)
            || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
        std::fprintf(stderr, "无法建立文件夹：%s\n", folder.toUtf8().constData());
        return 1;
    }
    const bool generated = password.isEmpty();
    if (generated)
        password = randomPassword();
    try {
        createDatabase(path, code.toLower(), name, password);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        return 1;
    }
    std::printf("已建立数据库：%s\n", path.toUtf8().constData());
    std::printf("超级用户编码：%s\n", code.toLower().toUtf8().constData());
    if (generated)
        std::printf("初始密码（只显示这一次，新用户的初始密码相同）：%s\n", password.toUtf8().constData());
    return 0;
}
