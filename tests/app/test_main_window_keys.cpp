// The main window by keyboard: F10 and Alt alone open the menu bar, from the main window and from
// a child window holding the focus, without touching the menu texts; Tab goes round a child window
// inside its frame; the login window, shown before any child window, selects the box its Enter
// chain arrives in.
#include "app/login_window.h"
#include "app/main_window.h"
#include "common/windows/child_window.h"
#include "common/grid/grid_widget.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/voucher_entry_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

namespace {
QStringList menuTexts(const MDIForm1& w)
{
    QStringList out;
    for (QAction* top : w.menuBar()->actions()) {
        out << top->text();
        for (QAction* item : top->menu()->actions())
            out << item->text();
    }
    return out;
}

void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

enum class MenuKey { F10, AltAlone, AltWithKey, F10InChild, AltInChild };
} // namespace

Q_DECLARE_METATYPE(MenuKey)

class MainWindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void menuBarByKeyboard_data()
    {
        QTest::addColumn<MenuKey>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F10") << MenuKey::F10 << true;
        QTest::newRow("Alt alone") << MenuKey::AltAlone << true;
        QTest::newRow("Alt with another key") << MenuKey::AltWithKey << false;
        QTest::newRow("F10 in a child window") << MenuKey::F10InChild << true;
        QTest::newRow("Alt in a child window") << MenuKey::AltInChild << true;
    }
    void menuBarByKeyboard()
    {
        QFETCH(MenuKey, how);
        QFETCH(bool, opens);
        TestDb t;
        seed::warehouse(t, "一号仓库");
        MDIForm1 w;
        QVERIFY(w.load());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QStringList texts = menuTexts(w);
        QWidget* target = &w;
        if (how == MenuKey::F10InChild || how == MenuKey::AltInChild) {
            auto* receipt = qobject_cast<VoucherEntryWindow*>(w.showWindow("ywrk"));
            QVERIFY(receipt);
            receipt->Text1[0]->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(receipt->Text1[0]));
            target = receipt->Text1[0];
        }
        switch (how) {
        case MenuKey::F10:
        case MenuKey::F10InChild:
            QTest::keyClick(target, Qt::Key_F10);
            break;
        case MenuKey::AltAlone:
        case MenuKey::AltInChild:
            QTest::keyPress(target, Qt::Key_Alt);
            QTest::keyRelease(target, Qt::Key_Alt);
            break;
        case MenuKey::AltWithKey:
            QTest::keyPress(target, Qt::Key_Alt);
            QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
            QTest::keyRelease(target, Qt::Key_Alt);
            break;
        }
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(popup != nullptr, opens);
        if (opens) {
            QCOMPARE(popup, w.menuBar()->actions().first()->menu());
            // The arrow keys go on to the next menu.
            QTest::keyClick(popup, Qt::Key_Right);
            QTRY_COMPARE(QApplication::activePopupWidget(), w.menuBar()->actions().at(1)->menu());
        }
        closePopups();
        QCOMPARE(menuTexts(w), texts);
    }

    void loginEnterChainSelectsPassword()
    {
        TestDb t;
        Fdl login;
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.Text2->setText("old");
        login.Text1->setFocus();
        QTest::keyClicks(login.Text1, "admin");
        QTest::keyClick(login.Text1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(login.Text2));
        QCOMPARE(login.Text2->selectedText(), QStringLiteral("old"));
    }

    // Inside the main window Tab goes round the child window: from its last control back to its first.
    void tabGoesRoundChildWindow()
    {
        TestDb t;
        seed::warehouse(t, "一号仓库");
        MDIForm1 w;
        QVERIFY(w.load());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* receipt = qobject_cast<VoucherEntryWindow*>(w.showWindow("ywrk"));
        QVERIFY(receipt);
        receipt->Command7->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(receipt->Command7));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(receipt->Check1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(receipt->Text1[0]));
        // And through the grid on to the buttons.
        receipt->MSH1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(receipt->Command5));
    }
};

QTEST_MAIN(MainWindowKeysTest)
#include "test_main_window_keys.moc"
