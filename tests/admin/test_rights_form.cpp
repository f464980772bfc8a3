// The rights window: the cascades, the tree and its mouse handling, choosing a user, the save
// of all 34 rows in their order, and the save's refusals.
#include "admin/rights_cascade.h"
#include "admin/windows/rights_window.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/rights_tree.h"
#include "fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// Both ends are included, so range(1, 34) gives all 34 node indexes. The result is empty when from
// is greater than to.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// Works on a copy. removeAll drops every occurrence, and values not in the set are ignored.
QList<int> without(QList<int> set, const QList<int>& gone)
{
    for (int i : gone)
        set.removeAll(i);
    return set;
}

RightsTicks ticksOf(const QList<int>& set)
{
    // Starts from no rights at all and turns on only the listed indexes.
    RightsTicks ticks = noRightsTicks();
    for (int i : set)
        ticks[size_t(i)] = true;
    return ticks;
}

QList<int> setOf(const RightsTicks& ticks)
{
    QList<int> out;
    // Starts at 1 because index 0 of the ticks vector belongs to no node. The result is in
    // ascending order, as the expected lists are written.
    for (size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i])
            out << int(i);
    return out;
}

void chooseListed(Fbdpw& w, const QString& code)
{
    const auto found = w.List1->findItems(code, Qt::MatchExactly);
    // Inside this void helper, a failing QVERIFY returns only from the helper. The failure is
    // still recorded.
    QVERIFY(!found.isEmpty());
    w.List1->setCurrentItem(found.first());
    // Selects the item, then emits the same signal the list sends when an item is activated. This
    // chooses the user without real mouse input.
    emit w.List1->itemActivated(found.first());
}

void clickBox(Fbdpw& w, int index)
{
    // The rect is invalid while the node is not laid out, for example under a collapsed parent.
    // That is why the mouse test expands the whole tree first.
    const QRect box = w.TreeView1->checkBoxRect(w.node(index));
    QVERIFY(box.isValid());
    QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, box.center());
}

void clickCaption(Fbdpw& w, int index)
{
    const QRect item = w.TreeView1->visualItemRect(w.node(index));
    // Clicks 4 px inside the right edge of the item. This selects the node without turning its
    // box, as checked at 322.
    QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, QPoint(item.right() - 4, item.center().y()));
}

void refuse(TestDb& t, qint64 user, const QList<int>& refused)
{
    // Grants all rights except the listed indexes and writes the full set for the user key through
    // replaceUserRights.
    RightsTicks ticks = allRightsTicks();
    for (int i : refused)
        ticks[size_t(i)] = false;
    replaceUserRights(*t.open(), QString::number(user), ticks);
}
} // namespace

