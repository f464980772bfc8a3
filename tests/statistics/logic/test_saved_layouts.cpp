// Saved statistics layouts: what a save stores and its refusals, the duplicate test per kind,
// loading captions again through the catalogue, the delete guard, and the log rows.
#include "fixture.h"
#include "statistics/saved_layouts.h"

#include <QtTest>

namespace {

// A shortcut to the issue kind, whose captions the inputs below use.
const StatisticsKind& issues() { return statisticsKind(VoucherKind::Issue); }

// The defaults are 出库月份 across and 商品名称 and 仓库名称 down, given in the field order horizontal,
// verticals, name.
LayoutSaveInput input(const QString& name, const QStringList& horizontal = {"出库月份"},
                      const QStringList& verticals = {"商品名称", "仓库名称"})
{
    return {horizontal, verticals, name};
}

// Writes a tjjl row directly, with eheng and ezong left empty, so the load tests see only the
// stored captions cheng and czong. A null QVariant stores NULL as the condition.
void putRow(TestDb& t, const QString& kind, const QString& name, const QVariant& condition, const QString& horizontal,
            const QString& verticals)
{
    t.open()->exec(QStringLiteral("INSERT INTO tjjl (tjlx, tjmc, tjtj, eheng, ezong, cheng, czong) "
                                  "VALUES (?, ?, ?, '', '', ?, ?)"),
                   {kind, name, condition, horizontal, verticals});
}

// Each log row reads "dowhy@ipus", in insert order.
QStringList logActions(TestDb& t)
{
    QStringList out;
    for (const TextRow& row : t.rows(QStringLiteral("SELECT dowhy, ipus FROM bdusjl ORDER BY rowid")))
        out << row[0] + QLatin1Char('@') + row[1];
    return out;
}

} // namespace

class SavedLayoutsTest : public QObject {
    Q_OBJECT
private slots:
    // The condition is stored as NULL. The expressions carry a leading blank and are joined with "
    // ,   ", while the captions are joined with " ,  ". The machine name goes into the log row.
    void saveStoresExpressionsAndCaptions()
    {
        TestDb t;
        auto db = t.open();
        QVERIFY(saveLayout(*db, issues(), input("月报"), "machine").done());
        const auto rows = t.rows(QStringLiteral("SELECT tjlx, tjmc, tjtj IS NULL, eheng, ezong, cheng, czong FROM tjjl"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0], (TextRow{"出库单统计", "月报", "1", " month(a.ckdate)", " c.spmc ,   h.ckmc", "出库月份",
                                   "商品名称 ,  仓库名称"}));
        QCOMPARE(logActions(t), QStringList{"出库统计--新增名称--月报@machine"});
        QCOMPARE(savedLayoutNames(*db, issues()), QStringList{"月报"});
    }

    // The rows follow the checking order. No horizontal is reported before no vertical, and no
    // vertical before no name; the "nothing chosen" row has an empty name and still gets the
    // horizontal message. The name cases focus Text2, and the choice cases focus nothing.
    void saveRefusals_data()
    {
        QTest::addColumn<QStringList>("horizontal");
        QTest::addColumn<QStringList>("verticals");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("nothing chosen: the horizontal first")
            << QStringList{} << QStringList{} << "" << "报表横向参数必须选择！！" << "";
        QTest::newRow("no vertical") << QStringList{"出库月份"} << QStringList{} << "x" << "报表纵向参数必须选择！！"
                                     << "";
        QTest::newRow("no name") << QStringList{"出库月份"} << QStringList{"商品名称"} << "" << "名称必须填写！！"
                                 << "Text2";
        QTest::newRow("a name already saved in this kind")
            << QStringList{"出库年份"} << QStringList{"商品类型"} << "已有" << "名称重复！！" << "Text2";
        QTest::newRow("the same name in other letter case")
            << QStringList{"出库年份"} << QStringList{"商品类型"} << "ABC" << "名称重复！！" << "Text2";
    }
    // Two layouts, 已有 and abc, are saved first so the duplicate cases have something to clash
    // with; ABC clashes with abc regardless of case. A refusal writes nothing: both tables keep
    // only the two rows from these saves.
    void saveRefusals()
    {
        QFETCH(QStringList, horizontal);
        QFETCH(QStringList, verticals);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDb t;
        auto db = t.open();
        QVERIFY(saveLayout(*db, issues(), input("已有"), "m").done());
        QVERIFY(saveLayout(*db, issues(), input("abc"), "m").done());
        const Outcome outcome = saveLayout(*db, issues(), input(name, horizontal, verticals), "m");
        QCOMPARE(outcome.kind, Outcome::Kind::Refused);
        QCOMPARE(outcome.text, message);
        QCOMPARE(outcome.focus, focus);
        QCOMPARE(t.count("tjjl"), 2);
        QCOMPARE(t.count("bdusjl"), 2);
    }

