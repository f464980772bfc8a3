// The warehouses window: the save's checks in order, add and modify through the window, the
// delete with its question and reference guards, a warehouse deleted elsewhere, the grid with
// its layout and tips, and the export's preset name.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "fixture.h"
#include "masterdata/warehouse_records.h"
#include "masterdata/windows/warehouse_window.h"
#include "seed.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Returns the first data row whose column 1 holds exactly this name, or -1 when none does. Callers
// use the -1 to check that a warehouse has left the grid.
int gridRowOf(const Fbdck& w, const QString& name)
{
    // Row 0 holds the headers, as gridLayoutAndTips reads them there. So the scan starts at 1, and
    // a grid with only the header gives -1.
    for (int r = 1; r < w.MSH1->Rows(); ++r)
        if (w.MSH1->TextMatrix(r, 1) == name)
            return r;
    return -1;
}

// Opens a warehouse the way a user double-clicking its name would, by emitting the grid's
// gridDoubleClicked on column 1. The window then shows that warehouse in modify mode.
void loadWarehouse(Fbdck& w, const QString& name)
{
    const int row = gridRowOf(w, name);
    // If the name is not in the grid, the test fails here before any signal is sent.
    QVERIFY(row > 0);
    emit w.MSH1->gridDoubleClicked(row, 1);
}

// Ordering by rowid returns the log texts in the order they were written. Each text is a mode
// prefix such as "仓库档案增加--" followed by the name.
QStringList logActions(const TestDb& t)
{
    QStringList out;
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}

// Gives ckmc, yesno, jsyesno and bz for the key. A deleted row gives an empty TextRow, so
// comparing with TextRow() checks for deletion. The flags come back as the texts "True" and
// "False".
TextRow warehouseRow(const TestDb& t, qint64 key)
{
    const auto rows = t.rows("SELECT ckmc, yesno, jsyesno, bz FROM bdck WHERE xulie = ?", {key});
    return rows.empty() ? TextRow() : rows.front();
}
} // namespace

class WarehousesWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row picks add or modify of 北库 and a name, and gives the expected refusal. The rows show
    // that blanks are kept and count as a name. The duplicate test ignores case: "main" clashes
    // with "Main", and "MAIN" clashes on modify. A modify may keep its own name.
    void saveChecks_data()
    {
        QTest::addColumn<bool>("modify"); // change "北库", else add a new warehouse
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // "" = written
        QTest::newRow("add: empty name") << false << "" << "仓库名称不能为空！";
        QTest::newRow("add: blanks are a name") << false << "   " << "";
        QTest::newRow("add: name of another warehouse") << false << "南库" << "仓库名称不能重复！";
        QTest::newRow("add: name differing in case only") << false << "main" << "仓库名称不能重复！";
        QTest::newRow("add: quote in the name") << false << "O'Neil库" << "";
        QTest::newRow("modify: own name kept") << true << "北库" << "";
        QTest::newRow("modify: new name") << true << "北库二" << "";
        QTest::newRow("modify: name of another warehouse") << true << "MAIN" << "仓库名称不能重复！";
        QTest::newRow("modify: empty name") << true << "" << "仓库名称不能为空！";
    }
    // Calls saveWarehouse directly, with no window, against three seeded warehouses.
    void saveChecks()
    {
        QFETCH(bool, modify);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestDb t;
        const qint64 north = seed::warehouse(t, "北库");
        seed::warehouse(t, "南库");
        seed::warehouse(t, "Main");
        // The full table is snapshotted so that a refusal can be shown to change no row at all.
        const auto before = t.rows("SELECT * FROM bdck ORDER BY xulie");

        // An empty key text means add, and north's key in decimal means modify. The first flag
        // lands in yesno ("True") and the second in jsyesno ("False"), as the expected row below
        // shows.
        const WarehouseEntry entry{modify ? QString::number(north) : QString(), name, true, false, "一楼"};
        const Outcome out = saveWarehouse(*t.open(), entry);
        if (!message.isEmpty()) {
            // A refusal carries the title "提示！！" and the focus name "Text1". It leaves bdck
            // identical and writes no log row.
            QCOMPARE(int(out.kind), int(Outcome::Kind::Refused));
            QCOMPARE(out.text, message);
            QCOMPARE(out.title, QStringLiteral("提示！！"));
            QCOMPARE(out.focus, QStringLiteral("Text1"));
            QCOMPARE(t.rows("SELECT * FROM bdck ORDER BY xulie"), before);
            QCOMPARE(t.count("bdusjl"), 0);
            return;
        }
        QCOMPARE(int(out.kind), int(Outcome::Kind::Done));
        // For an add, the new row is found as the highest xulie.
        const qint64 key = modify ? north : t.scalar("SELECT max(xulie) FROM bdck").toLongLong();
        QCOMPARE(warehouseRow(t, key), TextRow({name, "True", "False", "一楼"}));
        // The seed gave three rows: an add makes 4, a modify keeps 3.
        QCOMPARE(t.count("bdck"), modify ? 3 : 4);
        // Exactly one log row per save, with the name as saved. The blanks row, for example, logs
        // "仓库档案增加--   ".
        QCOMPARE(logActions(t), QStringList({(modify ? "仓库档案修改--" : "仓库档案增加--") + name}));
    }

    // Add and modify through the window: messages, rows, log, grid, and what the boxes keep.
    void addAndModifyThroughWindow()
    {
        TestDb t;
        // The prompt records the messages the window shows, so the texts and titles can be
        // compared.
        auto prompt = t.prompt();
        Fbdck w;
        // A new window opens in adding mode, with both checks off and no key shown.
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---增加"));
        QVERIFY(!w.Check1->isChecked() && !w.Check2->isChecked());
        w.Text1->setText("寄存库");
        w.Check1->setChecked(true);
        w.Check2->setChecked(true);
        w.Text2->setPlainText("借入\n借出");
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"保存成功！！"}));
        // A success uses the title "提示！" with one mark. Refusals use "提示！！".
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        const qint64 key = t.scalar("SELECT xulie FROM bdck WHERE ckmc = '寄存库'").toLongLong();
        QCOMPARE(warehouseRow(t, key), TextRow({"寄存库", "True", "True", "借入\n借出"}));
        QCOMPARE(logActions(t), QStringList({"仓库档案增加--寄存库"}));
        // The log row also stores machineText() in ipus.
        QCOMPARE(t.scalar("SELECT ipus FROM bdusjl"), machineText());
        // Key and name emptied; the flags and the remark stay for the next warehouse.
        QCOMPARE(w.Text1->text(), QString());
        // Label2[1] shows the key of the loaded warehouse. Empty means adding.
        QCOMPARE(w.Label2[1]->text(), QString());
        QVERIFY(w.Check1->isChecked() && w.Check2->isChecked());
        QCOMPARE(w.Text2->toPlainText(), QStringLiteral("借入\n借出"));
        const int row = gridRowOf(w, "寄存库");
        QVERIFY(row > 0);
        // Grid column 0 holds the key, and columns 2 and 3 show the flags as 是 or 否.
        QCOMPARE(w.MSH1->TextMatrix(row, 0), QString::number(key));
        QCOMPARE(w.MSH1->TextMatrix(row, 2), QStringLiteral("是"));
        QCOMPARE(w.MSH1->TextMatrix(row, 3), QStringLiteral("是"));

        // A disabled warehouse loads and can be enabled again under a new name.
        prompt->clear();
        // The boxes are changed first, so the later checks prove that loading refills them from
        // the stored row.
        w.Check2->setChecked(false);
        w.Text2->clear();
        // Row 0 is the header, so this leaves the key empty.
        emit w.MSH1->gridDoubleClicked(0, 1); // the header row loads nothing
        QCOMPARE(w.Label2[1]->text(), QString());
        loadWarehouse(w, "寄存库");
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---修改"));
        QCOMPARE(w.Label2[1]->text(), QString::number(key));
        QCOMPARE(w.Text1->text(), QStringLiteral("寄存库"));
        QVERIFY(w.Check1->isChecked() && w.Check2->isChecked());
        QCOMPARE(w.Text2->toPlainText(), QStringLiteral("借入\n借出"));
        w.Text1->setText("借出库");
        w.Check1->setChecked(false);
        w.Command1->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！"));
        // Unchecking Check1 turns yesno to "False". jsyesno stays "True" and the remark is kept.
        QCOMPARE(warehouseRow(t, key), TextRow({"借出库", "False", "True", "借入\n借出"}));
        QCOMPARE(t.count("bdck"), 1);
        QCOMPARE(logActions(t).last(), QStringLiteral("仓库档案修改--借出库"));
        QCOMPARE(w.MSH1->TextMatrix(gridRowOf(w, "借出库"), 2), QStringLiteral("否"));
        // After a modify is saved, the window drops back to adding mode.
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---增加"));

        // 新增 leaves the adding mode with empty key and name and keeps the flags.
        loadWarehouse(w, "借出库");
        // Command5 is the 新增 button.
        w.Command5->click();
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---增加"));
        QCOMPARE(w.Label2[1]->text(), QString());
        QCOMPARE(w.Text1->text(), QString());
        QVERIFY(w.Check2->isChecked());

        // A refusal puts the focus on the name box and writes nothing.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const struct {
            QString name;
            QString message;
        } refusals[] = {{"", "仓库名称不能为空！"}, {"借出库", "仓库名称不能重复！"}};
        for (const auto& r : refusals) {
            prompt->clear();
            w.Text1->setText(r.name);
            // Focus is moved away first, so the check below proves that the refusal moved it back
            // to Text1.
            w.Text2->setFocus();
            w.Command1->click();
            QCOMPARE(prompt->texts(), QStringList({r.message}));
            QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
            QCOMPARE(QApplication::focusWidget(), w.Text1);
        }
        // Only the add and the modify from above are logged. Neither refusal adds a row.
        QCOMPARE(t.count("bdck"), 1);
        QCOMPARE(t.count("bdusjl"), 2);
    }

    // The guards run after the Yes, in their order, whatever the voucher's status.
    void deleteGuards_data()
    {
        // Each code is a two-letter voucher kind. A " void" suffix seeds status 作废. "db from" and
        // "db to" choose which side of the transfer is 北库.
        QTest::addColumn<QStringList>("uses"); // how vouchers name the warehouse, in seeding order
        QTest::addColumn<QString>("refusal");  // "" = deleted
        QTest::newRow("unused") << QStringList() << "";
        QTest::newRow("receipt") << QStringList({"rk"}) << "不能删除！已经有入库单！！";
        QTest::newRow("void receipt") << QStringList({"rk void"}) << "不能删除！已经有入库单！！";
        QTest::newRow("issue") << QStringList({"ck"}) << "不能删除！已经有出库单！！";
        QTest::newRow("transfer sender") << QStringList({"db from"}) << "不能删除！已经有调拨单！！";
        QTest::newRow("transfer receiver only") << QStringList({"db to"}) << "不能删除！已经有调拨单！！";
        // Receipt is tested before issue, and issue before transfer, whatever the seeding order.
        // So "ck","rk" reports the receipt and "db to","ck" reports the issue.
        QTest::newRow("issue and receipt: receipt first") << QStringList({"ck", "rk"}) << "不能删除！已经有入库单！！";
        QTest::newRow("transfer and issue: issue first") << QStringList({"db to", "ck"}) << "不能删除！已经有出库单！！";
    }
    void deleteGuards()
    {
        QFETCH(QStringList, uses);
        QFETCH(QString, refusal);
        TestDb t;
        auto prompt = t.prompt();
        const qint64 north = seed::warehouse(t, "北库");
        const qint64 other = seed::warehouse(t, "南库");
        const qint64 customer = seed::customer(t, "甲公司");
        const qint64 goods = seed::goods(t, "001", "螺丝");
        for (const QString& use : uses) {
            // The kind is rk, ck or db.
            const QString kind = use.left(2);
            const QString status = use.endsWith("void") ? "作废" : "正常";
            // By default, the voucher names the customer and sends from 北库. "db from" sends from
            // 北库 to 南库. "db to" sends from 南库 with 北库 as the counterpart.
            qint64 counterpart = customer, from = north;
            if (use == "db from")
                counterpart = other;
            else if (use == "db to")
                counterpart = north, from = other;
            // Each voucher carries a single line of one unit of the seeded goods.
            seed::voucher(t, kind, "D1", "2024-03-01", counterpart, 0, from, {{goods, 1}}, status);
        }
        Fbdck w;
        loadWarehouse(w, "北库");
        // Command2 deletes. With no answers set, the question counts as Yes, as the unused row's
        // deletion shows.
        w.Command2->click();
        if (!refusal.isEmpty()) {
            // The question comes first and the refusal second, so the reference guards run only
            // after the Yes.
            QCOMPARE(prompt->texts(), QStringList({"是否真的删除：北库  ？？", refusal}));
            QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
            QCOMPARE(t.count("bdck"), 2);
            QCOMPARE(t.count("bdusjl"), 0);
            // A refused delete leaves the warehouse loaded in the window.
            QCOMPARE(w.Label2[1]->text(), QString::number(north));
            return;
        }
        QCOMPARE(prompt->texts(), QStringList({"是否真的删除：北库  ？？", "删除成功！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // A successful delete removes the row and logs it. It also drops the grid row, clears the
        // boxes and returns the window to adding mode.
        QCOMPARE(warehouseRow(t, north), TextRow());
        QCOMPARE(logActions(t), QStringList({"仓库档案删除--北库"}));
        QCOMPARE(gridRowOf(w, "北库"), -1);
        QCOMPARE(w.Label2[1]->text(), QString());
        QCOMPARE(w.Text1->text(), QString());
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---增加"));
    }

    void deleteNeedsKeyAndYes()
    {
        // Typing a name alone sets no key, so the delete asks for a selection first.
        TestDb t;
        auto prompt = t.prompt();
        const qint64 north = seed::warehouse(t, "北库");
        // A receipt references 北库, so a Yes here would be refused. The single message below shows
        // that the No stops before that guard.
        seed::voucher(t, "rk", "R1", "2024-03-01", seed::customer(t, "甲"), 0, north, {});
        Fbdck w;
        w.Text1->setText("北库");
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"请选择需要删除的仓库名称！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));

        // The question names the name box's text, has no title of its own, and a No runs no
        // reference test.
        prompt->clear();
        loadWarehouse(w, "北库");
        w.Text1->setText("北库x");
        // The queued answer makes the question return No.
        prompt->answers = {false};
        w.Command2->click();
        QCOMPARE(prompt->messages.size(), size_t(1));
        QVERIFY(prompt->messages[0].question);
        QCOMPARE(prompt->messages[0].text, QStringLiteral("是否真的删除：北库x  ？？"));
        // The question's title differs from the "提示！！" used by the other delete messages.
        QCOMPARE(prompt->messages[0].title, QStringLiteral("青禾仓库管理"));
        QCOMPARE(t.count("bdck"), 1);
        // After the No, the window stays in modify mode on the same warehouse.
        QCOMPARE(w.Label1->text(), QStringLiteral("仓库档案---修改"));
    }

    // A warehouse deleted on another machine while shown here: no success, no log, nothing written.
    void actionOnWarehouseDeletedElsewhere_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("modify") << false;
        QTest::newRow("delete") << true;
    }
    void actionOnWarehouseDeletedElsewhere()
    {
        QFETCH(bool, remove);
        TestDb t;
        auto prompt = t.prompt();
        const qint64 north = seed::warehouse(t, "北库");
        seed::warehouse(t, "南库");
        Fbdck w;
        loadWarehouse(w, "北库");
        // The row is deleted through a separate connection after the window has loaded it, so the
        // window still holds the stale key.
        t.open()->exec("DELETE FROM bdck WHERE xulie = ?", {north});
        w.Text1->setText("北库二");
        (remove ? w.Command2 : w.Command1)->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(prompt->texts().filter("成功").size(), 0);
        // The modify does not re-insert the row under the new name, and the delete touches nothing
        // else.
        QCOMPARE(t.rows("SELECT ckmc FROM bdck"), std::vector<TextRow>({{"南库"}}));
        QCOMPARE(t.count("bdusjl"), 0);
    }

    void gridLayoutAndTips()
    {
        TestDb t;
        // The two flags fill grid columns 2 and 3. 北库 shows 是否 and 南库 shows 否是.
        seed::warehouse(t, "北库", true, false);
        seed::warehouse(t, "南库", false, true);
        // ShowTips "1" makes Frame1 visible.
        loginState().ShowTips = "1";
        {
            Fbdck w;
            QVERIFY(w.Frame1->isVisibleTo(&w));
            QStringList headers;
            for (int c = 0; c < w.MSH1->Cols(); ++c)
                headers << w.MSH1->TextMatrix(0, c);
            QCOMPARE(headers, QStringList({"序号", "仓库名称", "停用", "无效库存", "备注"}));
            // One header row plus the two warehouses.
            QCOMPARE(w.MSH1->Rows(), 3);
            QCOMPARE(w.MSH1->TextMatrix(1, 2) + w.MSH1->TextMatrix(1, 3), QStringLiteral("是否"));
            QCOMPARE(w.MSH1->TextMatrix(2, 2) + w.MSH1->TextMatrix(2, 3), QStringLiteral("否是"));
            w.MSH1->setColWidth(4, 0);
            w.MSH1->setColWidth(1, 2400);
            // Command4 stores the current column widths. They are read back after the window is
            // destroyed.
            w.Command4->click();
        }
        // One bdxs row per window name and user, with xs1 to xs6 in column order.
        const auto saved = t.rows("SELECT xs1, xs2, xs3, xs4, xs5, xs6 FROM bdxs WHERE djmc = 'fbdck' AND usbm = ?",
                                  {loginState().CurrentUserKey});
        QCOMPARE(saved.size(), size_t(1));
        // Columns 0 to 4 give 1500, 2400 (set), 1500, 1500 and 0 (set). With only five columns,
        // xs6 stays empty.
        QCOMPARE(saved.front(), TextRow({"1500", "2400", "1500", "1500", "0", ""}));

        // With ShowTips "0", the new window hides Frame1 and opens with the stored widths.
        loginState().ShowTips = "0";
        Fbdck again;
        QVERIFY(!again.Frame1->isVisibleTo(&again));
        QCOMPARE(again.MSH1->ColWidth(4), 0);
        QCOMPARE(again.MSH1->ColWidth(1), 2400);
        // 新增 refills and applies the saved widths again.
        again.MSH1->setColWidth(4, 900);
        again.Command5->click();
        QCOMPARE(again.MSH1->ColWidth(4), 0);
    }

    void exportPresetName()
    {
        TestDb t;
        auto prompt = t.prompt();
        seed::warehouse(t, "北库");
        Fbdck w;
        const QString file = t.folder() + "/warehouses.xlsx";
        // The queued path answers the export's file request.
        prompt->fileChoices = {file};
        w.Command3->click();
        QCOMPARE(prompt->fileRequests.size(), size_t(1));
        QCOMPARE(prompt->fileRequests[0].presetName, QStringLiteral("仓库档案"));
        QCOMPARE(prompt->texts(), QStringList({"导出完成！"}));
        // The export writes a non-empty file and no log row.
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(t.count("bdusjl"), 0);
    }
};

QTEST_MAIN(WarehousesWindowTest)
#include "test_warehouses_window.moc"