class RightsFormTest : public QObject {
    Q_OBJECT
private slots:
    // The box of `clicked` turns to `tick`, then the selected node spreads its state.
    void cascade_data()
    {
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> none;
        const QList<int> all = range(1, 34);
        QTest::newRow("tick issue modify: its path up to the root")
            << none << 33 << true << 33 << QList<int>({1, 4, 19, 33});
        // Clearing 4 removes 4, its children 18 to 28 and their children 32 to 34, which is 15
        // nodes. The root stays ticked because clearing never spreads upward.
        QTest::newRow("clear 业务操作: eleven children and three modify nodes, root stays")
            << all << 4 << false << 4 << without(all, QList<int>({4}) + range(18, 28) + range(32, 34));
        QTest::newRow("tick root: all 34") << none << 1 << true << 1 << all;
        QTest::newRow("clear root: none") << all << 1 << false << 1 << none;
        QTest::newRow("tick 系统管理: root and its six") << none << 2 << true << 2 << QList<int>({1, 2}) + range(7, 12);
        // Ticking 19 ticks its subtree (33) and its path up (4 and 1). This is the same set as
        // ticking 33 itself.
        QTest::newRow("tick issue entry: its modify node too") << none << 19 << true << 19 << QList<int>({1, 4, 19, 33});
        QTest::newRow("clear issue entry: ancestors stay") << all << 19 << false << 19 << without(all, {19, 33});
        QTest::newRow("clear a leaf: nothing spreads") << all << 13 << false << 13 << without(all, {13});
        QTest::newRow("tick a leaf among cleared siblings") << none << 30 << true << 30 << QList<int>({1, 5, 30});
        // When the selected node is cleared, its subtree is cleared too: 13 and 14 go. The clicked
        // box 7 keeps its tick but spreads nothing.
        QTest::newRow("other box, selected cleared: box alone, selected subtree cleared")
            << QList<int>({13, 14}) << 7 << true << 3 << QList<int>({7});
        // The selected node 5 is ticked, so 1 above it and 29 to 31 below it are ticked. Box 20
        // stays as clicked, without its parent 4.
        QTest::newRow("other box, selected ticked: selected path and subtree ticked")
            << QList<int>({5}) << 20 << true << 5 << QList<int>({1, 5, 20, 29, 30, 31});
        // Node 34 lies in the subtree of the ticked selected node 4, so the spreading ticks it
        // again.
        QTest::newRow("other box cleared under a ticked selected node: ticked again")
            << all << 34 << false << 4 << all;
    }
    // Tests spreadTick as a pure function over the ticks vector, with no window involved.
    void cascade()
    {
        QFETCH(QList<int>, start);
        QFETCH(int, clicked);
        QFETCH(bool, tick);
        QFETCH(int, selected);
        QFETCH(QList<int>, expected);
        RightsTicks ticks = ticksOf(start);
        ticks[size_t(clicked)] = tick;
        QCOMPARE(setOf(spreadTick(ticks, selected)), expected);
    }

    void treeAtLoad()
    {
        TestDb t;
        t.addUser("zhang", "张三");
        t.addUser("off", "停用者", true);
        // The tips frame follows ShowTips when the window is built. The global is reset right
        // after so later tests start with tips off.
        loginState().ShowTips = "1";
        Fbdpw w;
        loginState().ShowTips = "0";
        QVERIFY(w.Frame1->isVisibleTo(&w));
        QCOMPARE(w.TreeView1->topLevelItemCount(), 1);
        for (const RightsNode& n : rightsNodes()) {
            QTreeWidgetItem* item = w.node(n.index);
            QCOMPARE(item->text(0), n.caption);
            // Each node carries its rights path in Qt::UserRole of column 0. The save at 405
            // writes that path as sonstr.
            QCOMPARE(item->data(0, Qt::UserRole).toString(), n.path);
            QCOMPARE(item->checkState(0), Qt::Unchecked);
            QVERIFY(!item->isExpanded());
            if (n.parent)
                QCOMPARE(item->parent(), w.node(n.parent));
        }
        // Children in index order.
        QCOMPARE(w.node(4)->childCount(), 11);
        QCOMPARE(w.node(4)->child(0), w.node(18));
        QCOMPARE(w.node(4)->child(10), w.node(28));
        // Only users who are not disabled are listed.
        QStringList listed;
        for (int i = 0; i < w.List1->count(); ++i)
            listed << w.List1->item(i)->text();
        listed.sort();
        // The disabled user "off" is missing from the list. The list is sorted first because its
        // order is not checked.
        QCOMPARE(listed, QStringList({"admin", "zhang"}));
    }

