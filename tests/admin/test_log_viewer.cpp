// The operation-log viewer: the search conditions against a real log, its refusals, the window's
// load, search, export and saved column widths.
#include "admin/log_search.h"
#include "admin/windows/log_viewer.h"
#include "app/main_window.h"
#include "common/dates.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "fixture.h"
#include "xlsx_read.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

namespace {
// A small log around one day, the end-date midnight at its edges.
void fillLog(TestDb& t)
{
    // Six rows, out of date order by content but inserted in date order, so rowid order matches
    // date order. The 2001 row lies outside any 30-day window. The 03-09 23:59:59 and 03-10/03-11
    // 00:00:00 rows sit one second either side of a day boundary. Only the 商品档案增加--x content ends
    // in x, for the wildcard case.
    const char* rows[][3] = {
        {"2001-05-01 09:00:00", "admin 管理员", "数据库备份----"},
        {"2024-03-09 23:59:59", "admin 管理员", "商品档案增加--x"},
        {"2024-03-10 00:00:00", "zhang 张三", "系统操作日志--导出"},
        {"2024-03-10 08:30:00", "zhang 张三", "修改密码----"},
        {"2024-03-11 00:00:00", "admin 管理员", "当前库存分布--导出"},
        {"2024-03-12 10:00:00", "li 李四", "参数设置--保存"},
    };
    // One connection for all six inserts. The date, user and content are bound, and every row gets
    // the same ipus text.
    auto db = t.open();
    for (const auto& r : rows)
        db->exec(QStringLiteral("INSERT INTO bdusjl (dddate, bsus, dowhy, ipus) VALUES (?, ?, ?, '10.0.0.1  name: pc')"),
                 {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
}

// Row 0 of the grid is the header, so data rows start at 1. With only a header, this returns an
// empty list.
QStringList gridColumn(const GridWidget& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

// Reads row 0 across every column, which holds the captions and not data.
QStringList headerRow(const GridWidget& g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(0, c);
    return out;
}
} // namespace

class LogViewerTest : public QObject {
    Q_OBJECT
private slots:
    // The end bound is the end date's own midnight. For example, start = end = 2024-03-10 keeps
    // 00:00:00 but drops 08:30:00 of that day. The start bound is the start date's midnight, so
    // 2024-03-09 keeps 23:59:59 of the 9th. An unpadded 2024-3-11 is read like 2024-03-11.
    void search_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("stamps"); // dddate of the rows found, in log order
        QTest::newRow("no condition") << "" << "" << "" << ""
                                      << QStringList{"2001-05-01 09:00:00", "2024-03-09 23:59:59", "2024-03-10 00:00:00",
                                                     "2024-03-10 08:30:00", "2024-03-11 00:00:00", "2024-03-12 10:00:00"};
        QTest::newRow("same day: midnight only") << "2024-03-10" << "2024-03-10" << "" << ""
                                                 << QStringList{"2024-03-10 00:00:00"};
        QTest::newRow("start from midnight") << "2024-03-10" << "" << "" << ""
                                             << QStringList{"2024-03-10 00:00:00", "2024-03-10 08:30:00",
                                                            "2024-03-11 00:00:00", "2024-03-12 10:00:00"};
        QTest::newRow("end at its midnight") << "2024-03-09" << "2024-3-11" << "" << ""
                                             << QStringList{"2024-03-09 23:59:59", "2024-03-10 00:00:00",
                                                            "2024-03-10 08:30:00", "2024-03-11 00:00:00"};
        // The viewer's default boxes hold a time of day: only the date counts.
        QTest::newRow("times in the boxes") << "2024/3/10 12:00:00" << "2024-03-11 23:00" << "" << ""
                                            << QStringList{"2024-03-10 00:00:00", "2024-03-10 08:30:00",
                                                           "2024-03-11 00:00:00"};
        // The user condition matches either part of bsus. 张三 and ZHANG both find the two "zhang
        // 张三" rows, so the code part is matched without regard to case.
        QTest::newRow("user by name") << "" << "" << "张三" << ""
                                      << QStringList{"2024-03-10 00:00:00", "2024-03-10 08:30:00"};
        QTest::newRow("user by code, any case") << "" << "" << "ZHANG" << ""
                                                << QStringList{"2024-03-10 00:00:00", "2024-03-10 08:30:00"};
        QTest::newRow("every export") << "" << "" << "" << "导出"
                                      << QStringList{"2024-03-10 00:00:00", "2024-03-11 00:00:00"};
        // A % typed by the user acts as a wildcard: 档案%x matches 商品档案增加--x.
        QTest::newRow("typed wildcard") << "" << "" << "" << "档案%x" << QStringList{"2024-03-09 23:59:59"};
        // Conditions combine. Between 03-10 and 03-12, the 导出 rows are zhang's at 03-10 and
        // admin's at 03-11, and only admin's is left.
        QTest::newRow("all together") << "2024-03-10" << "2024-03-12" << "admin" << "导出"
                                      << QStringList{"2024-03-11 00:00:00"};
        // The quote and OR are matched as plain content text, so no row is found, not every row.
        QTest::newRow("quote in content") << "" << "" << "" << "x' OR '1'='1" << QStringList{};
    }
    // Runs the built SQL with its binds against the filled log and keeps column 0 (dddate).
    // QCOMPARE on the list checks both the set and the order of the rows.
    void search()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, user);
        QFETCH(QString, content);
        QFETCH(QStringList, stamps);
        TestDb t;
        fillLog(t);
        const LogSearch s = buildLogSearch({start, end, user, content});
        QVERIFY(s.outcome.done());
        QStringList found;
        for (const TextRow& r : t.open()->rows(s.sql, s.binds))
            found << r[0];
        QCOMPARE(found, stamps);
    }

