/*
 * Starts Qt, prepares the application and shows the login window, which deletes itself when
 * closed.
 */
#include "app/login_window.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareApplication();

    auto* login = new Fdl;
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return app.exec();
}