    // A click on a box turns that box; the spreading follows the node whose caption was clicked.
    void mouseOnTheTree()
    {
        TestDb t;
        Fbdpw w;
        // The window must be shown and exposed so items have real geometry for the mouse clicks
        // below.
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.TreeView1->expandAll();

        clickCaption(w, 33);
        QCOMPARE(w.TreeView1->selectedItems(), QList<QTreeWidgetItem*>({w.node(33)}));
        QVERIFY(w.node(33)->checkState(0) == Qt::Unchecked);
        clickBox(w, 33);
        QCOMPARE(setOf(w.ticks()), QList<int>({1, 4, 19, 33}));

        // Node 3 is selected and unticked, so the spreading only clears 3's empty subtree. Box 7
        // is added alone and the earlier path stays.
        clickCaption(w, 3);
        clickBox(w, 7);
        QCOMPARE(w.TreeView1->selectedItems(), QList<QTreeWidgetItem*>({w.node(3)}));
        QCOMPARE(setOf(w.ticks()), QList<int>({1, 4, 7, 19, 33}));

        // Double-click: every node below the selected one is collapsed.
        w.TreeView1->collapseAll();
        for (int i : {1, 4, 18, 19})
            w.node(i)->setExpanded(true);
        const QRect item = w.TreeView1->visualItemRect(w.node(4));
        QTest::mouseDClick(w.TreeView1->viewport(), Qt::LeftButton, {}, QPoint(item.right() - 4, item.center().y()));
        // The node above the double-clicked one stays expanded; only nodes below it are collapsed.
        QVERIFY(w.node(1)->isExpanded());
        QVERIFY(!w.node(18)->isExpanded());
        QVERIFY(!w.node(19)->isExpanded());
    }

