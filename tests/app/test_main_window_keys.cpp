// The main window by keyboard: F10 and Alt alone open the menu bar, from the main window and from
// a child window holding the focus, without touching the menu texts; a window opened from the menu
// with Enter takes what is typed next in its first box; Tab goes round a child window inside its
// frame; the login window, shown before any child window, selects the box its Enter chain arrives in.
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/menu_table.h"
#include "common/windows/child_window.h"
#include "common/grid/grid_widget.h"
#include "common/windows/window_helpers.h"
#include "fixture.h"
#include "keyboard.h"
#include "seed.h"
#include "vouchers/windows/voucher_entry_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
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

// Opens a menu item as a user does: F10, the arrow keys to its menu and item, then Enter, whose
// release comes up wherever the cursor is once the window is open.
bool openByKeyboard(MDIForm1& w, const QString& item)
{
    const auto& tops = topMenus();
    const auto entry = std::find_if(menuEntries().begin(), menuEntries().end(),
                                    [&](const MenuEntry& e) { return e.name == item; });
    const auto top = std::find_if(tops.begin(), tops.end(), [&](const TopMenu& t) { return t.name == entry->top; });
    if (!keyboardBackTo(&w))
        return false;
    QTest::keyClick(&w, Qt::Key_F10);
    for (auto t = tops.begin(); t != top; ++t)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->objectName() != top->name)
        return false;
    for (int i = 0; i < 30 && !(menu->activeAction() && menu->activeAction()->objectName() == item); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    if (!menu->activeAction() || menu->activeAction()->objectName() != item)
        return false;
    QTest::keyPress(menu, Qt::Key_Return);
    if (QApplication::activePopupWidget() || !keyboardBackTo(&w) || !QApplication::focusWidget())
        return false;
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    return true;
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

    // Every window with a box, opened from the menu with Enter: the release of that Enter moves
    // nothing, and what is typed next lands in the first box (a list takes it as a search).
    void windowOpenedByKeyboardStartsInFirstBox_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("firstBox");
        const std::pair<const char*, const char*> windows[] = {
            {"sysmodpw", "Text1(0)"}, {"sysuser", "Text1(1)"}, {"syspw", "List1"},     {"sysdy", "Combo1(0)"},
            {"syssel", "Text4"},      {"sysday", "Text1(0)"},  {"sysshu", "Text1"},    {"bdsp", "Text1(1)"},
            {"bdcust", "Text1(1)"},   {"bdck", "Text1"},       {"bdlx", "Combo1"},     {"bddr", "Text1"},
            {"ywrk", "Text1(0)"},     {"ywck", "Text1(0)"},    {"ywdb", "Text1(0)"},   {"ywchark", "Text1(0)"},
            {"ywchack", "Text1(0)"},  {"ywchadb", "Text1(0)"}, {"ywtjrk", "List1"},    {"ywtjck", "List1"},
            {"ywtjdb", "List1"},      {"ywwlhx", "Combo1"},    {"ywwlye", "Text1(0)"}, {"ckday", "Text1(7)"},
            {"ckjxc", "Text1(7)"},    {"ckccdq", "Text1(7)"},
        };
        for (const auto& [item, box] : windows)
            QTest::newRow(item) << item << box;
    }
    void windowOpenedByKeyboardStartsInFirstBox()
    {
        QFETCH(QString, item);
        QFETCH(QString, firstBox);
        TestDb t;
        seed::warehouse(t, "一号仓库");
        // Rights management on, so that 权限管理 is in the menu.
        t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check10', '1')");
        MDIForm1 w;
        QVERIFY(w.load());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(openByKeyboard(w, item));
        QWidget* box = QApplication::focusWidget();
        QCOMPARE(box->objectName(), firstBox);
        QCOMPARE(box->window(), static_cast<QWidget*>(&w));
        if (qobject_cast<QListWidget*>(box) || (qobject_cast<QComboBox*>(box) && !qobject_cast<QComboBox*>(box)->isEditable()))
            return;
        QTest::keyClicks(box, "7");
        QVERIFY2(controlText(box).endsWith(QLatin1Char('7')), qPrintable(controlText(box)));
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
