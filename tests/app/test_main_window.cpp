// The main window's load: parameters, caption, reseed, menus and rights gating.
#include "app/help_page.h"
#include "app/main_window.h"
#include "app/main_window_load.h"
#include "app/menu_table.h"
#include "app/window_registry.h"
#include "common/child_window.h"
#include "common/login_state.h"
#include "common/rights_tree.h"
#include "fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {
// Collects, in table order, the names of the named menu entries whose actions are visible.
QStringList visibleItems(const MDIForm1& w)
{
    QStringList out;
    for (const MenuEntry& e : menuEntries())
        if (!e.name.isEmpty() && w.menuItem(e.name)->isVisible())
            out << e.name;
    return out;
}

// Every named entry in table order: the list the gating test takes hidden items out of.
QStringList allItems()
{
    QStringList out;
    for (const MenuEntry& e : menuEntries())
        if (!e.name.isEmpty())
            out << e.name;
    return out;
}

// Gives the user a full set of rights with every slot ticked except the nodes whose path is
// listed. For example, {pw/ck/ckday} clears only that node's slot. A path matching no node is
// ignored, and every node index must be below 35.
void refuse(TestDb& t, qint64 user, const QStringList& paths)
{
    std::vector<bool> ticked(35, true);
    for (const QString& p : paths)
        for (const RightsNode& n : rightsNodes())
            if (n.path == p)
                ticked[size_t(n.index)] = false;
    auto db = t.open();
    replaceUserRights(*db, QString::number(user), ticked);
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the fixed menu layout. After load, it checks that each business and stock item is
    // enabled exactly when a window factory exists for its name.
    void menuStructure()
    {
        TestDb t;
        MDIForm1 w;
        const QStringList tops = {"系统管理", "基本档案", "业务操作", "库存管理", "操作指南"};
        QCOMPARE(w.menuBar()->actions().size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.menuBar()->actions().at(i)->text(), tops.at(i));
        // Every item with its caption, separators where they stand.
        QStringList sys;
        for (QAction* a : w.topMenu("sys")->actions())
            sys << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(sys, QStringList({"密码修改", "用户管理", "权限管理", "-", "打印设置", "参数设置", "系统日志",
                                   "数据备份恢复", "-"}));
        QCOMPARE(w.topMenu("ywgl")->actions().size(), 14);
        QCOMPARE(w.topMenu("ck")->actions().size(), 4);
        QCOMPARE(w.menuItem("helpzn")->text(), QStringLiteral("操作指南"));
        // Windows that do not exist yet are listed but cannot be chosen.
        QVERIFY(w.load());
        for (const MenuEntry& e : menuEntries())
            if (!e.name.isEmpty() && (e.top == "ywgl" || e.top == "ck"))
                QVERIFY2(w.menuItem(e.name)->isEnabled() == bool(windowFactory(e.name)), qPrintable(e.name));
        QVERIFY(w.menuItem("bdsp")->isEnabled());
        QVERIFY(w.menuItem("sysmodpw")->isEnabled());
        QVERIFY(w.menuItem("helpzn")->isEnabled());
    }

    // Rights are on only when a check10 row holds 1; with no row or 0, syspw is hidden even for
    // the superuser. With rights on, the superuser and a user without refused rows see every item.
    // Refusing a group or a modify right hides nothing, and refusing an item's own right hides
    // that item. The value " 1" with a leading space still counts as 1.
    void gating_data()
    {
        QTest::addColumn<QString>("rights");       // check10 row, "" = no row
        QTest::addColumn<bool>("asSuperuser");
        QTest::addColumn<QStringList>("refused");  // rights paths refused to the user
        QTest::addColumn<QStringList>("hidden");   // expected hidden items
        QTest::newRow("rights off hides rights item")
            << "0" << false << QStringList{"pw/bd/bdsp"} << QStringList{"syspw"};
        QTest::newRow("rights off, superuser too") << "" << true << QStringList{} << QStringList{"syspw"};
        QTest::newRow("superuser keeps every item")
            << "1" << true << QStringList{"pw/sys/sysuser", "pw/ck/ckday"} << QStringList{};
        QTest::newRow("user without rows sees all") << "1" << false << QStringList{} << QStringList{};
        QTest::newRow("import refused, types kept")
            << "1" << false << QStringList{"pw/bd/bddr"} << QStringList{"bddr"};
        QTest::newRow("groups and modify rights hide nothing")
            << "1" << false << QStringList{"pw/sys", "pw/ywgl/ywck/ckxg", "pw"} << QStringList{};
        QTest::newRow("whole stock menu refused")
            << "1" << false << QStringList{"pw/ck/ckday", "pw/ck/ckjxc", "pw/ck/ckccdq"}
            << QStringList{"ckday", "ckjxc", "ckccdq"};
        QTest::newRow("rights value compared as a number")
            << " 1" << false << QStringList{"pw/sys/syspw"} << QStringList{"syspw"};
    }
    void gating()
    {
        QFETCH(QString, rights);
        QFETCH(bool, asSuperuser);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, hidden);
        TestDb t;
        if (!rights.isEmpty())
            t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check10', ?)", {rights});
        // The user with the lowest key is taken as the superuser.
        const qint64 superKey = t.scalar("SELECT min(xulie) FROM bduser").toLongLong();
        const qint64 user = asSuperuser ? superKey : t.addUser("clerk", "职员");
        refuse(t, user, refused);
        t.loginAs(user);

        MDIForm1 w;
        QVERIFY(w.load());
        QStringList expected = allItems();
        for (const QString& h : hidden)
            expected.removeAll(h);
        // Visible items must come out in table order, with only the listed hidden ones taken out.
        QCOMPARE(visibleItems(w), expected);
        // The top menus stay, even when all their items are hidden.
        for (QAction* a : w.menuBar()->actions())
            QVERIFY(a->isVisible());
    }

    // With bdpw dropped, load fails with one message. Rights are on, so every gated item stays
    // hidden and only sysmodpw and helpzn remain.
    void loadFailureKeepsGatedItemsHidden()
    {
        TestDb t;
        t.open()->exec("DROP TABLE bdpw");
        t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check10', '1')");
        t.loginAs(t.addUser("clerk", "职员"));
        MDIForm1 w;
        QVERIFY(!w.load());
        QCOMPARE(t.prompt()->messages.size(), size_t(1));
        QCOMPARE(visibleItems(w), QStringList({"sysmodpw", "helpzn"}));
    }

    // With no parameter rows the caption and the parameters keep their defaults. TEXT4 sets the
    // caption even when it is empty, check111 sets NoNegativeStock, and text30 sets
    // GoodsCodeDigits.
    void captionAndParameters()
    {
        {
            TestDb t;
            MDIForm1 w;
            QVERIFY(w.load());
            QCOMPARE(w.windowTitle(), QStringLiteral("仓库管理"));
            QCOMPARE(loginState().RightsEnabled, QStringLiteral("0"));
            QCOMPARE(loginState().GoodsCodeDigits, QStringLiteral("3"));
            QCOMPARE(loginState().DefaultQuantity, QStringLiteral("1"));
        }
        {
            TestDb t;
            t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('TEXT4', ''), ('check111', '1'), ('text30', '5')");
            MDIForm1 w;
            QVERIFY(w.load());
            QCOMPARE(w.windowTitle(), QString());
            QCOMPARE(loginState().NoNegativeStock, QStringLiteral("1"));
            QCOMPARE(loginState().GoodsCodeDigits, QStringLiteral("5"));
        }
    }

    // Tables left empty restart their keys at 10001: bdck after an insert and delete, and bdfoods
    // with no sequence row. bdcust still has a row, so it keeps its sequence of 20000 and gives
    // 20001. The sequence of bduser is not touched.
    void reseedOnlyEmptyCoreTables()
    {
        TestDb t;
        auto db = t.open();
        db->exec("INSERT INTO bdck (ckmc) VALUES ('一号库')");
        db->exec("DELETE FROM bdck");
        db->exec("INSERT INTO bdcust (csmc, csbm) VALUES ('甲', 'c1')");
        db->exec("UPDATE sqlite_sequence SET seq = 20000 WHERE name = 'bdcust'");
        db->exec("DELETE FROM sqlite_sequence WHERE name = 'bdfoods'");
        const QString usersBefore = t.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'bduser'");
        reseedEmptyCoreTables(*db);
        db->exec("INSERT INTO bdck (ckmc) VALUES ('二号库')");
        db->exec("INSERT INTO bdfoods (spmc, spbm) VALUES ('螺丝', 'A1')");
        db->exec("INSERT INTO bdcust (csmc, csbm) VALUES ('乙', 'c2')");
        QCOMPARE(t.scalar("SELECT xulie FROM bdck"), QStringLiteral("10001"));
        QCOMPARE(t.scalar("SELECT xulie FROM bdfoods"), QStringLiteral("10001"));
        QCOMPARE(t.scalar("SELECT max(xulie) FROM bdcust"), QStringLiteral("20001"));
        QCOMPARE(t.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'bduser'"), usersBefore);
    }

    void oneWindowPerItemAndCloseAll()
    {
        TestDb t;
        // Made on the heap because closing it deletes it, which the QPointer checks below wait
        // for.
        auto* w = new MDIForm1;
        QVERIFY(w->load());
        auto* first = w->showWindow("helpzn");
        QVERIFY(qobject_cast<Fhelpzn*>(first));
        QCOMPARE(w->showWindow("helpzn"), first);
        QCOMPARE(w->mdiArea()->subWindowList().size(), 1);
        QVERIFY(w->showWindow("sysmodpw"));
        QCOMPARE(w->mdiArea()->subWindowList().size(), 2);
        // A closed window is created anew.
        QPointer<QWidget> guard(first);
        w->mdiArea()->subWindowList().first()->close();
        // The deletion comes later through the event loop, so the test waits for it.
        QTRY_VERIFY(guard.isNull());
        auto* again = w->showWindow("helpzn");
        QVERIFY(again);
        QVERIFY(w->showWindow("sysday"));
        QPointer<QMdiArea> area(w->mdiArea());
        QPointer<QWidget> child(again);
        // Closing the main window closes every child, each doing its own closing work.
        w->close();
        QTRY_VERIFY(child.isNull());
        QTRY_VERIFY(area.isNull());
        // After all the closing, exactly one bdxs row with djmc fbdusjl must exist.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdxs WHERE djmc = 'fbdusjl'"), QStringLiteral("1"));
    }

    // sysmodpw opens unmaximised even while the active child is maximised.
    void fixedWindowOverMaximisedOne()
    {
        TestDb t;
        MDIForm1 w;
        QVERIFY(w.load());
        w.showWindow("helpzn");
        QVERIFY(w.mdiArea()->activeSubWindow()->isMaximized());
        ChildWindow* pwd = w.showWindow("sysmodpw");
        auto* frame = qobject_cast<QMdiSubWindow*>(pwd->parentWidget());
        QVERIFY(!frame->isMaximized());
    }

    // Deletes the main window while children are still open, then builds and loads a second one,
    // which must also go through.
    void destroyedWithChildrenOpen()
    {
        TestDb t;
        auto* w = new MDIForm1;
        QVERIFY(w->load());
        w->showWindow("helpzn");
        w->showWindow("sysday");
        delete w; // must not touch its members from the children's destruction
        auto* again = new MDIForm1;
        QVERIFY(again->load());
        delete again;
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
