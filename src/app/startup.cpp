#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("青禾仓库管理"));
    QApplication::setApplicationDisplayName(QStringLiteral("青禾仓库管理"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
    QApplication::setFont(font);
    // Qt's own dates and sizes (the file dialog's columns) in the Chinese way; the program formats
    // its own numbers and dates itself.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installQtTranslation();
}

bool installQtTranslation(const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          from)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
