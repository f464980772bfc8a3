// The shared path of a window's database actions holds the busy pointer while the handler works,
// and lets it go once the program waits for the user again.
#include "common/db.h"
#include "common/windows/window_helpers.h"
#include "fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {
bool busy() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }
} // namespace

class WindowHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void busyPointerUntilTheProgramWaitsAgain()
    {
        TestDb t;
        QWidget window;
        bool busyInside = false;
        QVERIFY(withConnection(&window, [&](Db& db) {
            db.scalar(QStringLiteral("SELECT count(*) FROM bduser"));
            busyInside = busy();
        }));
        QVERIFY(busyInside);
        // Still up while the handler goes on with what it read (a layout, a grid fill), whatever
        // further actions it runs ...
        QVERIFY(runGuarded(&window, [] {}));
        QVERIFY(!runGuarded(&window, [] { throw DbError(QStringLiteral("磁盘已满")); }));
        QVERIFY(busy());
        // ... and gone, once, when the event loop runs.
        QCoreApplication::processEvents();
        QVERIFY(!QApplication::overrideCursor());
    }

    void messageBoxShowsThePlainPointer()
    {
        TestDb t;
        QVERIFY(runGuarded(nullptr, [] {}));
        QMessageBox box;
        bool busyInBox = true;
        QTimer::singleShot(0, &box, [&] {
            busyInBox = busy();
            box.accept();
        });
        box.exec();
        QVERIFY(!busyInBox);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(WindowHelpersTest)
#include "test_window_helpers.moc"