    // Empty strings are accepted (see search_data), but a single space is refused. A date needs
    // separators and a real calendar day. When both dates are bad, only the start is reported. A
    // time is checked too: 25:00 refuses the end date even though the time is otherwise ignored.
    void refusals_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("refusal"); // the box that gets the focus
        QTest::addColumn<QString>("message");
        const QString badStart = "Text1(0)";
        const QString badEnd = "Text1(1)";
        QTest::newRow("no such day") << "2009-02-30" << "" << badStart << "开始日期格式不对！！";
        QTest::newRow("digits alone") << "20240310" << "2024-03-10" << badStart << "开始日期格式不对！！";
        QTest::newRow("blank start") << " " << "" << badStart << "开始日期格式不对！！";
        QTest::newRow("both bad: start first") << "abc" << "2024-13-01" << badStart << "开始日期格式不对！！";
        QTest::newRow("bad end") << "2024-03-01" << "2024-13-01" << badEnd << "截止日期格式不对！！";
        QTest::newRow("bad end time") << "" << "2024-03-01 25:00" << badEnd << "截止日期格式不对！！";
    }
    // A refusal carries the box to focus, the message and its title. It builds no SQL, so nothing
    // can be run.
    void refusals()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        const LogSearch s = buildLogSearch({start, end, "", ""});
        QCOMPARE(int(s.outcome.kind), int(Outcome::Kind::Refused));
        QCOMPARE(s.outcome.focus, refusal);
        QCOMPARE(s.outcome.text, message);
        QCOMPARE(s.outcome.title, QString("提示！！"));
        QVERIFY(s.sql.isEmpty());
    }

    // Opening the window reads the whole log, fills the user list and sets the date boxes, and
    // writes no row of its own to bdusjl.
    void windowLoadsWholeLog()
    {
        TestDb t;
        fillLog(t);
        t.addUser("zhang", "张三");
        Fbdusjl w;
        QCOMPARE(headerRow(*w.MSH1), QStringList({"时间", "操作人员", "操作内容", "IP地址"}));
        // Every row, the old ones too, although the start box holds the last 30 days.
        QCOMPARE(w.MSH1->Rows(), 7);
        // Rows come oldest first, so the 2001 row leads even though it is years before the start
        // box.
        QCOMPARE(w.MSH1->TextMatrix(1, 0), QStringLiteral("2001-05-01 09:00:00"));
        const auto start = parseDate(w.Text1[0]->text());
        const auto end = parseDate(w.Text1[1]->text());
        QVERIFY(start && end);
        QCOMPARE(start->daysTo(*end), 30);
        QCOMPARE(*end, QDate::currentDate());
        QVERIFY(w.Text1[2]->text().isEmpty());
        // Two names, 管理员 then the added 张三. The box starts blank and accepts typed text.
        QCOMPARE(w.Combo1->count(), 2);
        QCOMPARE(w.Combo1->itemText(0), QStringLiteral("管理员"));
        QCOMPARE(w.Combo1->itemText(1), QStringLiteral("张三"));
        QVERIFY(w.Combo1->currentText().isEmpty());
        QVERIFY(w.Combo1->isEditable());
        QVERIFY(!w.Command3->isEnabled());
        QCOMPARE(t.count("bdusjl"), 6);
    }

    // Both date boxes are cleared, so only the user condition applies, and it is typed into the
    // combo's edit text.
    void windowSearches()
    {
        TestDb t;
        fillLog(t);
        Fbdusjl w;
        w.Text1[0]->clear();
        w.Text1[1]->clear();
        w.Combo1->setEditText(QStringLiteral("张三"));
        w.Command1->click();
        QVERIFY(t.prompt()->messages.empty());
        QCOMPARE(headerRow(*w.MSH1), QStringList({"时间", "操作人员", "操作内容", "IP地址"}));
        QCOMPARE(gridColumn(*w.MSH1, 2), QStringList({"系统操作日志--导出", "修改密码----"}));

        // A bad start date stops before anything is read: the grid stays as it was.
        w.Text1[0]->setText(QStringLiteral("2009-02-30"));
        // The user is cleared here, so the bad start date is the only thing this search can be
        // refused for.
        w.Combo1->setEditText(QString());
        w.Command1->click();
        QCOMPARE(t.prompt()->texts(), QStringList({"开始日期格式不对！！"}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(gridColumn(*w.MSH1, 2), QStringList({"系统操作日志--导出", "修改密码----"}));

        // Nothing found: headers only.
        w.Text1[0]->setText(QStringLiteral("2030-01-01"));
        w.Command1->click();
        // Rows() of 1 means only the header row is left after an empty result.
        QCOMPARE(w.MSH1->Rows(), 1);
        QCOMPARE(headerRow(*w.MSH1), QStringList({"时间", "操作人员", "操作内容", "IP地址"}));
    }

    // Widths are stored in bdxs under the window key fbdusjl and the current user's key. xs1..xs4
    // hold the four columns and xs5 stays empty.
    void layoutIsSavedAtCloseAndAppliedAtLoad()
    {
        TestDb t;
        const QString user = loginState().CurrentUserKey;
        TextRow expected;
        {
            Fbdusjl w;
            w.show();
            w.MSH1->setColWidth(0, 2400);
            w.MSH1->setColWidth(1, 0);
            // Other columns keep the widths the grid is built with.
            QVERIFY(w.MSH1->ColWidth(2) > 0);
            expected = {"2400", "0", QString::number(w.MSH1->ColWidth(2)), QString::number(w.MSH1->ColWidth(3)), ""};
            w.close();
        }
        const auto saved = t.rows(QStringLiteral("SELECT xs1, xs2, xs3, xs4, xs5 FROM bdxs WHERE djmc = ? AND usbm = ?"),
                                  {QStringLiteral("fbdusjl"), user});
        // Closing once writes exactly one row for this window and user.
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved[0], expected);

        // Changing a stored width directly proves that the next window takes xs3 from the table
        // and not from the grid's built-in width.
        t.open()->exec(QStringLiteral("UPDATE bdxs SET xs3 = 3000 WHERE djmc = 'fbdusjl'"));
        Fbdusjl again;
        QCOMPARE(again.MSH1->ColWidth(0), 2400);
        QCOMPARE(again.MSH1->ColWidth(1), 0);
        // A stored width of 0 also hides the column.
        QVERIFY(again.MSH1->isColumnHidden(1));
        QCOMPARE(again.MSH1->ColWidth(2), 3000);
        // A search keeps the widths the user has.
        again.Command1->click();
        QCOMPARE(again.MSH1->ColWidth(0), 2400);
        QCOMPARE(again.MSH1->ColWidth(1), 0);
    }

    // Exporting the log must not itself add a log row; the count stays at the six filled rows.
    void exportWritesNoLogRow()
    {
        TestDb t;
        fillLog(t);
        Fbdusjl w;
        const QString target = t.folder() + QStringLiteral("/日志");
        // The first file dialog returns nothing (cancelled) and the second returns target without
        // an extension.
        t.prompt()->fileChoices = {std::nullopt, target};
        w.Command2->click(); // cancelled: nothing
        QVERIFY(t.prompt()->messages.empty());
        // The second request presets the file name 系统操作日志 under the title 导出.
        w.Command2->click();
        QCOMPARE(t.prompt()->fileRequests.size(), size_t(2));
        QCOMPARE(t.prompt()->fileRequests[1].presetName, QStringLiteral("系统操作日志"));
        QCOMPARE(t.prompt()->fileRequests[1].title, QStringLiteral("导出"));
        QCOMPARE(t.prompt()->texts(), QStringList({"导出完成！"}));
        QCOMPARE(t.prompt()->lastTitle(), QStringLiteral("你好！"));
        // .xlsx is added to the chosen name. C7 is the content column of row 7, which is the sixth
        // data row under the header in A1, the 2024-03-12 entry.
        const auto cells = readSheet1(target + QStringLiteral(".xlsx"));
        QCOMPARE(cells.value("A1").text, QStringLiteral("时间"));
        QCOMPARE(cells.value("C7").text, QStringLiteral("参数设置--保存"));
        QCOMPARE(t.count("bdusjl"), 6);
    }

    // The viewer opens maximised in its MDI frame. After it is restored and another window opens,
    // showing sysday again maximises it again. QTRY_VERIFY waits for this, since it may happen
    // through the event loop.
    void activationMaximisesAgain()
    {
        TestDb t;
        auto* main = new MDIForm1;
        main->show();
        ChildWindow* viewer = main->showWindow("sysday");
        auto* frame = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
        QVERIFY(frame && frame->isMaximized());
        frame->showNormal();
        ChildWindow* other = main->showWindow("sysmodpw");
        QVERIFY(!frame->isMaximized());
        QVERIFY(!other->parentWidget()->isMaximized());
        main->showWindow("sysday");
        QTRY_VERIFY(frame->isMaximized());
        main->close();
        // Processes pending deferred deletes before the test function returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each window reads ShowTips as it is built, so two windows built under different values
    // differ.
    void tipsFollowTheSwitch()
    {
        TestDb t;
        loginState().ShowTips = QStringLiteral("1");
        Fbdusjl shown;
        QVERIFY(!shown.Frame2->isHidden());
        loginState().ShowTips = QStringLiteral("0");
        Fbdusjl hidden;
        QVERIFY(hidden.Frame2->isHidden());
    }
};

QTEST_MAIN(LogViewerTest)
#include "test_log_viewer.moc"
