// The type-list window: the save's checks in order, add and rename in place through the window
// (a renamed unit leaves goods rows with the old text), the reference test before the delete
// question for each kind, a kind change emptying the boxes, an entry deleted elsewhere, and the
// export's preset name.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "fixture.h"
#include "masterdata/type_list_records.h"
#include "masterdata/windows/type_list_window.h"
#include "seed.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Returns the first data row whose column 0 holds exactly this name, so with duplicate names the
// upper row wins.
int gridRowOf(const Fbdlx& w, const QString& name)
{
    // Row 0 is skipped because it is the header, whose column 0 holds the kind's caption (for
    // example "商品类型").
    for (int r = 1; r < w.MSH1->Rows(); ++r)
        if (w.MSH1->TextMatrix(r, 0) == name)
            return r;
    // No data row matched; loadEntry then fails its QVERIFY.
    return -1;
}

// Loads an entry into the edit boxes the way a user does, by double-clicking its row. Afterwards
// Text2 holds the key and Label1 reads "---修改---".
void loadEntry(Fbdlx& w, const QString& name)
{
    const int row = gridRowOf(w, name);
    // QVERIFY returns only from this helper. The failure is recorded, but the calling test keeps
    // running.
    QVERIFY(row > 0);
    // The grid's signal is emitted directly with the found row and column 0, so no real mouse
    // event is needed.
    emit w.MSH1->gridDoubleClicked(row, 0);
}

// Picks a kind from the kind box's list, as the user does.
void pickKind(Fbdlx& w, const QString& caption)
{
    // findText's default flags match the whole caption, case-sensitively, so a partial caption
    // gives -1.
    const int i = w.Combo1->findText(caption);
    QVERIFY(i >= 0);
    // The index is set before activated is emitted, so a handler that reads currentText sees the
    // new kind. setCurrentIndex alone does not emit activated, because that signal is reserved for
    // user choices.
    w.Combo1->setCurrentIndex(i);
    emit w.Combo1->activated(i);
}

// Includes row 0, so the first element is the header caption and the rest are the entry names in
// grid order.
QStringList gridColumn(const Fbdlx& w, int col)
{
    QStringList out;
    for (int r = 0; r < w.MSH1->Rows(); ++r)
        out << w.MSH1->TextMatrix(r, col);
    return out;
}

// Reads every action text from the log table bdusjl in rowid (insertion) order, so tests can
// compare the exact sequence.
QStringList logActions(const TestDb& t)
{
    QStringList out;
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}
} // namespace

class TypeListsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // These rows call saveTypeEntry directly, without the window. An empty message means the row
    // must be written, and focus names the box the refusal points at.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modify"); // rename the goods type "五金", else add
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // "" = written
        QTest::addColumn<QString>("focus");
        // "商品类别" is not one of the six captions, so the kind check refuses even though a name is
        // given.
        QTest::newRow("kind not a caption") << "商品类别" << false << "x" << "请选择正确的类型！" << "Combo1";
        // Kind and name are both empty, yet the kind's message wins, which shows the kind is
        // checked first.
        QTest::newRow("kind checked before the name") << "" << false << "" << "请选择正确的类型！" << "Combo1";
        // The empty-name message is built from the caption, e.g. "计量单位" + "内容不能为空！".
        QTest::newRow("empty name") << "计量单位" << false << "" << "计量单位内容不能为空！" << "Text1";
        // Two blanks are not treated as empty, so the row is written as given.
        QTest::newRow("blanks are a name") << "商品类型" << false << "  " << "" << "";
        QTest::newRow("name taken in the kind") << "商品类型" << false << "五金" << "商品类型名称不能重复！" << "Text1";
        // "abc" clashes with the seeded "ABC", so the duplicate test ignores case.
        QTest::newRow("name taken ignoring case") << "商品类型" << false << "abc" << "商品类型名称不能重复！" << "Text1";
        QTest::newRow("same name in another kind") << "客商类型" << false << "五金" << "" << "";
        // "进口" is stored under kind code splx1, not splx, so it does not count as a taken 商品类型
        // name.
        QTest::newRow("remembered free text is no entry") << "商品类型" << false << "进口" << "" << "";
        // Keeping its own name on rename is not a duplicate, because the entry's own key is left
        // out of the name test.
        QTest::newRow("rename: own name kept") << "商品类型" << true << "五金" << "" << "";
        QTest::newRow("rename: new name") << "商品类型" << true << "五金件" << "" << "";
        QTest::newRow("rename: name of another entry") << "商品类型" << true << "ABC" << "商品类型名称不能重复！" << "Text1";
        QTest::newRow("rename: empty name") << "商品类型" << true << "" << "商品类型内容不能为空！" << "Text1";
    }
    void saveChecks()
    {
        QFETCH(QString, caption);
        QFETCH(bool, modify);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        const qint64 hardware = seed::lookup(t, "splx", "五金");
        seed::lookup(t, "splx", "ABC");
        seed::lookup(t, "splx1", "进口");
        // Snapshot of the whole table, used to prove that a refusal writes nothing at all.
        const auto before = t.rows("SELECT * FROM bdcombo ORDER BY xulie");

        // The key is passed as decimal text: the 五金 key when renaming, and an empty string to mean
        // add.
        const TypeEntry entry{caption, modify ? QString::number(hardware) : QString(), name};
        const Outcome out = saveTypeEntry(*t.open(), entry);
        if (!message.isEmpty()) {
            QCOMPARE(int(out.kind), int(Outcome::Kind::Refused));
            QCOMPARE(out.text, message);
            QCOMPARE(out.title, QStringLiteral("提示！！"));
            QCOMPARE(out.focus, focus);
            // A refusal must leave bdcombo unchanged and add no log row.
            QCOMPARE(t.rows("SELECT * FROM bdcombo ORDER BY xulie"), before);
            QCOMPARE(t.count("bdusjl"), 0);
            return;
        }
        QCOMPARE(int(out.kind), int(Outcome::Kind::Done));
        // bsbm stores the kind code, not the caption, e.g. "商品类型" maps to "splx".
        const QString kind = typeKindOfCaption(caption);
        // For an add, the new row is expected to carry the highest xulie among the three seeded
        // rows and itself.
        const qint64 key = modify ? hardware : t.scalar("SELECT max(xulie) FROM bdcombo").toLongLong();
        QCOMPARE(t.rows("SELECT bsbm, bsmc FROM bdcombo WHERE xulie = ?", {key}), std::vector<TextRow>({{kind, name}}));
        QCOMPARE(t.count("bdcombo"), int(before.size()) + (modify ? 0 : 1));
        // Log text layout: action, caption, name joined by "--", e.g. "类型管理增加--客商类型--五金".
        QCOMPARE(logActions(t), QStringList({(modify ? "类型管理修改--" : "类型管理增加--") + caption + "--" + name}));
    }

    // Add and rename a unit through the window; goods keep the unit text they were saved with.
    void addAndRenameUnit()
    {
        TestDb t;
        auto prompt = t.prompt();
        seed::lookup(t, "splx", "五金");
        seed::lookup(t, "splx1", "进口"); // a remembered free text: never listed here
        seed::lookup(t, "jldw", "个");
        Fbdlx w;
        // The window opens on the first caption, and the grid shows only that kind, so the splx1
        // text 进口 is absent at 222.
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("商品类型"));
        QStringList captions;
        for (int i = 0; i < w.Combo1->count(); ++i)
            captions << w.Combo1->itemText(i);
        QCOMPARE(captions, QStringList({"商品类型", "客商类型", "入库类型", "出库类型", "调拨类型", "计量单位"}));
        QCOMPARE(gridColumn(w, 0), QStringList({"商品类型", "五金"}));
        QCOMPARE(w.MSH1->TextMatrix(0, 1), QStringLiteral("序号"));
        // The name column's stored width is 2500, and the 序号 header sits in column 1.
        QCOMPARE(w.MSH1->ColWidth(0), 2500);
        QCOMPARE(w.Label1->text(), QStringLiteral("---增加---"));

        pickKind(w, "计量单位");
        QCOMPARE(gridColumn(w, 0), QStringList({"计量单位", "个"}));
        w.Text1->setText("箱");
        // Command1 saves. With no key in Text2 it adds, then empties the name box (checked at
        // 237).
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        const QString key = t.scalar("SELECT xulie FROM bdcombo WHERE bsbm = 'jldw' AND bsmc = '箱'");
        QVERIFY(!key.isEmpty());
        QCOMPARE(logActions(t), QStringList({"类型管理增加--计量单位--箱"}));
        QCOMPARE(gridColumn(w, 0), QStringList({"计量单位", "个", "箱"}));
        QCOMPARE(w.Text1->text(), QString());

        // The goods row stores the unit as the text "箱", not as a key, which is why the rename
        // below leaves it unchanged.
        const qint64 goods = seed::goods(t, "001", "纸箱", "箱");
        prompt->clear();
        loadEntry(w, "箱");
        // The loaded key appears as text in Text2, matching the xulie read from the table.
        QCOMPARE(w.Text2->text(), key);
        QCOMPARE(w.Label1->text(), QStringLiteral("---修改---"));
        w.Text1->setText("盒");
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        QCOMPARE(t.scalar("SELECT bsmc FROM bdcombo WHERE xulie = ?", {key}), QStringLiteral("盒"));
        QCOMPARE(logActions(t).last(), QStringLiteral("类型管理修改--计量单位--盒"));
        QCOMPARE(t.scalar("SELECT jldw FROM bdfoods WHERE xulie = ?", {goods}), QStringLiteral("箱"));
        // After a successful rename the window goes back to add mode and clears the key.
        QCOMPARE(w.Label1->text(), QStringLiteral("---增加---"));
        QCOMPARE(w.Text2->text(), QString());

        // The renamed unit is no longer the name the goods row holds, so it can be deleted.
        prompt->clear();
        loadEntry(w, "盒");
        w.Command2->click();
        // The question comes first and the success message follows; the success carries the
        // double-exclamation title.
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：计量单位--盒  ？？", "删除成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE xulie = ?", {key}), QStringLiteral("0"));
        QCOMPARE(logActions(t).last(), QStringLiteral("类型管理删除--计量单位--盒"));
        QCOMPARE(gridColumn(w, 0), QStringList({"计量单位", "个"}));
        QCOMPARE(w.Label1->text(), QStringLiteral("---增加---"));
        // Deleting the unit does not touch the goods row that still holds the old text "箱".
        QCOMPARE(t.count("bdfoods"), 1);
    }

    // The reference test of the current kind runs before the question, whatever the voucher's status.
    void deleteGuards_data()
    {
        // user codes: "goods" and "customer" are master rows, "lines" is a voucher line only, two
        // letters plus an optional " void" are a voucher kind and its status, and "" means unused.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("user"); // what refers to the entry
        QTest::addColumn<bool>("refused");
        QTest::newRow("goods type used by goods") << "splx" << "goods" << true;
        QTest::newRow("customer type used by a customer") << "kslx" << "customer" << true;
        QTest::newRow("receipt type used by a void receipt") << "rklx" << "rk void" << true;
        QTest::newRow("issue type used by an issue") << "cklx" << "ck" << true;
        QTest::newRow("transfer type used by a transfer") << "dblx" << "db" << true;
        QTest::newRow("unit named by goods") << "jldw" << "goods" << true;
        // A voucher line's unit text "甲类" does not block deleting the unit, unlike a goods row.
        QTest::newRow("unit carried only by voucher lines") << "jldw" << "lines" << false;
        QTest::newRow("issue type unused") << "cklx" << "" << false;
    }
    void deleteGuards()
    {
        QFETCH(QString, kind);
        QFETCH(QString, user);
        QFETCH(bool, refused);
        TestDb t;
        auto prompt = t.prompt();
        // Every row works on an entry named 甲类 in the kind under test.
        const qint64 entry = seed::lookup(t, kind, "甲类");
        const qint64 warehouse = seed::warehouse(t, "北库");
        const qint64 other = seed::warehouse(t, "南库");
        // This goods row's unit is "个", so it never refers to the entry; it only feeds voucher
        // lines.
        const qint64 plainGoods = seed::goods(t, "900", "螺丝", "个");
        if (user == "goods") {
            // For jldw the goods row refers to the unit by name. For splx the goods type column is
            // then set to the entry's key.
            const qint64 g = seed::goods(t, "001", "钉子", kind == "jldw" ? "甲类" : "个");
            if (kind == "splx")
                t.open()->exec("UPDATE bdfoods SET splx = ? WHERE xulie = ?", {entry, g});
        } else if (user == "customer") {
            seed::customer(t, "甲公司", "C1", entry);
        } else if (user == "lines") {
            // This voucher's own type is 0; only its line carries the unit text "甲类".
            seed::voucher(t, "rk", "R1", "2024-03-01", seed::customer(t, "乙"), 0, warehouse,
                          {{plainGoods, 2, 0, "甲类"}});
        } else if (!user.isEmpty()) {
            // The first two letters pick the voucher kind (rk, ck, db). A transfer's counterpart
            // is the second warehouse; the others use a customer.
            const QString vkind = user.left(2);
            const qint64 counterpart = vkind == "db" ? other : seed::customer(t, "乙");
            seed::voucher(t, vkind, "V1", "2024-03-01", counterpart, entry, warehouse, {{plainGoods, 1}},
                          user.endsWith("void") ? "作废" : "正常");
        }
        Fbdlx w;
        // The caption is found by position, which relies on typeListKinds() listing kind codes in
        // the same order as the kind box.
        const QString caption = w.Combo1->itemText(typeListKinds().indexOf(kind));
        pickKind(w, caption);
        loadEntry(w, "甲类");
        w.Command2->click();
        if (refused) {
            // The refusal message joins the caption and the name without a separator, e.g.
            // "出库类型甲类--已经引用！！不能删除！！", and no question is asked.
            QCOMPARE(prompt->texts(), QStringList({caption + "甲类--已经引用！！不能删除！！"}));
            QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
            QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE xulie = ?", {entry}), QStringLiteral("1"));
            QCOMPARE(t.count("bdusjl"), 0);
            // After a refusal the entry stays loaded.
            QCOMPARE(w.Text2->text(), QString::number(entry));
            return;
        }
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：" + caption + "--甲类  ？？", "删除成功！！"}));
        QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE xulie = ?", {entry}), QStringLiteral("0"));
        QCOMPARE(logActions(t), QStringList({"类型管理删除--" + caption + "--甲类"}));
    }

    void deleteNeedsEntryAndYes()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 unit = seed::lookup(t, "jldw", "个");
        seed::goods(t, "001", "螺丝", "个");
        Fbdlx w;
        pickKind(w, "计量单位");
        // A typed name without a loaded key (Text2 empty) is refused with a request to pick an
        // entry.
        w.Text1->setText("个");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的计量单位！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));

        // The unit's test uses the name its row holds; the message names the name box's text.
        prompt->clear();
        loadEntry(w, "个");
        // The box now says 只, but the stored name 个 is still used by the goods row, so the delete
        // is refused under the typed name.
        w.Text1->setText("只");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"计量单位只--已经引用！！不能删除！！"}));

        // No: nothing deleted; the question has no title of its own.
        t.open()->exec("DELETE FROM bdfoods");
        prompt->clear();
        // Queues a No answer for the next question.
        prompt->answers = {false};
        w.Command2->click();
        QCOMPARE(prompt->messages.size(), size_t(1));
        QVERIFY(prompt->messages[0].question);
        QCOMPARE(prompt->messages[0].text, QStringLiteral("是否真的删除：计量单位--只  ？？"));
        // The question carries the application's title, not "提示！！".
        QCOMPARE(prompt->messages[0].title, QStringLiteral("青禾仓库管理"));
        QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE xulie = ?", {unit}), QStringLiteral("1"));
        // Answering No leaves the entry loaded, in modify mode.
        QCOMPARE(w.Label1->text(), QStringLiteral("---修改---"));

        // A kind text that is no caption refuses the delete of a loaded key.
        const TypeEntry typed{"计量", QString::number(unit), "个"};
        const auto refusal = typeDeleteInputRefusal(typed);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, QStringLiteral("请选择正确的类型！"));
        QCOMPARE(refusal->focus, QStringLiteral("Combo1"));
    }

    // A loaded key stays within its kind: any change of the kind box's text empties the boxes,
    // and the writers never touch a key of another kind.
    void kindChangeEmptiesTheBoxes()
    {
        TestDb t;
        auto prompt = t.prompt();
        const qint64 hardware = seed::lookup(t, "splx", "五金");
        Fbdlx w;
        loadEntry(w, "五金");
        // Picking another kind empties both boxes and reloads the grid, so the loaded splx key
        // cannot be saved under kslx.
        pickKind(w, "客商类型");
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(w.Text2->text(), QString());
        QCOMPARE(w.MSH1->TextMatrix(0, 0), QStringLiteral("客商类型"));
        w.Text1->setText("五金");
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        // The save adds a new kslx row next to the splx row with the same name.
        QCOMPARE(t.rows("SELECT bsbm FROM bdcombo WHERE bsmc = '五金' ORDER BY xulie"),
                 std::vector<TextRow>({{"splx"}, {"kslx"}}));

        pickKind(w, "商品类型");
        loadEntry(w, "五金");
        // setEditText changes the text without any activation, and still empties the boxes.
        w.Combo1->setEditText("计量单位");
        QCOMPARE(w.Text2->text(), QString());
        QCOMPARE(w.Text1->text(), QString());

        // Passing the splx key with the 计量单位 caption: the writers look the key up within the given
        // kind, find nothing, report Vanished, and leave the row unchanged.
        const TypeEntry moved{"计量单位", QString::number(hardware), "五金二"};
        QCOMPARE(int(saveTypeEntry(*t.open(), moved).kind), int(Outcome::Kind::Vanished));
        QCOMPARE(int(deleteTypeEntry(*t.open(), moved).kind), int(Outcome::Kind::Vanished));
        QCOMPARE(t.rows("SELECT bsbm, bsmc FROM bdcombo WHERE xulie = ?", {hardware}),
                 std::vector<TextRow>({{"splx", "五金"}}));
    }

    // An entry deleted on another machine while shown here: no success, no log, nothing written.
    void actionOnEntryDeletedElsewhere_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("rename") << false;
        QTest::newRow("delete") << true;
    }
    void actionOnEntryDeletedElsewhere()
    {
        QFETCH(bool, remove);
        TestDb t;
        auto prompt = t.prompt();
        const qint64 key = seed::lookup(t, "rklx", "采购");
        seed::lookup(t, "rklx", "退货");
        Fbdlx w;
        pickKind(w, "入库类型");
        loadEntry(w, "采购");
        // The row is removed behind the window's back after it has been loaded.
        t.open()->exec("DELETE FROM bdcombo WHERE xulie = ?", {key});
        w.Text1->setText("采购入库");
        (remove ? w.Command2 : w.Command1)->click();
        QCOMPARE(prompt->texts(), QStringList({"该记录已经被删除！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // Only the untouched 退货 row remains: the rename neither rewrote nor re-added 采购.
        QCOMPARE(t.rows("SELECT bsmc FROM bdcombo"), std::vector<TextRow>({{"退货"}}));
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void exportPresetAndTips()
    {
        TestDb t;
        auto prompt = t.prompt();
        seed::lookup(t, "cklx", "销售");
        // ShowTips is global login state. It is set back to "0" at 441, and that value stays for
        // later tests.
        loginState().ShowTips = "1";
        Fbdlx w;
        // isVisibleTo is used because the window is never shown.
        QVERIFY(w.Frame1->isVisibleTo(&w));
        pickKind(w, "出库类型");
        const QString file = t.folder() + "/types.xlsx";
        // The queued path is returned as the user's choice in the save-file request.
        prompt->fileChoices = {file};
        w.Command3->click();
        QCOMPARE(prompt->fileRequests.size(), size_t(1));
        // The file dialog's preset name is the current kind's caption.
        QCOMPARE(prompt->fileRequests[0].presetName, QStringLiteral("出库类型"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        QVERIFY(QFileInfo(file).size() > 0);
        // Exporting writes no log row.
        QCOMPARE(t.count("bdusjl"), 0);
        loginState().ShowTips = "0";
        Fbdlx plain;
        QVERIFY(!plain.Frame1->isVisibleTo(&plain));
    }
};

QTEST_MAIN(TypeListsWindowTest)
#include "test_type_lists_window.moc"
