// The cross-tab statement: its checks, which lines count (joins, period, void vouchers), the
// grouping of each dimension, the stored condition's limits, and the fast statement giving
// exactly the rows of the full join for every choice of dimensions.
#include "../statistics_seed.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "statistics/crosstab_query.h"
#include "statistics/statistics_connection.h"

#include <QSqlDriver>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Builds a request for one kind. A null horizontal leaves the horizontal list empty, which lets
// checks_data choose nothing at all. The default period, 2009-01-01 to 2010-12-31, covers every
// seeded voucher, including V4 of 2010.
CrossTabRequest request(VoucherKind kind, const QString& horizontal, const QStringList& verticals,
                        const QString& start = QStringLiteral("2009-01-01"),
                        const QString& end = QStringLiteral("2010-12-31"), const QString& condition = QString())
{
    CrossTabRequest r;
    r.kind = kind;
    // The test is isNull rather than isEmpty. Only QString() means no horizontal; an empty but
    // non-null text would still be added as a caption.
    if (!horizontal.isNull())
        r.horizontal << horizontal;
    r.verticals = verticals;
    r.startText = start;
    r.endText = end;
    r.storedCondition = condition;
    return r;
}

// Each detail row as "vertical|…|@horizontal=quantity/amount".
QStringList shown(const CrossTabData& data)
{
    QStringList out;
    // The horizontal text is looked up by the row's pair index, and QStringList::value gives an
    // empty text for an index out of range. For example, a 五金 row in month 2 with 6 pieces worth
    // 33.3 reads "五金|@2=6/33.3".
    for (const DetailRow& row : data.rows)
        out << row.verticals.join(QLatin1Char('|')) + QStringLiteral("|@") + data.horizontal.value(row.pair) +
                   QLatin1Char('=') + plainNumber(row.quantity) + QLatin1Char('/') + plainNumber(row.amount);
    return out;
}

CrossTabData read(Db& db, const QString& sql, const CrossTabRequest& r)
{
    // readDetailRows receives the number of vertical dimensions together with the period binds of
    // the same request. The statement and its binds must therefore come from one request.
    return readDetailRows(db, sql, periodBinds(r), int(r.verticals.size()));
}

// The authorizer's answer: calls of the function named by the user data are not allowed.
int denyFunction(void* name, int action, const char*, const char* function, const char*, const char*)
{
    // Every other action, and every other function, is allowed. SQLite fails to prepare a
    // statement when its authorizer answers SQLITE_DENY. A denied call therefore shows up as a
    // failed statement, not as a wrong result.
    return action == SQLITE_FUNCTION && qstrcmp(function, static_cast<const char*>(name)) == 0 ? SQLITE_DENY
                                                                                                  : SQLITE_OK;
}

// Runs on a statistics connection; deniedFunction, when given, may not be called on it.
CrossTabOutcome run(const CrossTabRequest& r, const QByteArray& deniedFunction = QByteArray())
{
    // The connection string comes from the login state. useIssueFirm or a fresh TestDatabase must
    // have pointed it at the firm first.
    Db db(loginState().ConnString);
    prepareStatisticsConnection(db);
    if (!deniedFunction.isEmpty()) {
        // The QSQLITE driver's handle is a QVariant holding the sqlite3 pointer, and constData
        // points at that stored pointer. The authorizer is set after prepareStatisticsConnection,
        // so it checks only the statements of runCrossTab.
        sqlite3* handle = *static_cast<sqlite3* const*>(db.handle().driver()->handle().constData());
        // The user data points into deniedFunction's buffer. That buffer lives until run returns,
        // which is when db goes out of scope.
        sqlite3_set_authorizer(handle, denyFunction, const_cast<char*>(deniedFunction.constData()));
    }
    return runCrossTab(db, r);
}

// "rk" gives receipts and "ck" gives issues. Any other prefix, "db" among them, gives transfers.
VoucherKind kindOf(const QString& prefix)
{
    return prefix == QLatin1String("rk") ? VoucherKind::Receipt
           : prefix == QLatin1String("ck") ? VoucherKind::Issue
                                           : VoucherKind::Transfer;
}

} // namespace