    // The duplicate test is per kind. 报表 is saved once in each of the three kinds, and each kind
    // lists only its own.
    void sameNameOncePerKind()
    {
        TestDb t;
        auto db = t.open();
        QVERIFY(saveLayout(*db, issues(), input("报表"), "m").done());
        QVERIFY(saveLayout(*db, statisticsKind(VoucherKind::Receipt), input("报表", {"入库月份"}, {"商品名称"}), "m").done());
        QVERIFY(saveLayout(*db, statisticsKind(VoucherKind::Transfer), input("报表", {"调拨月份"}, {"出库名称"}), "m").done());
        QCOMPARE(t.count("tjjl"), 3);
        QCOMPARE(savedLayoutNames(*db, statisticsKind(VoucherKind::Transfer)), QStringList{"报表"});
    }

    // Names are stored as typed. An apostrophe causes no error, and a name of two blanks is
    // accepted, listed first, and deleted like any other.
    void nameWithApostropheAndBlanks()
    {
        TestDb t;
        auto db = t.open();
        for (const QString& name : {QStringLiteral("O'Neil's"), QStringLiteral("  ")})
            QVERIFY(saveLayout(*db, issues(), input(name), "m").done());
        QCOMPARE(savedLayoutNames(*db, issues()), (QStringList{"  ", "O'Neil's"}));
        const auto loaded = loadLayout(*db, issues(), "O'Neil's");
        QVERIFY(loaded.layout);
        QVERIFY(deleteLayout(*db, issues(), "O'Neil's", "m").done());
        QVERIFY(deleteLayout(*db, issues(), "  ", "m").done());
        QCOMPARE(t.count("tjjl"), 0);
    }

