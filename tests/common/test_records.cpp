// The shared records: operation log rows, saved grid layouts, parameters and rights rows.
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/parameters.h"
#include "common/rights_tree.h"
#include "common/windows/layouts.h"
#include "common/windows/window_helpers.h"
#include "fixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

// Covers the shared records: operation log rows, per-user grid layouts in bdxs, parameters in
// bdcombo and rights rows in bdpw. Each test uses a TestDb fixture, with rows read back as text.
class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    void logRowFormatAndLocalStamp()
    {
        TestDb t;
        // The ±2 s window allows for the whole-second stamp. Parsing it with no time zone checks
        // that it is written in local time.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        QVERIFY(WriteOperationLog("修改密码----", machineText()));
        const QDateTime after = QDateTime::currentDateTime().addSecs(2);
        const auto rows = t.rows("SELECT dddate, bsus, dowhy, ipus FROM bdusjl");
        QCOMPARE(rows.size(), size_t(1));
        const auto stamp = QDateTime::fromString(rows[0][0], "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(stamp.isValid() && stamp >= before && stamp <= after, qPrintable(rows[0][0]));
        QCOMPARE(rows[0][1], QStringLiteral("admin 管理员"));
        QCOMPARE(rows[0][2], QStringLiteral("修改密码----"));
        // ipus must be a dotted address, two spaces, then "name: " and the machine name.
        QVERIFY(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+  name: .+$)").match(rows[0][3]).hasMatch());
    }

    void logFailureIsReported()
    {
        TestDb t;
        // With the log table gone, the write fails, returns false and sends exactly one message to
        // the fixture's prompt.
        t.open()->exec("DROP TABLE bdusjl");
        QVERIFY(!WriteOperationLog("x--", "ip"));
        QCOMPARE(t.prompt()->messages.size(), size_t(1));
    }

    void layoutSaveAndLoad()
    {
        TestDb t;
        GridWidget grid;
        grid.setHeaders({"a", "b", "c"});
        grid.setColWidth(0, 900);
        grid.setColWidth(1, 0);
        SaveGridLayout(grid, "fbdus", 1200);
        SaveGridLayout(grid, "fbdus", 1200); // a second save replaces the row
        const auto rows = t.rows("SELECT * FROM bdxs");
        QCOMPARE(rows.size(), size_t(1));
        // The columns are the form key, the user's xulie, then one width per grid column. Column c
        // was never set, and the test expects it stored as the passed default of 1200. The column
        // after the grid's last is left empty.
        QCOMPARE(rows[0].mid(0, 6), QStringList({"fbdus", t.scalar("SELECT min(xulie) FROM bduser"), "900", "0", "1200", ""}));

        // Loaded into a grid with more columns: the extra column keeps its width.
        GridWidget wider;
        wider.setHeaders({"a", "b", "c", "d"});
        wider.setColWidth(3, 450);
        // Saved widths apply to the first three columns; column d, beyond the saved row, keeps its
        // own 450.
        LoadGridLayout(wider, "fbdus");
        QCOMPARE(wider.ColWidth(0), 900);
        QCOMPARE(wider.ColWidth(1), 0);
        QVERIFY(wider.isColumnHidden(1));
        QCOMPARE(wider.ColWidth(2), 1200);
        QCOMPARE(wider.ColWidth(3), 450);

        // Another user has no row and sees the grid as built; his save leaves ours alone.
        t.loginAs(t.addUser("u2", "二号"));
        GridWidget other;
        other.setHeaders({"a", "b", "c"});
        LoadGridLayout(other, "fbdus");
        QCOMPARE(other.ColWidth(0), -1);
        SaveGridLayout(other, "fbdus", 1500);
        QCOMPARE(t.count("bdxs"), 2);
    }

    void layoutKeepsFirstTwentyWidths()
    {
        TestDb t;
        GridWidget grid;
        QStringList headers;
        for (int i = 0; i < 25; ++i)
            headers << QString::number(i);
        grid.setHeaders(headers);
        // Widths 100 to 124 twips, so column 19 holds 119.
        for (int i = 0; i < 25; ++i)
            grid.setColWidth(i, 100 + i);
        SaveGridLayout(grid, "wide", 1000);
        QVERIFY(t.prompt()->messages.empty());
        // xs20 is the last width field and holds column 19. Columns 20 to 24 are dropped without a
        // message, and they read back as unset.
        QCOMPARE(t.scalar("SELECT xs20 FROM bdxs"), QStringLiteral("119"));
        GridWidget back;
        back.setHeaders(headers);
        LoadGridLayout(back, "wide");
        QCOMPARE(back.ColWidth(19), 119);
        QCOMPARE(back.ColWidth(20), -1);
    }

    void parametersMatchIgnoringCase()
    {
        TestDb t;
        QCOMPARE(ReadParameter("Text16", "客商类型一"), QStringLiteral("客商类型一"));
        // The stored key is lower case but still matches "Text16". Before it exists, the passed
        // default is returned.
        t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('text16', '区域')");
        QCOMPARE(ReadParameter("Text16", "客商类型一"), QStringLiteral("区域"));
    }

    void parameterKeysInSaveOrder()
    {
        const auto& defs = parameterDefs();
        // Forty-five definitions in a fixed save order. defs[41] has a single space as its
        // default, not an empty string.
        QCOMPARE(defs.size(), size_t(45));
        QCOMPARE(defs.front().key, QStringLiteral("check10"));
        QCOMPARE(defs[11].key, QStringLiteral("check111"));
        QCOMPARE(defs[23].key, QStringLiteral("text111"));
        QCOMPARE(defs[41].key, QStringLiteral("text217"));
        QCOMPARE(defs[41].defaultValue, QStringLiteral(" "));
        QCOMPARE(defs[42].key, QStringLiteral("text30"));
        QCOMPARE(defs[43].key, QStringLiteral("text4"));
        QCOMPARE(defs[44].key, QStringLiteral("text31"));
    }

    void parameterSaveIsAllOrNothing()
    {
        TestDb t;
        auto db = t.open();
        db->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES ('check10', '1'), ('jldw', '个')");
        // An insert refused halfway through leaves the old rows in place.
        db->exec("CREATE TRIGGER refuse BEFORE INSERT ON bdcombo WHEN NEW.bsbm = 'text4' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        std::vector<ParameterValue> values;
        for (const auto& d : parameterDefs())
            values.push_back({d.key, d.defaultValue});
        // The throw must roll back everything, so check10 keeps its old '1'.
        QVERIFY_THROWS_EXCEPTION(DbError, saveParameters(*db, values));
        QCOMPARE(t.scalar("SELECT bsmc FROM bdcombo WHERE bsbm = 'check10'"), QStringLiteral("1"));
        db->exec("DROP TRIGGER refuse");
        saveParameters(*db, values);
        // Once saved, the 45 parameter rows replace the old ones, while the non-parameter jldw row
        // is left alone.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdcombo WHERE bsbm <> 'jldw'"), QStringLiteral("45"));
        QCOMPARE(t.scalar("SELECT bsmc FROM bdcombo WHERE bsbm = 'jldw'"), QStringLiteral("个"));
    }

    void rightsTreeShape()
    {
        const auto& nodes = rightsNodes();
        QCOMPARE(nodes.size(), size_t(34));
        for (const auto& n : nodes) {
            // A parent of 0 marks a top-level node.
            if (n.parent == 0)
                continue;
            const RightsNode* parent = rightsNodeByIndex(n.parent);
            QVERIFY(parent && parent->index < n.index);
            QVERIFY(n.path.startsWith(parent->path + "/"));
        }
        // Depth first: node 2 is followed by its children 7 to 12 before node 3 comes.
        const std::vector<int> expected = {1, 2, 7, 8, 9, 10, 11, 12, 3, 13, 14, 15, 16, 17, 4, 18, 32, 19, 33, 20, 34,
                                           21, 22, 23, 24, 25, 26, 27, 28, 5, 29, 30, 31, 6};
        QCOMPARE(rightsSaveOrder(), expected);
    }

    void rightsRowsRoundTrip()
    {
        TestDb t;
        const QString key = QString::number(t.addUser("u1", "甲"));
        // Indexed by node index 1 to 34, so element 0 is unused.
        std::vector<bool> ticked(35, true);
        ticked[17] = false; // 数据导入
        ticked[33] = false; // 出库单修改
        auto db = t.open();
        QVERIFY(replaceUserRights(*db, key, ticked));
        // A second replace must not duplicate rows; 34 remain, one per node.
        QVERIFY(replaceUserRights(*db, key, ticked));
        // A user deleted meanwhile gets no rows.
        QVERIFY(!replaceUserRights(*db, "99999", ticked));
        QCOMPARE(t.scalar("SELECT count(*) FROM bdpw WHERE userbm = '99999'"), QStringLiteral("0"));
        // The user key is bound as a parameter.
        QCOMPARE(t.scalar("SELECT count(*) FROM bdpw WHERE userbm = ?", {key}), QStringLiteral("34"));
        QCOMPARE(refusedPaths(*db, key), QStringList({"pw/ywgl/ywck/ckxg", "pw/bd/bddr"}));
        QVERIFY(isRefused(*db, key, "pw/ywgl/ywck/ckxg"));
        QVERIFY(!isRefused(*db, key, "pw/ywgl/ywrk/rkxg"));
        // Rows are written in the depth-first order, positions as the readers take them.
        const auto rows = t.rows("SELECT * FROM bdpw WHERE userbm = ? ORDER BY xulie", {key});
        // Row position 16 in save order is node 32 (1, 2, 7–12, 3, 13–17, 4, 18, then 32). Column
        // 5 holds the node index, and rows[17] is node 19, ticked, so column 4 holds "1".
        QCOMPARE(rows[16][2], QStringLiteral("pw/ywgl/ywrk/rkxg"));
        QCOMPARE(rows[16][5], QStringLiteral("32"));
        QCOMPARE(rows[17][4], QStringLiteral("1"));
    }
};

QTEST_MAIN(RecordsTest)
#include "test_records.moc"