// Tests that seed their own TestDatabase build it fresh. The issue firm is built once and shared
// by the tests that never change it.
class CrossTabQueryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> issueFirm;

    // One issue firm for the tests that only read it.
    void useIssueFirm()
    {
        // The firm is built on first use only; later calls reuse the same file.
        if (!issueFirm) {
            issueFirm = std::make_unique<TestDatabase>();
            statseed::firm(*issueFirm, "ck");
        }
        // The login state is reset on every call, because a test with its own TestDatabase leaves
        // it pointing at that database. The connection string is derived from the path, so both
        // are set together.
        loginState().DbPath = issueFirm->path() + QLatin1Char(';');
        loginState().ConnString = Db::connStringForPath(loginState().DbPath);
    }

private slots:
    // An empty message means the request passes. focus is the object name of the box that should
    // get the focus: Text1(0) for the start, Text1(1) for the end. The first row shows the
    // horizontal is checked before the verticals and before the bad dates "x". The last row shows
    // that 2009-3-5 and 2009/1/1 pass, and a start after the end is not refused here. Captions
    // must match exactly, including a trailing blank.
    void checks_data()
    {
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QStringList>("verticals");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QStringList names{"商品名称"};
        QTest::newRow("nothing chosen: the horizontal first") << QString() << QStringList() << "x" << "x"
                                                              << "报表横向参数必须选择！！" << "";
        QTest::newRow("no vertical") << "出库月份" << QStringList() << "2009-01-01" << "2009-12-31"
                                     << "报表纵向参数必须选择！！" << "";
        QTest::newRow("impossible start") << "出库月份" << names << "2009-02-30" << "2009-12-31" << "日期格式不对！！"
                                          << "Text1(0)";
        QTest::newRow("digits alone") << "出库月份" << names << "20090101" << "2009-12-31" << "日期格式不对！！"
                                      << "Text1(0)";
        QTest::newRow("bad end") << "出库月份" << names << "2009-01-01" << "abc" << "日期格式不对！！" << "Text1(1)";
        QTest::newRow("caption of another kind")
            << "入库月份" << names << "2009-01-01" << "2009-12-31" << "统计参数“入库月份”不是本统计的参数，不能统计！！"
            << "";
        QTest::newRow("caption with an added blank")
            << "出库月份" << QStringList{"商品名称 "} << "2009-01-01" << "2009-12-31"
            << "统计参数“商品名称 ”不是本统计的参数，不能统计！！" << "";
        QTest::newRow("short date and a start after the end pass") << "出库月份" << names << "2009-3-5" << "2009/1/1"
                                                                  << "" << "";
    }
    // checkCrossTabRequest takes only the request, so these cases need no database.
    void checks()
    {
        QFETCH(QString, horizontal);
        QFETCH(QStringList, verticals);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const Outcome outcome = checkCrossTabRequest(request(VoucherKind::Issue, horizontal, verticals, start, end));
        QCOMPARE(outcome.done(), message.isEmpty());
        QCOMPARE(outcome.text, message);
        QCOMPARE(outcome.focus, focus);
    }

    // Each amount is the quantity times the third number of the seed line. 五金 in month 1 is V1's
    // 螺丝, 5 × 10 = 50. Month 2 is V2's 螺丝 3 × 10 plus 螺母 3 × 1.1, giving 6 pieces for 33.3. Month
    // 3 is void V3's 螺母, 4 × 3 = 12. 电器 is V1's 灯泡, 2 × 4 = 8.
    void issueRows_data()
    {
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QStringList>("verticals");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("rows");
        // Void V3 counts; goods without a type, a missing voucher type or warehouse and a
        // customer without a customer type drop their lines whatever the dimensions.
        QTest::newRow("goods type by month")
            << "出库月份" << QStringList{"商品类型"} << "2009-01-01" << "2009-12-31"
            << QStringList{"五金|@1=5/50", "五金|@2=6/33.3", "五金|@3=4/12", "电器|@1=2/8"};
        // The end date is inclusive. V3, dated 2009-03-31, is the only voucher in a period of that
        // one day.
        QTest::newRow("the end date counts") << "出库月份" << QStringList{"商品类型"} << "2009-03-31" << "2009-03-31"
                                             << QStringList{"五金|@3=4/12"};
        // 2009-3-5 is read as 5 March. V1 and V2 fall before it, so only V3's 螺母 is left.
        QTest::newRow("a short start date") << "出库月份" << QStringList{"商品名称"} << "2009-3-5" << "2009-12-31"
                                            << QStringList{"螺母|@3=4/12"};
        // A start after the end is not an error here; it simply matches no line.
        QTest::newRow("a start after the end") << "出库月份" << QStringList{"商品类型"} << "2009-12-31" << "2009-01-01"
                                               << QStringList{};
        // The month ignores the year. V4 of January 2010, 1 螺丝 for 1, joins V1's month 1, giving 5
        // + 1 = 6 pieces for 50 + 1 = 51.
        QTest::newRow("one month over two years")
            << "出库月份" << QStringList{"商品名称"} << "2009-01-01" << "2010-12-31"
            << QStringList{"灯泡|@1=2/8", "螺丝|@1=6/51", "螺丝|@2=3/30", "螺母|@2=3/3.3", "螺母|@3=4/12"};
        // With the year across, month 1 splits into V1 in 2009 (5 + 2 pieces for 50 + 8) and V4 in
        // 2010.
        QTest::newRow("year and month")
            << "出库年份" << QStringList{"出库月份"} << "2009-01-01" << "2010-12-31"
            << QStringList{"1|@2009=7/58", "1|@2010=1/1", "2|@2009=6/33.3", "3|@2009=4/12"};
        // V1 and V2 share the number 0001, so they merge: 7 + 6 = 13 pieces for 58 + 33.3 = 91.3.
        QTest::newRow("one number, two vouchers")
            << "出库年份" << QStringList{"单据号码"} << "2009-01-01" << "2009-12-31"
            << QStringList{"0001|@2009=13/91.3", "0003|@2009=4/12"};
        // 乙公司 has no customer type, so voucher 0008 drops out and only 甲公司 (C1) remains. V1, V3
        // and V4 come from 1号仓库: 7 + 4 + 1 = 12 pieces for 58 + 12 + 1 = 71. V2 alone comes from
        // 2号仓库.
        QTest::newRow("customer and warehouse")
            << "仓库名称" << QStringList{"客商类型", "客商编码"} << "2009-01-01" << "2010-12-31"
            << QStringList{"客户|C1|@1号仓库=12/71", "客户|C1|@2号仓库=6/33.3"};
    }
    void issueRows()
    {
        QFETCH(QString, horizontal);
        QFETCH(QStringList, verticals);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, rows);
        useIssueFirm();
        const CrossTabOutcome outcome = run(request(VoucherKind::Issue, horizontal, verticals, start, end));
        QVERIFY(outcome.outcome.done());
        QCOMPARE(shown(outcome.data), rows);
    }

    // Grouping by 序列号 keeps V1 and V2 apart, although both are numbered 0001. Each voucher's key
    // is read back by its date, which no other seeded issue voucher shares.
    void voucherKeyGroupsApart()
    {
        useIssueFirm();
        auto keys = [&](const QString& number) {
            return issueFirm->scalar(QStringLiteral("SELECT xulie FROM ckzz WHERE ckdate = ?"), {number});
        };
        const CrossTabOutcome outcome =
            run(request(VoucherKind::Issue, "出库年份", {"序列号"}, "2009-01-01", "2009-12-31"));
        QCOMPARE(shown(outcome.data), (QStringList{keys("2009-01-15") + "|@2009=7/58", keys("2009-02-10") + "|@2009=6/33.3",
                                                   keys("2009-03-31") + "|@2009=4/12"}));
    }

    // The horizontal is the sending warehouse and the vertical is the receiving one. 2号仓库 receives
    // V1 and V3 from 1号仓库: 7 + 4 = 11 pieces for 58 + 12 = 70. 1号仓库 receives V2's 6 pieces for
    // 33.3. V4 lies in 2010, outside the period.
    void transferSides()
    {
        TestDatabase t;
        statseed::firm(t, "db");
        // V1 and V3 go from 1号 to 2号, V2 from 2号 to 1号.
        const CrossTabOutcome outcome =
            run(request(VoucherKind::Transfer, "出库名称", {"入库名称"}, "2009-01-01", "2009-12-31"));
        QCOMPARE(shown(outcome.data), (QStringList{"1号仓库|@2号仓库=6/33.3", "2号仓库|@1号仓库=11/70"}));
    }

    // Every horizontal dimension with every vertical one and pair of vertical ones, in each kind:
    // the fast statement gives the rows of the full join.
    void fastStatementMatchesFullJoin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("receipts") << "rk";
        QTest::newRow("issues") << "ck";
        QTest::newRow("transfers") << "db";
    }
    // With n captions, each horizontal meets n − 1 single verticals and (n − 1)(n − 2) / 2 pairs;
    // b = −1 stands for no second vertical. Both statements run on one prepared connection over
    // the whole default period.
    void fastStatementMatchesFullJoin()
    {
        QFETCH(QString, kind);
        TestDatabase t;
        statseed::firm(t, kind);
        const StatisticsKind& k = statisticsKind(kindOf(kind));
        const QStringList captions = FillDimensionList(k);
        Db db(loginState().ConnString);
        prepareStatisticsConnection(db);
        int compared = 0;
        for (const QString& h : captions) {
            for (int a = 0; a < captions.size(); ++a) {
                for (int b = -1; b < captions.size(); ++b) {
                    // A vertical may not repeat the horizontal. b must come after a, so each pair
                    // is tried only once, in catalogue order.
                    if (captions[a] == h || (b >= 0 && (b <= a || captions[b] == h)))
                        continue;
                    QStringList verticals{captions[a]};
                    if (b >= 0)
                        verticals << captions[b];
                    const CrossTabRequest r = request(kindOf(kind), h, verticals);
                    const CrossTabData plain = read(db, plainDetailStatement(r), r);
                    const CrossTabData fast = read(db, fastDetailStatement(r), r);
                    // Every combination must yield rows, because two empty results would compare
                    // equal and prove nothing. The message names the dimensions.
                    QVERIFY2(!plain.rows.empty(), qPrintable(verticals.join(',') + " / " + h));
                    QCOMPARE(fast.horizontal, plain.horizontal);
                    QCOMPARE(shown(fast), shown(plain));
                    ++compared;
                }
            }
        }
        // This guards against the loops skipping everything, for example if FillDimensionList came
        // back empty.
        QVERIFY(compared > 100);
    }

    // The horizontal values found in the detail rows are those of the system's horizontal
    // statement, in its order: NULL first, numbers by value, texts ignoring ASCII case.
    void horizontalValuesAsTheirOwnStatement()
    {
        // The test adds goods whose codes and names differ only in letter case, a customer with a
        // NULL code, and a voucher with no number. This makes the ordering rules meet both NULLs
        // and mixed case.
        TestDatabase t;
        auto k = statseed::firm(t, "ck");
        const qint64 lower = statseed::typedGoods(t, "a03", "abc", k["五金"]);
        const qint64 upper = statseed::typedGoods(t, "B02", "ABD", k["电器"]);
        const qint64 sameLetters = statseed::typedGoods(t, "A04", "ABC", k["电器"]);
        // The customer's csbm is NULL, which gives 客商编码 a NULL horizontal value.
        const qint64 noCode = t.open()->insert("INSERT INTO bdcust (csmc, csbm, kslx) VALUES ('丙', NULL, ?)", {k["客户"]});
        seed::voucher(t, "ck", QString(), "2009-05-01", noCode, k["类型"], k["2号"],
                      {{lower, 1, 1}, {upper, 2, 2}, {sameLetters, 4, 4}});
        Db db(loginState().ConnString);
        prepareStatisticsConnection(db);
        const QStringList captions = FillDimensionList(statisticsKind(VoucherKind::Issue));
        for (const QString& h : captions) {
            // 商品名称 cannot be both horizontal and vertical, so 仓库名称 is used when 商品名称 is the
            // horizontal.
            const QString v = h == QStringLiteral("商品名称") ? QStringLiteral("仓库名称") : QStringLiteral("商品名称");
            const CrossTabRequest r = request(VoucherKind::Issue, h, {v});
            QStringList expected;
            for (const TextRow& row : db.rows(plainHorizontalStatement(r), periodBinds(r)))
                expected << row[0];
            QCOMPARE(read(db, fastDetailStatement(r), r).horizontal, expected);
            QCOMPARE(read(db, plainDetailStatement(r), r).horizontal, expected);
        }
        // a03 sorts between A02 and A04, so the order ignores letter case. Z01 is absent because
        // goods without a type drop out.
        const CrossTabRequest byCode = request(VoucherKind::Issue, "商品编码", {"仓库名称"});
        QCOMPARE(read(db, fastDetailStatement(byCode), byCode).horizontal,
                 (QStringList{"A01", "A02", "a03", "A04", "B01", "B02"}));
        const CrossTabRequest byNumber = request(VoucherKind::Issue, "单据号码", {"仓库名称"});
        // The voucher seeded with a null number sorts first and reads as an empty text.
        QCOMPARE(read(db, fastDetailStatement(byNumber), byNumber).horizontal.first(), QString());
    }

    // Each condition text is appended to the statement. Every row after the first must be refused.
    // The causes are a second statement, one hidden behind a line comment, an unknown column,
    // table or function, a syntax error, and a function call the connection's authorizer denies.
    void storedCondition_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QByteArray>("deniedFunction");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("refused");
        auto row = [](const char* name, const QString& condition, const QStringList& rows, bool refused,
                      const QByteArray& denied = QByteArray()) {
            QTest::newRow(name) << condition << denied << rows << refused;
        };
        // This row keeps normal vouchers only, which drops void V3 and with it month 3.
        row("normal vouchers only", " and a.djzt='正常'", {"五金|@1=5/50", "五金|@2=6/33.3", "电器|@1=2/8"}, false);
        row("a second statement", " and 1=1; delete from bdck", {}, true);
        row("a second statement after a comment", " and 1=1 --\n; drop table bdck", {}, true);
        row("no such column", " and nosuch.column=1", {}, true);
        row("no such table", " and exists (select 1 from nosuchtable)", {}, true);
        row("no such function", " and nosuchfunction(a.xulie) = 1", {}, true);
        row("a syntax error", " and (a.djzt = ", {}, true);
        row("a call the connection does not allow", " and abs(b.ckshu) > 0", {}, true, "abs");
    }
    // A refusal must leave no rows and give one fixed message, whatever the cause.
    void storedCondition()
    {
        QFETCH(QString, condition);
        QFETCH(QByteArray, deniedFunction);
        QFETCH(QStringList, rows);
        QFETCH(bool, refused);
        useIssueFirm();
        const CrossTabOutcome outcome = run(
            request(VoucherKind::Issue, "出库月份", {"商品类型"}, "2009-01-01", "2009-12-31", condition), deniedFunction);
        QCOMPARE(outcome.outcome.done(), !refused);
        if (refused)
            QCOMPARE(outcome.outcome.text, QStringLiteral("保存的统计条件不是单条只读的查询条件，不能执行！！"));
        QCOMPARE(shown(outcome.data), rows);
        // The issue firm is shared, so its two seeded warehouses must still be there after every
        // condition.
        QCOMPARE(issueFirm->count("bdck"), 2);
    }

    // A statement that fails without the condition too is the file's failure, not the condition's.
    void damagedFileIsTheEnginesFailure()
    {
        // The test uses its own TestDatabase, because dropping bdcombo would break the shared
        // firm. The condition is bad as well, yet the run throws DbError instead of returning the
        // refusal message.
        TestDatabase t;
        statseed::firm(t, "ck");
        t.open()->exec("DROP TABLE bdcombo");
        QVERIFY_THROWS_EXCEPTION(DbError, run(request(VoucherKind::Issue, "出库月份", {"商品类型"}, "2009-01-01",
                                                      "2009-12-31", " and nosuch.column=1")));
    }

    void statisticsConnectionCannotWrite()
    {
        TestDatabase t;
        Db db(loginState().ConnString);
        prepareStatisticsConnection(db);
        // Writes fail on the statistics connection itself. refuseUnlessSingleReadOnly returns no
        // value for a single read-only statement and a value otherwise, and bduser keeps its one
        // row.
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("DELETE FROM bduser")));
        QVERIFY(refuseUnlessSingleReadOnly(db, QStringLiteral("SELECT 1")) == std::nullopt);
        QVERIFY(refuseUnlessSingleReadOnly(db, QStringLiteral("DELETE FROM bduser")).has_value());
        QCOMPARE(t.count("bduser"), 1);
    }

    // On a prepared statistics connection, year and month read 2009/3/5 as well as a date followed
    // by a time. NULL, an empty text and month 13 all come back empty.
    void dateFunctions()
    {
        TestDatabase t;
        Db db(loginState().ConnString);
        prepareStatisticsConnection(db);
        const auto row = db.firstRow(QStringLiteral("SELECT year('2009-03-05'), month('2009-03-05'), year('2009/3/5'), "
                                                    "month('2009-12-31 10:00:00'), month(NULL), month(''), "
                                                    "month('2009-13-01')"));
        QCOMPARE(*row, (TextRow{"2009", "3", "2009", "12", "", "", ""}));
    }
};

QTEST_GUILESS_MAIN(CrossTabQueryTest)
#include "test_crosstab_query.moc"
