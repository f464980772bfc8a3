// The three query windows driven through their widgets: what the load puts into the boxes, the
// Enter chain, a refused search, 清 空, both modes, hidden and saved widths, the chooser, the
// export, reopening a row with and without the modify right, a deleted voucher, and the widths
// stored at closing.
#include "common/windows/column_chooser.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/shell.h"
#include "queries/windows/query_windows.h"
#include "query_world.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Opens vouchers the way the main window does: one entry window per kind, created on demand.
struct EntryWindows {
    // Stays null until the first reopened row asks the shell for a window, so a test can check
    // whether a double click opened anything at all.
    std::unique_ptr<VoucherEntryWindow> window;
    EntryWindows()
    {
        // Replaces the shell's window opener for as long as this object lives. The lambda captures
        // this, so the hook has to be cleared before the object goes away.
        shell().showWindow = [this](const QString& item) -> ChildWindow* {
            // Only the first request builds a window. Later requests return that same window
            // whatever item they name, so every row reopened in one test lands in one entry
            // window. Any item other than "ywck" or "ywrk" gets Fywdb.
            if (!window) {
                if (item == "ywck")
                    window = std::make_unique<Fywck>();
                else if (item == "ywrk")
                    window = std::make_unique<Fywrk>();
                else
                    window = std::make_unique<Fywdb>();
            }
            return window.get();
        };
    }
    // Clears the hook so that a later test's shell never calls into a destroyed EntryWindows.
    ~EntryWindows() { shell().showWindow = nullptr; }
    // Gives the enabled state of Command2, Command3 and Command4 in that order. It dereferences
    // window, so call it only after a row has been reopened.
    QList<bool> modifyButtons() const
    {
        return {window->Command2->isEnabled(), window->Command3->isEnabled(), window->Command4->isEnabled()};
    }
};

