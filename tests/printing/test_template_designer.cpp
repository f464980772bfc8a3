// The designer window 打印设置 driven by keys and clicks: its load, the item list following the
// kind, the boxes shown for a fixed text and a line, a template built row by row with its
// question, refusals and log, the export, the template list and rows grid, loading a row back,
// deleting, the widths kept on closing, the Enter chain, and the menu item that opens it.
#include "app/window_registry.h"
#include "common/grid/grid_widget.h"
#include "printing/windows/template_designer_window.h"
#include "printing_world.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// The helpers act on whichever widget has focus, as real keys would.
QWidget* focus() { return QApplication::focusWidget(); }

QString focusName()
{
    QWidget* f = focus();
    // An editable combo box keeps focus on its inner line edit. Reporting the parent lets checks
    // name the combo, such as Combo1(0).
    if (f && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Chinese characters arrive as key events carrying their text, as an input method sends them.
void type(const QString& text)
{
    // ASCII characters go through keyClick. Any other character goes as a key event with
    // Qt::Key_unknown and the character as its text, which the focused box inserts as typed.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(focus(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void replaceText(QWidget* box, const QString& text)
{
    // Ctrl+A then Delete empties the box first, so the typed text replaces the old value instead
    // of joining it. Focus stays in the box afterwards.
    box->setFocus();
    QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus(), Qt::Key_Delete);
    type(text);
}

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList listEntries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Chooses an entry of 打印内容 with the arrow keys, as a user does.
void chooseItem(Fbddy& w, const QString& label)
{
    // The index is looked up first, so a missing label fails at once with the label in the
    // message. QVERIFY2 also returns from this helper.
    const int index = w.Combo2->findText(label);
    QVERIFY2(index >= 0, qPrintable(label));
    w.Combo2->setFocus();
    QTest::keyClick(w.Combo2, Qt::Key_Down); // from no entry to the first
    // Each further Down moves one entry, so the loop stops on the wanted index. This relies on
    // Combo2 holding focus.
    while (w.Combo2->currentIndex() < index)
        QTest::keyClick(w.Combo2, Qt::Key_Down);
    QCOMPARE(w.Combo2->currentText(), label);
}

// Shown makes the window visible and active, since focus changes and key clicks go to the active
// window. It only warns if activation times out. Tests that just read state build a bare Fbddy.
struct Shown {
    Fbddy w;
    Shown()
    {
        w.resize(1200, 760);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the designer did not become active");
    }
};
} // namespace

class TemplateDesignerTest : public QObject {
    Q_OBJECT
private slots:
    void loadSetsListsAndDefaults()
    {
        PrintingWorld world;
        // After the load, List1 shows this stored template as 出库单--标准.
        world.storeTemplate({PrintingWorld::text("出库单--单据号码", 0, 0)});
        Fbddy w;
        QCOMPARE(w.windowTitle(), QStringLiteral("打印设置"));
        // The load leaves the kind empty, so the item list Combo2 stays empty until a kind is
        // typed.
        QCOMPARE(items(w.Combo1[0]), QStringList({"入库单", "出库单", "调拨单"}));
        QCOMPARE(w.Combo1[0]->currentText(), QString());
        QCOMPARE(items(w.Combo1[1]), QStringList({"宋体", "楷体", "黑体", "隶书", "幼圆"}));
        QCOMPARE(items(w.Combo1[2]), QStringList({"加粗", "常规", "倾斜"}));
        // There are 44 sizes, from 7 to 50.
        QCOMPARE(w.Combo1[3]->count(), 44);
        QCOMPARE(w.Combo1[3]->itemText(0), QStringLiteral("7"));
        QCOMPARE(w.Combo1[3]->itemText(43), QStringLiteral("50"));
        QCOMPARE(w.Combo1[1]->currentText() + w.Combo1[2]->currentText() + w.Combo1[3]->currentText(),
                 QStringLiteral("宋体常规12"));
        QCOMPARE(w.Combo2->count(), 0);
        // Text1(9) holds the rows per page and is preset to 10. Text1(10), the row number, starts
        // empty, and the distance boxes start at 0.
        QCOMPARE(w.Text1[9]->text(), QStringLiteral("10"));
        QCOMPARE(w.Text1[10]->text(), QString());
        for (int i : {1, 2, 3, 4, 5, 6, 8})
            QCOMPARE(w.Text1[i]->text(), QStringLiteral("0"));
        // Boxes 5 to 8 and their labels serve a line's end point and width and the fixed text.
        // They stay hidden until the line tick or 固定字符 asks for them.
        for (int i : {5, 6, 7, 8}) {
            QVERIFY(w.Text1[i]->isHidden());
            QVERIFY(w.Label1[i]->isHidden());
        }
        for (QCheckBox* c : w.Check1)
            QVERIFY(!c->isChecked());
        QCOMPARE(listEntries(w.List1), QStringList({"出库单--标准"}));
        // The load raises no prompt.
        QCOMPARE(world.t.prompt()->messages.size(), size_t(0));
    }

    void itemListFollowsTheKindAndBoxesFollowTheirChoice()
    {
        PrintingWorld world;
        // The bdcombo row text26 adds one entry at the end of the issue item list, here at index
        // 26 of 27.
        world.t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('text26', '合同号')");
        Shown s;
        Fbddy& w = s.w;
        w.Combo1[0]->setFocus();
        type("出库单");
        QCOMPARE(w.Combo2->count(), 27);
        QCOMPARE(w.Combo2->itemText(26), QStringLiteral("出库单备注一--合同号"));
        // Another kind typed replaces the list; a text that is no kind leaves it alone.
        replaceText(w.Combo1[0], "调拨单");
        QCOMPARE(w.Combo2->count(), 23);
        // 调拨 is not a kind, so the 23 transfer items stay.
        replaceText(w.Combo1[0], "调拨");
        QCOMPARE(w.Combo2->count(), 23);
        replaceText(w.Combo1[0], "出库单");

        chooseItem(w, "固定字符");
        // 固定字符 shows Text1(7) for the fixed text, and any other choice hides it again.
        QVERIFY(w.Text1[7]->isVisible());
        QVERIFY(w.Label1[7]->isVisible());
        chooseItem(w, "商品档案--商品编码");
        QVERIFY(!w.Text1[7]->isVisible());

        // Ticking Check1(3), the line tick, shows the end point boxes 5 and 6 and the width box 8.
        QTest::mouseClick(w.Check1[3], Qt::LeftButton, {}, QPoint(4, w.Check1[3]->height() / 2));
        QVERIFY(w.Check1[3]->isChecked());
        for (int i : {5, 6, 8})
            QVERIFY(w.Text1[i]->isVisible() && w.Label1[i]->isVisible());
        w.Text1[5]->setText("120");
        // Unticking hides those boxes but keeps their text, so 120 is still there when the tick
        // comes back.
        w.Check1[3]->setChecked(false);
        QVERIFY(!w.Text1[5]->isVisible());
        QCOMPARE(w.Text1[5]->text(), QStringLiteral("120"));
    }

    void aTemplateBuiltRowByRow()
    {
        PrintingWorld world;
        auto prompt = world.t.prompt();
        Shown s;
        Fbddy& w = s.w;
        w.Combo1[0]->setFocus();
        type("出库单");
        // Text1(0) holds the template name.
        replaceText(w.Text1[0], "标准");
        chooseItem(w, "出库单--单据号码");
        replaceText(w.Text1[3], "20");
        replaceText(w.Text1[4], "10.5");
        // Check1(0) is the default tick, which the grid shows as 是.
        w.Check1[0]->setChecked(true);

        // No 序号 yet.
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("序号必须为数字！"));
        // The refusal moves focus to the row number box, and nothing reaches bddy.
        QCOMPARE(focusName(), QStringLiteral("Text1(10)"));
        QCOMPARE(world.t.count("bddy"), 0);

        // Focus is still in Text1(10), so the typed 1 becomes the row number.
        type("1");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("保存成功！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(listEntries(w.List1), QStringList({"出库单--标准"}));
        // Rows counts the header row, so 2 means one stored row.
        QCOMPARE(w.MSH1->Rows(), 2);
        QCOMPARE(w.MSH1->TextMatrix(0, 19), QStringLiteral("线宽"));
        // The first ten grid columns are the kind, name, default flag, the two offsets, rows per
        // page, number, a 否 flag, the item label and its stored expression with its blanks.
        QCOMPARE(w.MSH1->gridModel()->rowTexts(1).mid(0, 10),
                 QStringList({"出库单", "标准", "是", "0", "0", "10", "1", "否", "出库单--单据号码", " a.ckdjbm  "}));
        QCOMPARE(w.MSH1->ColAlignment(2), 4);
        // Ready for the next row: 序号 empty, the rest kept.
        QCOMPARE(w.Text1[10]->text(), QString());
        QCOMPARE(w.Text1[3]->text(), QStringLiteral("20"));

        // A line as row 2.
        w.Check1[3]->setChecked(true);
        replaceText(w.Text1[5], "150");
        replaceText(w.Text1[6], "10.5");
        replaceText(w.Text1[8], "3");
        replaceText(w.Text1[10], "2");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("保存成功！！"));
        QCOMPARE(w.MSH1->Rows(), 3);
        // After a save the line end box goes back to 0, while start x kept its 20 after the first
        // save.
        QCOMPARE(w.Text1[5]->text(), QStringLiteral("0"));

        // Loading row 2 back and saving it under its own number asks first.
        w.Check1[3]->setChecked(false);
        // Emitting the grid's double click loads row 2 into the boxes, and the stored row ticks
        // the line box again.
        emit w.MSH1->gridDoubleClicked(2, 3);
        QVERIFY(w.Check1[3]->isChecked());
        QVERIFY(w.Text1[5]->isVisible());
        QCOMPARE(w.Text1[5]->text(), QStringLiteral("150"));
        QCOMPARE(w.Text1[8]->text(), QStringLiteral("3"));
        QCOMPARE(w.Text1[10]->text(), QStringLiteral("2"));
        QCOMPARE(w.Combo1[0]->currentText(), QStringLiteral("出库单"));
        // The answers feed the replace question in order, so false declines it. The question names
        // the template name, the kind and the number.
        prompt->answers = {false};
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("真的修改：标准--出库单--2！"));
        prompt->answers = {true};
        replaceText(w.Text1[8], "4");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("修改成功！！"));
        // After the accepted question, cirwith holds the new line width 4.
        QCOMPARE(world.t.scalar("SELECT cirwith FROM bddy WHERE xh = 2"), QStringLiteral("4"));

        // Another default of the kind is refused.
        replaceText(w.Text1[0], "简易");
        replaceText(w.Text1[10], "1");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("单据名称：出库单 只能有一个默认！"));

        // Only the two adds and the accepted replace write log rows. The declined replace and the
        // refused default write none.
        QCOMPARE(world.log(), QStringList({"单据打印增加--标准--出库单--1", "单据打印增加--标准--出库单--2",
                                           "单据打印修改--标准--出库单--2"}));

        // The rows grid exports under the window's caption, with no log row.
        const QString file = world.t.folder() + "/template.xlsx";
        // The prompt hands back this file when the save dialog is asked for.
        prompt->fileChoices = {file};
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(prompt->fileRequests.back().presetName, QStringLiteral("打印设置"));
        QCOMPARE(prompt->lastText(), QStringLiteral("导出完成！"));
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(world.log().size(), 3);
    }

    void listShowsRowsAndDeleteRemovesThem()
    {
        PrintingWorld world;
        world.storeTemplate({PrintingWorld::text("出库单--单据号码", 0, 0), PrintingWorld::text("出库单--制单人", 0, 9)});
        TemplateRow longName = PrintingWorld::text("入库单--单据号码", 0, 0);
        longName.kind = "入库单";
        // A 60-character name checks that loading does not depend on how long the name is.
        longName.name = QString(60, QChar(u'长'));
        insertTemplateRow(*world.t.open(), longName);
        auto prompt = world.t.prompt();
        Shown s;
        Fbddy& w = s.w;
        QCOMPARE(w.List1->count(), 2);
        // Every name shows its rows, however long.
        for (int i = 0; i < 2; ++i) {
            QListWidgetItem* item = w.List1->item(i);
            const QPoint at(8, w.List1->visualItemRect(item).center().y());
            QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, at);
            // List entries read kind--name. Each kind here has three characters, so mid(5) drops
            // the kind and the two dashes and leaves the name shown in grid column 1.
            QCOMPARE(w.MSH1->TextMatrix(1, 1), item->text().mid(5));
        }
        // The entry 出库单--标准 was loaded last, and Rows 3 is the header plus its two rows.
        QCOMPARE(w.MSH1->Rows(), 3);

        // Grid row 2 is the 制单人 row, number 2, as the log checked below confirms.
        emit w.MSH1->gridDoubleClicked(2, 0);
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("出库单--制单人"));
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("删除成功！！"));
        QCOMPARE(w.MSH1->Rows(), 2);
        // A delete clears the number box and reloads the grid.
        QCOMPARE(w.Text1[10]->text(), QString());

        // A number that names no row: nothing deleted, no success, no log row.
        replaceText(w.Text1[10], "7");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(world.log(), QStringList({"单据打印删除--标准--出库单--2"}));

        replaceText(w.Text1[10], "1");
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        // Deleting row 1 empties 出库单--标准, so it leaves List1 and the grid keeps only its header.
        QCOMPARE(listEntries(w.List1).size(), 1);
        QCOMPARE(w.MSH1->Rows(), 1);

        // Closing keeps the grid's widths for the user, 1000 for a width never set.
        w.MSH1->setColWidth(1, 2400);
        w.close();
        // Closing writes the widths to bdxs under djmc 'fbddy'. xsN holds grid column N−1, so
        // column 1's 2400 lands in xs2, and unset columns store 1000.
        QCOMPARE(world.t.rows("SELECT xs1, xs2, xs20 FROM bdxs WHERE djmc = 'fbddy'"),
                 std::vector<TextRow>({{"1000", "2400", "1000"}}));
    }

    void enterRunsAlongTheShownBoxesToSave()
    {
        PrintingWorld world;
        auto prompt = world.t.prompt();
        Shown s;
        Fbddy& w = s.w;
        w.Combo1[0]->setFocus();
        type("出库单");
        // Enter moves focus along the shown boxes only: from the kind to the name, then to Combo2.
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Text1(0)"));
        type("标准");
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Combo2"));
        QTest::keyClick(focus(), Qt::Key_Down);
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("固定字符"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Text1(7)"));
        type("签收");
        // The rest of the chain runs through font, style, size, the two offsets, rows per page,
        // start x and y, and the number. The hidden line boxes 5, 6 and 8 are skipped.
        const QStringList after{"Combo1(1)", "Combo1(2)", "Combo1(3)", "Text1(1)", "Text1(2)", "Text1(9)",
                                "Text1(3)",  "Text1(4)",  "Text1(10)"};
        for (const QString& next : after) {
            QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(focusName(), next);
        }
        // Enter selects the box's text, as Tab does: typing replaces the preset "10".
        QCOMPARE(focusName(), QStringLiteral("Text1(10)"));
        // Three Backtabs from Text1(10) pass Text1(4) and Text1(3) to reach Text1(9).
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focusName(), QStringLiteral("Text1(9)"));
        // Enter from Text1(9) goes to Text1(3) with its 0 selected, so 6 replaces it. The 12
        // replaces the 0 of Text1(4) the same way.
        QTest::keyClick(focus(), Qt::Key_Return);
        type("6");
        QTest::keyClick(focus(), Qt::Key_Return);
        type("12");
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Text1(10)"));
        type("1");
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Command1"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("保存成功！！"));
        // The fixed text is stored in neirong, and start x and y in dyx1 and dyy1.
        QCOMPARE(world.t.rows("SELECT neirong, dyx1, dyy1 FROM bddy").at(0), QStringList({"签收", "6", "12"}));
    }

    // Tab follows the screen: after the last box, the ticks under the boxes, then the buttons beside them.
    void tabReachesTheTicksBeforeSave()
    {
        PrintingWorld world;
        Shown s;
        s.w.Text1[10]->setFocus();
        QStringList got;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            got << focusName();
        }
        QCOMPARE(got, QStringList({"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)", "Command1", "Command2"}));
    }

    void theMenuItemOpensTheDesigner()
    {
        PrintingWorld world;
        // sysdy is the menu key. The window it makes is an Fbddy that starts maximised.
        const auto make = windowFactory("sysdy");
        QVERIFY(make);
        std::unique_ptr<ChildWindow> window(make());
        QVERIFY(qobject_cast<Fbddy*>(window.get()));
        QVERIFY(window->startsMaximized());
    }
};

QTEST_MAIN(TemplateDesignerTest)
#include "test_template_designer.moc"