    // The condition is a null string, a text, or an invalid QVariant; both kinds of null load as
    // an empty condition. Captions are split on commas, trimmed of blanks and tabs, and each is
    // cut at a carriage return. available is the catalogue's twelve captions minus the three
    // chosen, in catalogue order.
    void load_data()
    {
        QTest::addColumn<QVariant>("condition");
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QString>("verticals");
        QTest::addColumn<QStringList>("expected"); // condition, horizontal, verticals joined by "+"
        QTest::addColumn<QStringList>("available");
        const QStringList nineLeft{"出库年份", "序列号",   "单据号码", "出库类型", "客商编码",
                                   "客商名称", "客商类型", "商品编码", "商品类型"};
        QTest::newRow("a saved layout") << QVariant(QMetaType::fromType<QString>()) << "出库月份" << "商品名称 ,  仓库名称"
                                        << QStringList{"", "出库月份", "商品名称+仓库名称"} << nineLeft;
        QTest::newRow("blanks and tabs around the captions")
            << QVariant(QStringLiteral(" and a.djzt='正常'")) << " 出库月份\t" << "\t商品名称,仓库名称  "
            << QStringList{" and a.djzt='正常'", "出库月份", "商品名称+仓库名称"} << nineLeft;
        QTest::newRow("the text after a carriage return is cut")
            << QVariant() << "出库月份\rxyz" << "商品名称\r ,  仓库名称"
            << QStringList{"", "出库月份", "商品名称+仓库名称"} << nineLeft;
    }
    // A row written by putRow must load even though eheng and ezong are empty.
    void load()
    {
        QFETCH(QVariant, condition);
        QFETCH(QString, horizontal);
        QFETCH(QString, verticals);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, available);
        TestDb t;
        putRow(t, "出库单统计", "L", condition, horizontal, verticals);
        auto db = t.open();
        const LayoutLoadOutcome outcome = loadLayout(*db, issues(), "L");
        QVERIFY(outcome.layout && outcome.outcome.done());
        QCOMPARE((QStringList{outcome.layout->condition, outcome.layout->horizontal,
                              outcome.layout->verticals.join(QLatin1Char('+'))}),
                 expected);
        QCOMPARE(outcome.layout->available, available);
    }

    // The message names the layout, L, and the offending caption with every blank removed, so "
    // d.csmc from bduser --" reads "d.csmcfrombduser--". An empty vertical list is refused too. A
    // row of another kind only is not found for issues, so the load fails without a refusal
    // message.
    void loadRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QString>("verticals");
        QTest::addColumn<QString>("message");
        QTest::newRow("a caption the catalogue does not know")
            << "出库单统计" << "出库月份" << "商品名称 ,  d.csmc from bduser --"
            << "统计格式“L”中的统计参数“d.csmcfrombduser--”不是本统计的参数，不能调出！！";
        QTest::newRow("another kind's caption") << "出库单统计" << "入库月份" << "商品名称"
                                                << "统计格式“L”中的统计参数“入库月份”不是本统计的参数，不能调出！！";
        QTest::newRow("no vertical caption") << "出库单统计" << "出库月份" << ""
                                             << "统计格式“L”中的统计参数“”不是本统计的参数，不能调出！！";
        QTest::newRow("a row of another kind only") << "入库单统计" << "入库月份" << "商品名称" << "";
    }
    // An empty message selects the not-found case.
    void loadRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, horizontal);
        QFETCH(QString, verticals);
        QFETCH(QString, message);
        TestDb t;
        putRow(t, kind, "L", QVariant(), horizontal, verticals);
        auto db = t.open();
        const LayoutLoadOutcome outcome = loadLayout(*db, issues(), "L");
        QVERIFY(!outcome.layout);
        if (message.isEmpty()) {
            QVERIFY(outcome.outcome.failed());
        } else {
            QCOMPARE(outcome.outcome.kind, Outcome::Kind::Refused);
            QCOMPARE(outcome.outcome.text, message);
        }
    }

    // Deletion is refused when the held condition has two or more characters; one character or
    // none passes. The check needs no database.
    void deleteChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "" << "必须选择要删除的名称！！";
        QTest::newRow("a held condition") << "L" << " and 1=1" << "不能删除！需要系统管理员操作！！";
        QTest::newRow("two characters held") << "L" << "ab" << "不能删除！需要系统管理员操作！！";
        QTest::newRow("one character held") << "L" << "x" << "";
        QTest::newRow("nothing held") << "L" << "" << "";
    }
    void deleteChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, held);
        QFETCH(QString, message);
        const Outcome outcome = checkLayoutDelete(name, held);
        QCOMPARE(outcome.done(), message.isEmpty());
        QCOMPARE(outcome.text, message);
        if (!outcome.done())
            QCOMPARE(outcome.focus, QStringLiteral("Text2"));
    }

    // deleteLayout itself deletes a row that holds a condition; the guard belongs to
    // checkLayoutDelete. Only the issues row named L goes, and the receipts row of the same name
    // stays.
    void deleteRemovesTheKindsRowAndLogs()
    {
        TestDb t;
        putRow(t, "出库单统计", "L", QStringLiteral(" and 1=1"), "出库月份", "商品名称");
        putRow(t, "入库单统计", "L", QVariant(), "入库月份", "商品名称");
        auto db = t.open();
        QVERIFY(deleteLayout(*db, issues(), "L", "m").done());
        QCOMPARE(t.rows(QStringLiteral("SELECT tjlx FROM tjjl")), (std::vector<TextRow>{{"入库单统计"}}));
        QCOMPARE(logActions(t), QStringList{"出库统计--删除名称--L@m"});
    }

    // A name with no row is reported as vanished and logs nothing.
    void deleteOfNameWithNoRowIsRefused()
    {
        TestDb t;
        auto db = t.open();
        const Outcome outcome = deleteLayout(*db, issues(), "不存在", "m");
        QCOMPARE(outcome.kind, Outcome::Kind::Vanished);
        QCOMPARE(outcome.text, QStringLiteral("该记录已经被删除！！"));
        QCOMPARE(t.count("bdusjl"), 0);
    }
};

QTEST_GUILESS_MAIN(SavedLayoutsTest)
#include "test_saved_layouts.moc"