// A fixed size keeps row rectangles and column widths predictable. Waiting for activation matters
// because focusName reads QApplication::focusWidget, which only reports focus inside the active
// window.
void showWindow(QWidget& w)
{
    w.resize(1200, 760);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Returns the item texts in list order, so the tests can compare what the load filled into each
// box.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Returns the object name of the focused widget, or an empty string when nothing has focus.
QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    // An editable combo box passes focus to its inner line edit. The parent is reported instead,
    // so a focused Combo1 box reads as its own name.
    if (f && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Types text the way a user would. Key presses go to an editable combo's line edit, because the
// combo itself does not take typed text.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QWidget* target = box;
    if (auto* list = qobject_cast<QComboBox*>(box))
        target = list->lineEdit();
    for (const QChar c : text) {
        // QTest::keyClick takes a char, so only ASCII goes through it. Other characters, such as
        // each of the four in "一号仓库", are sent as key events carrying the character as text with
        // Qt::Key_unknown.
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void doubleClickRow(GridWidget* grid, int row)
{
    // Row numbers here count the header as row 0, as TextMatrix does, while the model's index
    // starts at the first data row. For example, doubleClickRow(grid, 3) aims at model row 2.
    const QRect r = grid->visualRect(grid->gridModel()->index(row - 1, 0));
    // Clicks once before the double click, as a user would, so the row is current when the double
    // click arrives.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Starts at row 1 to skip the header. In line mode the result includes the totals row, which is
// why transferQuery expects a trailing empty key.
QStringList column(const GridWidget* grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

void withholdModifyRight(TestDb& t, const QString& path)
{
    // A soncheck of 0 for the current user under the path is what modifyRight in the query tests
    // counts as a withheld right.
    t.open()->exec("INSERT INTO bdpw (userbm, sonstr, sonmc, soncheck, sonindex) VALUES (?, ?, '', 0, 0)",
                   {loginState().CurrentUserKey, path});
}
} // namespace

class QueryWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void issueQuery()
    {
        QueryWorld world("ck");
        auto prompt = world.t.prompt();
        // Gives 出库单类型一 a caption. That makes the one custom item in Combo1[4] and the caption of
        // column 9.
        world.setParameter("text24", "车号");
        loginState().PriceRequired = "1";
        // Rights management on, so the row written next actually withholds the modify right.
        loginState().RightsEnabled = "1";
        withholdModifyRight(world.t, "pw/ywgl/ywck/ckxg");
        EntryWindows entries;
        Fywchack w;
        showWindow(w);

        QCOMPARE(w.windowTitle(), QString("出库单查询"));
        QCOMPARE(w.Label2->text(), QString("出库单查询"));
        const QDate today = QDate::currentDate();
        // The default range is the last 30 days up to today, so the 2024 fixture vouchers fall
        // outside it. The first search therefore shows only the header row.
        QCOMPARE(w.Text1[2]->text(), today.addDays(-30).toString("yyyy-MM-dd"));
        QCOMPARE(w.Text1[3]->text(), today.toString("yyyy-MM-dd"));
        // The third seeded warehouse, 停用仓库, is not offered.
        QCOMPARE(items(w.Combo1[0]), QStringList({"一号仓库", "二号仓库"}));
        QCOMPARE(items(w.Combo1[1]), QStringList({"甲类", "乙类"}));
        QCOMPARE(items(w.Combo1[2]), QStringList({"五金", "电器"}));
        QCOMPARE(items(w.Combo1[3]), QStringList({"客户", "供应商"}));
        QCOMPARE(items(w.Combo1[4]), QStringList({"出库单类型一--车号"}));
        QCOMPARE(items(w.Combo1[5]), QStringList({"正常", "作废"}));
        QVERIFY(w.Combo1[4]->isVisible() && w.Text1[10]->isVisible());
        for (QComboBox* c : w.Combo1)
            QCOMPARE(c->currentText(), QString());

        // Enter walks the filter boxes row by row.
        w.Text1[0]->setFocus();
        QTest::keyClick(w.Text1[0], Qt::Key_Return);
        QCOMPARE(focusName(), QString("Text1(1)"));
        // From Text1(1), Enter skips Text1(2) to Text1(4) and lands on Text1(5).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QString("Text1(5)"));
        w.Text1[10]->setFocus();
        QTest::keyClick(w.Text1[10], Qt::Key_Return);
        QCOMPARE(focusName(), QString("Command2"));

        // The default dates leave out the 2024 vouchers; a bad date is refused with its focus.
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(w.MSH1->Rows(), 1);
        QTest::mouseClick(w.Command1, Qt::LeftButton); // 清 空
        for (QLineEdit* t : w.Text1)
            QCOMPARE(t->text(), QString());
        // February 30 does not exist, so the date check refuses it and puts the focus back on the
        // box.
        typeInto(w.Text1[3], "2024-02-30");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("日期格式不对！！"));
        QCOMPARE(prompt->lastTitle(), QString("提示！！"));
        QCOMPARE(focusName(), QString("Text1(3)"));
        w.Text1[3]->clear();
        // 20,000 three-byte characters are well over the 50,000-byte limit checked in the query
        // tests.
        w.Text1[6]->setText(QString(20000, QChar(0x87BA)));
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QString("查询的文字太长，请缩短后再查询！"));
        QCOMPARE(focusName(), QString("Text1(6)"));
        w.Text1[6]->clear();

        // "_" is a LIKE wildcard, so the code also matches XA1: both V2 and V3 are found.
        typeInto(w.Text1[7], "X_1");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(column(w.MSH1, 0), QStringList({world.keyOf["V2"], world.keyOf["V3"]}));
        QCOMPARE(w.MSH1->TextMatrix(0, 9), QString("车号"));
        QCOMPARE(w.MSH1->TextMatrix(2, 9), QString("车号A"));
        // Column 9 carries the caption set above and is shown. Column 10 has no caption and gets
        // width 0. Amount column 13 is shown because prices are required, and V2's single line
        // gives 1 × 10 = "10.00".
        QVERIFY(w.MSH1->ColWidth(9) != 0);
        QCOMPARE(w.MSH1->ColWidth(10), 0);
        QVERIFY(w.MSH1->ColWidth(13) != 0);
        QCOMPARE(w.MSH1->TextMatrix(1, 13), QString("10.00"));

        // Export of the voucher list: its preset name, the file, the log row.
        const QString file = world.t.folder() + "/list.xlsx";
        // Queues the answer for the next save dialog. The std::nullopt queued further down answers
        // a later dialog as cancelled, so there only the preset name is checked.
        prompt->fileChoices.push_back(file);
        QTest::mouseClick(w.Command5, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QString("出库单查询明细"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(prompt->lastText(), QString("导出完成！"));
        QCOMPARE(world.t.scalar("SELECT dowhy FROM bdusjl ORDER BY rowid DESC LIMIT 1"), QString("出库单查询--导出"));

        // Line mode; reopening a line opens its voucher, and the withheld right disables the
        // entry window's 保 存, 删 除, 作 废 (the superuser too).
        w.Check1->setChecked(true);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(w.MSH1->TextMatrix(0, 0), QString("出库日期"));
        // The rows are the header, V2's line, V3's line (ordered by date) and the totals row,
        // whose quantity is 1 + 7 = 8.
        QCOMPARE(w.MSH1->Rows(), 4);
        QCOMPARE(w.MSH1->TextMatrix(3, 13), QString("8"));
        doubleClickRow(w.MSH1, 3); // the totals row opens nothing
        QVERIFY(!entries.window);
        doubleClickRow(w.MSH1, 2);
        QVERIFY(entries.window);
        QCOMPARE(entries.window->Label3->text(), world.keyOf["V3"]);
        // All three are disabled because RightsEnabled is "1" and a withheld row exists for ckxg.
        QCOMPARE(entries.modifyButtons(), QList<bool>({false, false, false}));
        QVERIFY(entries.window->Command1->isEnabled());

        prompt->fileChoices.push_back(std::nullopt);
        QTest::mouseClick(w.Command5, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QString("出库单查询清单"));

        w.MSH1->setColWidth(1, 2000);
        w.close();
        // Closing stores the line layout's widths under fywchackqd, with xs(n+1) holding column n.
        // That puts the 2000 set on column 1 into xs2, while the untouched columns keep 1200.
        QCOMPARE(world.t.rows("SELECT xs1, xs2, xs15, xs16 FROM bdxs WHERE djmc = 'fywchackqd'"),
                 std::vector<TextRow>({{"1200", "2000", "1200", "1200"}}));
        // loginState is shared by all the tests, so the rights switch is turned off again for the
        // ones that follow.
        loginState().RightsEnabled = "0";
    }

    void receiptQuery()
    {
        QueryWorld world("rk");
        auto prompt = world.t.prompt();
        loginState().PriceRequired = "0";
        loginState().RightsEnabled = "1";
        // Saved widths of the voucher-list layout override the hidden amount column.
        world.t.open()->exec("INSERT INTO bdxs (djmc, usbm, xs1, xs14) VALUES ('fywcharkmx', ?, 900, 1100)",
                             {loginState().CurrentUserKey});
        EntryWindows entries;
        Fywchark w;
        showWindow(w);
        QVERIFY(!w.Combo1[4]->isVisible() && !w.Text1[10]->isVisible());
        QCOMPARE(w.Label1[12]->text(), QString("仓库名称"));
        QCOMPARE(w.Label1[13]->text(), QString("入库类型"));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        // 正常 leaves out the void V2, so V1 and V3 remain. V4 is never listed because its customer
        // has no customer type.
        w.Combo1[5]->setCurrentIndex(0); // 正常
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(column(w.MSH1, 0), QStringList({world.keyOf["V1"], world.keyOf["V3"]}));
        QCOMPARE(w.MSH1->ColWidth(0), 900);
        QCOMPARE(w.MSH1->ColWidth(13), 1100);
        // Column 9 has no saved width and no caption, so it stays hidden.
        QCOMPARE(w.MSH1->ColWidth(9), 0);

        // The chooser lists the hidden custom columns under 不显示.
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QVERIFY(w.Pic1->isVisible());
        // The four entries are the custom columns 9 to 12, all hidden without captions.
        QCOMPARE(w.Pic1->List2->count(), 4);
        QTest::mouseClick(w.Pic1->Command11, Qt::LeftButton);

        // Without rights rows the right is kept.
        doubleClickRow(w.MSH1, 2);
        QVERIFY(entries.window);
        QCOMPARE(entries.window->Label3->text(), world.keyOf["V3"]);
        // No rights row exists for rkxg, so the modify buttons stay enabled.
        QCOMPARE(entries.modifyButtons(), QList<bool>({true, true, true}));
        QCOMPARE(prompt->texts(), QStringList());
        // Restores the shared login state for the later tests.
        loginState().RightsEnabled = "0";
        loginState().PriceRequired = "1";
    }

    void transferQuery()
    {
        QueryWorld world("db");
        auto prompt = world.t.prompt();
        loginState().PriceRequired = "1";
        // Rights management is off while a withheld row for dbxg exists. This shows that the
        // switch, not the row, decides.
        loginState().RightsEnabled = "0";
        withholdModifyRight(world.t, "pw/ywgl/ywdb/dbxg");
        EntryWindows entries;
        Fywchadb w;
        showWindow(w);
        // Transfers have no customers, so the customer code, customer name and customer remark
        // boxes are hidden.
        for (int i : {4, 5, 8})
            QVERIFY(!w.Text1[i]->isVisible());
        QCOMPARE(w.Label1[15]->text(), QString("调入仓库"));
        QCOMPARE(items(w.Combo1[3]), QStringList({"一号仓库", "二号仓库"}));
        QCOMPARE(items(w.Combo1[1]), QStringList({"移库", "补货"}));
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        typeInto(w.Combo1[3], "一号仓库");
        w.Check1->setChecked(true);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(w.MSH1->TextMatrix(0, 3), QString("序列号"));
        // V2 and V3 are the transfers into 一号仓库. The trailing empty key belongs to the totals row.
        QCOMPARE(column(w.MSH1, 3), QStringList({world.keyOf["V2"], world.keyOf["V3"], ""}));
        // Transfer amounts are shown without two-decimal formatting: 1 × 10 gives "10".
        QCOMPARE(w.MSH1->TextMatrix(1, 13), QString("10"));

        // Rights management off: the buttons stay enabled whatever the rights rows say.
        doubleClickRow(w.MSH1, 1);
        QVERIFY(entries.window);
        QCOMPARE(entries.window->Label3->text(), world.keyOf["V2"]);
        QCOMPARE(entries.modifyButtons(), QList<bool>({true, true, true}));

        // A voucher deleted since the search: its message, the entry window keeps what it shows.
        world.t.open()->exec("DELETE FROM dbzz WHERE xulie = ?", {world.keyOf["V3"]});
        doubleClickRow(w.MSH1, 2);
        QCOMPARE(prompt->lastText(), QString("该调拨单已经被删除！！"));
        QCOMPARE(entries.window->Label3->text(), world.keyOf["V2"]);
    }
};

// QTEST_MAIN, not the GUI-less form, because these tests show real widgets.
QTEST_MAIN(QueryWindowsTest)
#include "test_query_windows.moc"