    // Choosing a user shows his rows over a tree of every right granted.
    void choosingUsers()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 a = t.addUser("a", "甲");
        const qint64 b = t.addUser("b", "乙");
        const qint64 c = t.addUser("c", "丙");
        // Loading a user does not spread: refusing 4 while its children stay granted is shown
        // exactly as stored at 367.
        refuse(t, a, {4, 18, 32, 13});
        // User c gets a single stored row, refusing index 29. User b gets none and is shown with
        // every right ticked at 369, so rights without a row count as granted.
        t.open()->exec("INSERT INTO bdpw (userbm, sonstr, sonmc, sonindex, soncheck) VALUES (?, 'pw/ck/ckday', '当前库存分布', 29, 0)",
                       {QString::number(c)});
        Fbdpw w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Opening the window chooses nobody; a double click on a code does.
        QCOMPARE(w.Label2->text(), QString());
        const QListWidgetItem* itemA = w.List1->findItems("a", Qt::MatchExactly).value(0);
        QVERIFY(itemA);
        const QPoint atA = w.List1->visualItemRect(itemA).center();
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, atA);
        // A single click leaves Label2, which holds the chosen user's key, empty. Only the double
        // click at 363 chooses the user.
        QCOMPARE(w.Label2->text(), QString());
        QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, atA);
        QCOMPARE(w.Text3->text(), QStringLiteral("a"));
        QCOMPARE(w.Text1->text(), QStringLiteral("甲"));
        QCOMPARE(w.Label2->text(), QString::number(a));
        QCOMPARE(setOf(w.ticks()), without(range(1, 34), {4, 18, 32, 13}));
        chooseListed(w, "b");
        QCOMPARE(setOf(w.ticks()), range(1, 34));
        QCOMPARE(w.Label2->text(), QString::number(b));
        chooseListed(w, "c");
        QCOMPARE(setOf(w.ticks()), without(range(1, 34), {29}));

        // A listed user deleted meanwhile: name, key and tree stay.
        t.open()->exec("DELETE FROM bduser WHERE xulie = ?", {b});
        chooseListed(w, "b");
        QCOMPARE(prompt->texts(), QStringList({"用户编码不存在！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // The code box shows the code of the deleted user. Name, key and tree still belong to c,
        // so a save would go to c.
        QCOMPARE(w.Text3->text(), QStringLiteral("b"));
        QCOMPARE(w.Text1->text(), QStringLiteral("丙"));
        QCOMPARE(w.Label2->text(), QString::number(c));
        QCOMPARE(setOf(w.ticks()), without(range(1, 34), {29}));
    }

    void saveWritesAll34RowsInOrder()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 user = t.addUser("zhang", "张三");
        const QString key = QString::number(user);
        Fbdpw w;
        chooseListed(w, "zhang");
        // With no tree node selected, the box's own node spreads. This clears 4, 18 to 28 and 32
        // to 34, which the check at 407 expects.
        w.node(4)->setCheckState(0, Qt::Unchecked); // nothing selected: spreads from the box itself
        w.Text1->setText("张三(改)");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));

        const auto rows = t.rows("SELECT sonindex, sonstr, sonmc, soncheck FROM bdpw WHERE userbm = ? ORDER BY xulie", {key});
        QList<int> order;
        for (const TextRow& r : rows) {
            const int index = r.at(0).toInt();
            order << index;
            const RightsNode* n = rightsNodeByIndex(index);
            QCOMPARE(r.at(1), n->path);
            QCOMPARE(r.at(2), n->caption);
            const bool refused = index == 4 || (index >= 18 && index <= 28) || index >= 32;
            QCOMPARE(r.at(3), refused ? QStringLiteral("0") : QStringLiteral("1"));
        }
        // Rows are written in tree pre-order, each node followed by its whole subtree, not in
        // index order. The ORDER BY xulie checks the insertion order.
        QCOMPARE(order, QList<int>({1, 2, 7, 8, 9, 10, 11, 12, 3, 13, 14, 15, 16, 17, 4, 18, 32, 19, 33, 20, 34,
                                    21, 22, 23, 24, 25, 26, 27, 28, 5, 29, 30, 31, 6}));
        const auto log = t.rows("SELECT dowhy, ipus FROM bdusjl");
        QCOMPARE(log.size(), size_t(1));
        // The log row joins the typed name, the typed code and the key. Its ipus is the local IP,
        // unlike the machine text used by the user window.
        QCOMPARE(log.front(), TextRow({"权限管理--张三(改)--zhang--" + key, localIp()}));
        // Boxes emptied; key and ticks stay, so a second save needs the boxes filled again.
        QCOMPARE(w.Text3->text(), QString());
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(w.Label2->text(), key);

        // Typed boxes still save the tree for the user chosen last; saving again keeps 34 rows.
        w.Text3->setText("someone");
        w.Text1->setText("else");
        w.node(4)->setCheckState(0, Qt::Checked);
        w.Command2->click();
        QCOMPARE(t.scalar("SELECT count(*) FROM bdpw WHERE userbm = ?", {key}), QStringLiteral("34"));
        QCOMPARE(t.scalar("SELECT count(*) FROM bdpw WHERE userbm = ? AND soncheck = 1", {key}), QStringLiteral("34"));
        // The second save replaces the user's 34 rows instead of adding more, so the table holds
        // exactly 34.
        QCOMPARE(t.count("bdpw"), 34);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("deleteChosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Checks run in the order code, name, then the existence of the chosen user. The last two
        // refusals put the focus on the name box, Text1.
        QTest::newRow("empty code") << "" << "张三" << true << false << "用户编码不能为空！" << "Text3";
        QTest::newRow("empty name") << "zhang" << "" << true << false << "用户名称不能为空！" << "Text1";
        QTest::newRow("no user chosen") << "zhang" << "张三" << false << false << "用户编码不存在！" << "Text1";
        QTest::newRow("chosen user deleted") << "zhang" << "张三" << true << true << "用户编码不存在！" << "Text1";
    }
    void saveRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, choose);
        QFETCH(bool, deleteChosen);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        auto prompt = t.prompt();
        const qint64 user = t.addUser("zhang", "张三");
        Fbdpw w;
        w.show();
        // The window must be active for QApplication::focusWidget to reflect where the save puts
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (choose)
            chooseListed(w, "zhang");
        if (deleteChosen)
            t.open()->exec("DELETE FROM bduser WHERE xulie = ?", {user});
        w.Text3->setText(code);
        w.Text1->setText(name);
        // The focus starts on the save button, so the check at 467 proves the refusal moved it.
        w.Command2->setFocus();
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({message}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(t.count("bdpw"), 0);
        QCOMPARE(t.count("bdusjl"), 0);
    }
};

QTEST_MAIN(RightsFormTest)
#include "test_rights_form.moc"
