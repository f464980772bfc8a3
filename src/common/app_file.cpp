/*
 * Finds the program's folder, which tests can override, and reads and writes app.txt, whose first
 * line names the database. Reading falls back to db1.mdb in the given folder. Writing goes through
 * QSaveFile, so the old file stays in place until the new one is fully committed.
 */
#include "common/app_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

QString readDbLine(const QString& folder)
{
    QString line;
    QFile file(QDir(folder).filePath(QStringLiteral("app.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        int end = text.indexOf(QLatin1Char('\n'));
        const int cr = text.indexOf(QLatin1Char('\r'));
        // Either line ending ends the line. For "a;\r\nb" the CR at index 2 comes before the LF at
        // index 3, so the line is "a;".
        if (cr >= 0 && (end < 0 || cr < end))
            end = cr;
        line = end >= 0 ? text.left(end) : text;
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
    }
    if (line.isEmpty())
        line = QDir(folder).absolutePath() + QStringLiteral("/db1.mdb;");
    return line;
}

bool pickerAccepts(const QString& path)
{
    return !path.isEmpty() && path.contains(QStringLiteral("/db1.mdb"), Qt::CaseSensitive);
}

bool writeDbLine(const QString& folder, const QString& path)
{
    QSaveFile file(QDir(folder).filePath(QStringLiteral("app.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = (path + QStringLiteral(";\r\n")).toUtf8();
    // A short write cancels the save, so app.txt keeps its old content.
    if (file.write(line) != line.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
