#include "app/login_window.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("青禾仓库管理"));
    QApplication::setApplicationDisplayName(QStringLiteral("青禾仓库管理"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
    QApplication::setFont(font);

    auto* login = new Fdl;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return app.exec();
}
