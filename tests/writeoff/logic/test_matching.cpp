// The matching engine and the red-blue offset on small fixtures: what they record, what they do to
// the lines and the grid rows, their transactions, write-off numbers and a second machine.
#include "../writeoff_fixture.h"
#include "common/login_state.h"
#include "writeoff/matching_engine.h"
#include "writeoff/open_lines.h"
#include "writeoff/red_blue_offset.h"

#include <QtTest>

namespace C = OpenLineColumn;

namespace {
// The fixed moment from which the tests derive write-off numbers such as "20240506070809".
const QDateTime kMoment(QDate(2024, 5, 6), QTime(7, 8, 9));
QDateTime fixedClock() { return kMoment; }

// "A:5" or "A:5:ref" or "A:5:ref:2" (goods, quantity, 核销单号, written off before).
struct LineSpec {
    QString code;
    double quantity;
    QString reference;
    // The quantity already written off when the line is made; 0 when the spec leaves it out.
    double writtenOff;
};
// Empty items are skipped, so an empty text gives no lines. value() turns a missing reference into
// an empty text and a missing written-off part into 0, so "A:5::1" has no reference and 1 written
// off.
std::vector<LineSpec> parseLines(const QString& text)
{
    std::vector<LineSpec> out;
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList p = item.split(':');
        out.push_back({p[0], p[1].toDouble(), p.value(2), p.value(3).toDouble()});
    }
    return out;
}

// Holds one database whose issue and receipt keys are kept in spec order, so tests can name lines
// by index.
struct Fixture {
    TestDatabase t;
    LoanFirm firm{t};
    std::vector<qint64> issueKeys, receiptKeys;

    Fixture(const QString& issues, const QString& receipts)
    {
        // Interleaved dates keep each side in the order given.
        for (const LineSpec& l : parseLines(issues))
            issueKeys.push_back(firm.line("ck", l.code, l.quantity, l.reference, l.writtenOff));
        for (const LineSpec& l : parseLines(receipts))
            receiptKeys.push_back(firm.line("rk", l.code, l.quantity, l.reference, l.writtenOff));
    }

    // Reads the open lines of the customer "借用客户" again from the database. An empty ticks text
    // ticks every row; otherwise character i ticks row i when it is '1', and rows past the end of
    // the text stay unticked. For example, "10" ticks only the first row.
    OpenLineRows rows(LineSide side, const QString& ticks = QString())
    {
        OpenLineRows r = readOpenLines(*t.open(), side, QStringLiteral("借用客户"));
        for (size_t i = 0; i < r.size(); ++i)
            if (ticks.isEmpty() || (int(i) < ticks.size() && ticks.at(int(i)) == '1'))
                r[i][C::Tick] = QStringLiteral("1");
        return r;
    }

    // Gives a key's position in the spec, or -1 when the key is not one of them.
    int indexOf(const std::vector<qint64>& keys, const QString& key)
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (QString::number(keys[i]) == key)
                return int(i);
        return -1;
    }

    // The records as "issue-receipt:quantity", in the order written.
    QString records()
    {
        QStringList out;
        // Records under LoanFirm::earlierNumber() are left out, so only what the test wrote is
        // compared. Ordering by rowid keeps the order of writing.
        for (const TextRow& r : t.rows("SELECT ckxl, rkxl, hxshu FROM hxzz WHERE hxdh <> ? ORDER BY rowid", {LoanFirm::earlierNumber()}))
            out << QStringLiteral("%1-%2:%3").arg(indexOf(issueKeys, r[0])).arg(indexOf(receiptKeys, r[1])).arg(r[2]);
        return out.join(',');
    }

    // The rows left as "index=余数", with no tick left anywhere.
    QString left(const OpenLineRows& rows, const std::vector<qint64>& keys)
    {
        QStringList out;
        for (const QStringList& r : rows) {
            // A tick still set on a row returns a marker text instead of the list, so the
            // comparison fails.
            if (!r[C::Tick].isEmpty())
                return QStringLiteral("ticked row left");
            out << QStringLiteral("%1=%2").arg(indexOf(keys, r[C::Key])).arg(r[C::Remaining]);
        }
        return out.join(',');
    }
};
} // namespace

class MatchingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void pairs_data()
    {
        QTest::addColumn<QString>("issues");
        QTest::addColumn<QString>("receipts");
        QTest::addColumn<QString>("issueTicks");   // "" every row
        QTest::addColumn<QString>("receiptTicks");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<QString>("records");      // issue-receipt:quantity in order
        QTest::addColumn<QString>("issuesLeft");   // index=余数
        QTest::addColumn<QString>("receiptsLeft");
        // The used-up row meets a later one: a pair of nothing is not recorded.
        QTest::newRow("unequal remainders in turn") << "A:5,A:3" << "A:4,A:6" << "" << "" << false
                                                   << "0-0:4,0-1:1,1-1:3" << "" << "1=2";
        QTest::newRow("equal remainders") << "A:4" << "A:4" << "" << "" << false << "0-0:4" << "" << "";
        // Issue 2 takes 2 of the first receipt, leaving it 3; the second receipt is untouched.
        QTest::newRow("one issue, two receipts") << "A:2" << "A:5,A:5" << "" << "" << false << "0-0:2" << ""
                                                 << "0=3,1=5";
        QTest::newRow("used-up receipt rows") << "A:5" << "A:2,A:2" << "" << "" << false << "0-0:2,0-1:2" << "0=1"
                                              << "";
        QTest::newRow("other goods") << "A:5" << "B:5" << "" << "" << false << "" << "0=5" << "0=5";
        QTest::newRow("fractions") << "A:0.3" << "A:0.1,A:0.2" << "" << "" << false << "0-0:0.1,0-1:0.2" << "" << "";
        // 2 of the 5 are already written off, so the remainder of 3 matches the receipt exactly.
        QTest::newRow("partly written off before") << "A:5:x:2" << "A:3" << "" << "" << false << "0-0:3" << "" << "";
        // "10" ticks only the first row on each side: 5 goes from receipt 10, leaving 5, and the
        // second rows keep 5 and 1.
        QTest::newRow("unticked rows stay out") << "A:5,A:5" << "A:10,A:1" << "10" << "10" << false << "0-0:5"
                                                << "1=5" << "0=5,1=1";
        QTest::newRow("loose: references ignored") << "A:5:A1" << "A:5:a1" << "" << "" << false << "0-0:5" << "" << "";
        // Strict matching compares references exactly: "a1" differs in case and "A1 " has a
        // trailing blank, so only the third receipt pairs. That used row leaves the grid.
        QTest::newRow("strict: exact references only") << "A:5:A1" << "A:5:a1,A:5:A1 ,A:5:A1" << "" << "" << true
                                                       << "0-2:5" << "" << "0=5,1=5";
        // Two empty references count as equal in strict mode.
        QTest::newRow("strict: empty references match") << "A:3" << "A:3" << "" << "" << true << "0-0:3" << "" << "";
        // A red line against a blue one would push the blue line past its quantity: no pair.
        QTest::newRow("red issue, blue receipt") << "A:-3" << "A:5" << "" << "" << false << "" << "0=-3" << "0=5";
        // Two red lines pair by the smaller size: -3 clears the issue and leaves the receipt -5 -
        // (-3) = -2.
        QTest::newRow("two red lines") << "A:-3" << "A:-5" << "" << "" << false << "0-0:-3" << "" << "0=-2";
        QTest::newRow("nothing ticked") << "A:5" << "A:5" << "0" << "0" << false << "" << "0=5" << "0=5";
    }
    void pairs()
    {
        QFETCH(QString, issues);
        QFETCH(QString, receipts);
        QFETCH(QString, issueTicks);
        QFETCH(QString, receiptTicks);
        QFETCH(bool, strict);
        QFETCH(QString, records);
        QFETCH(QString, issuesLeft);
        QFETCH(QString, receiptsLeft);
        Fixture f(issues, receipts);
        OpenLineRows is = f.rows(LineSide::Issue, issueTicks);
        OpenLineRows rs = f.rows(LineSide::Receipt, receiptTicks);
        // No clock is passed, so this call uses the engine's default.
        const MatchingResult result = WriteOffSelectedPairs(*f.t.open(), is, rs, strict, loginState().CurrentUserKey);
        QCOMPARE(f.records(), records);
        QCOMPARE(f.left(is, f.issueKeys), issuesLeft);
        QCOMPARE(f.left(rs, f.receiptKeys), receiptsLeft);
        // Grids read just before the run are never stale.
        QCOMPARE(result.stale, false);
        QCOMPARE(writeOffInvariantBreak(f.t), QString());
        // The grid shows what the database now holds outstanding.
        const OpenLineRows fresh = f.rows(LineSide::Receipt, "0");
        QCOMPARE(f.left(fresh, f.receiptKeys), receiptsLeft);
        // Every record of the run carries one number and the user.
        QVERIFY(f.t.scalar("SELECT count(DISTINCT hxdh || '/' || hxren) FROM hxzz WHERE hxdh <> ?",
                           {LoanFirm::earlierNumber()}).toInt() <= 1);
    }

    void recordColumns()
    {
        Fixture f("A:5", "A:4");
        OpenLineRows is = f.rows(LineSide::Issue), rs = f.rows(LineSide::Receipt);
        WriteOffSelectedPairs(*f.t.open(), is, rs, false, loginState().CurrentUserKey, fixedClock);
        const auto r = f.t.rows("SELECT hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu FROM hxzz");
        QCOMPARE(int(r.size()), 1);
        QCOMPARE(r[0], (TextRow{"2024-05-06 07:08:09", "20240506070809", loginState().CurrentUserKey,
                                QString::number(f.issueKeys[0]), "1", QString::number(f.receiptKeys[0]), "1", "4"}));
        // The grid row is updated in place: 4 written off and remainder 1, while Loaded keeps the
        // 5 it showed when read.
        QCOMPARE(is[0][C::WrittenOff], QString("4"));
        QCOMPARE(is[0][C::Remaining], QString("1"));
        QCOMPARE(is[0][C::Loaded], QString("5"));
    }

    // Two runs within one second, and an offset in the same second: three numbers.
    void numbersAreUnique()
    {
        // Runs and offset all use the same fixed clock. The numbers still step by one second each:
        // 09, 10, then 11 for the offset.
        Fixture f("A:2,A:2,A:5,A:-3", "A:2,A:2");
        const QString user = loginState().CurrentUserKey;
        for (int run = 0; run < 2; ++run) {
            OpenLineRows is = f.rows(LineSide::Issue, run == 0 ? "1" : "01");
            OpenLineRows rs = f.rows(LineSide::Receipt, "1");
            QCOMPARE(WriteOffSelectedPairs(*f.t.open(), is, rs, false, user, fixedClock).records, 1);
        }
        OpenLineRows is = f.rows(LineSide::Issue, "011");
        const OffsetResult o = OffsetRedBluePair(*f.t.open(), is, LineSide::Issue, "借用客户", user, fixedClock);
        QVERIFY(o.recorded);
        QCOMPARE(f.t.rows("SELECT hxdh FROM hxzz ORDER BY rowid"),
                 (std::vector<TextRow>{{"20240506070809"}, {"20240506070810"}}));
        QCOMPARE(o.number, QString("20240506070811"));
        QCOMPARE(writeOffInvariantBreak(f.t), QString());
    }

    // A failure part-way through a run leaves the lines, the records and the grid rows as they were.
    void failedRunWritesNothing()
    {
        Fixture f("A:5,A:3", "A:8");
        // The trigger lets the first record of the run in and aborts the second. Issues 5 and 3
        // against receipt 8 need two records.
        f.t.open()->exec("CREATE TRIGGER second_pair BEFORE INSERT ON hxzz WHEN (SELECT count(*) FROM hxzz) >= 1 "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        OpenLineRows is = f.rows(LineSide::Issue), rs = f.rows(LineSide::Receipt);
        const OpenLineRows before = is;
        QVERIFY_THROWS_EXCEPTION(DbError, WriteOffSelectedPairs(*f.t.open(), is, rs, false, "1"));
        QCOMPARE(f.t.count("hxzz"), 0);
        QCOMPARE(f.t.scalar("SELECT sum(hxshu) FROM ckmx").toDouble(), 0.0);
        QCOMPARE(f.t.scalar("SELECT sum(hxshu) FROM rkmx").toDouble(), 0.0);
        // After the exception, nothing is left behind: no records, no line sums, and grid rows
        // equal to their copy from before the run.
        QCOMPARE(is, before);
    }

    // Two machines filled their grids with the same line; the second run finds it written off.
    void secondMachineMeanwhile()
    {
        // Both grids show the same issue line of 5. Each run ticks a different receipt.
        Fixture f("A:5", "A:5,A:5");
        OpenLineRows first = f.rows(LineSide::Issue);
        OpenLineRows second = f.rows(LineSide::Issue);
        OpenLineRows rs1 = f.rows(LineSide::Receipt, "10");
        OpenLineRows rs2 = f.rows(LineSide::Receipt, "01");
        const QString user = loginState().CurrentUserKey;
        QVERIFY(!WriteOffSelectedPairs(*f.t.open(), first, rs1, false, user).stale);
        const MatchingResult late = WriteOffSelectedPairs(*f.t.open(), second, rs2, false, user);
        // The second grid still shows 5, but the database holds 0 left, so the run reports stale
        // and writes nothing.
        QVERIFY(late.stale);
        QCOMPARE(late.records, 0);
        QCOMPARE(f.records(), QString("0-0:5"));
        QCOMPARE(f.left(second, f.issueKeys), QString()); // the used-up line leaves the stale grid
        QCOMPARE(f.left(rs2, f.receiptKeys), QString("0=5,1=5"));
        QCOMPARE(writeOffInvariantBreak(f.t), QString());

        // Partly written off elsewhere: the run takes only what is left.
        Fixture g("A:5", "A:3,A:5");
        // The first run takes 3, leaving the issue 2. The second grid still shows 5 but can only
        // write off the 2.
        OpenLineRows a = g.rows(LineSide::Issue), b = g.rows(LineSide::Issue);
        OpenLineRows ra = g.rows(LineSide::Receipt, "10"), rb = g.rows(LineSide::Receipt, "01");
        WriteOffSelectedPairs(*g.t.open(), a, ra, false, user);
        QVERIFY(WriteOffSelectedPairs(*g.t.open(), b, rb, false, user).stale);
        QCOMPARE(g.records(), QString("0-0:3,0-1:2"));
        // Only ticked rows are read again: the unticked one keeps what the stale grid showed.
        QCOMPARE(g.left(rb, g.receiptKeys), QString("0=3,1=3"));
        QCOMPARE(writeOffInvariantBreak(g.t), QString());
    }

    // While another connection holds the write lock the run waits, then fails whole.
    void lockedDatabase()
    {
        Fixture f("A:5", "A:5");
        auto other = f.t.open();
        // This connection takes the write lock and holds it until the rollback below.
        other->beginImmediate();
        OpenLineRows is = f.rows(LineSide::Issue), rs = f.rows(LineSide::Receipt);
        // A second connection to the same file, built with 200 as its second argument. The run
        // below uses it, so it waits on the held lock and throws DbError.
        Db quick(Db::connStringForPath(f.t.path()), 200);
        QVERIFY_THROWS_EXCEPTION(DbError, WriteOffSelectedPairs(quick, is, rs, false, "1"));
        // The failed run leaves the ticks in place, so the same grids can be run again once the
        // lock is released.
        QCOMPARE(is[0][C::Tick], QString("1"));
        other->rollback();
        // After the rollback, the same grids write their one record.
        QCOMPARE(WriteOffSelectedPairs(quick, is, rs, false, "1").records, 1);
        QCOMPARE(writeOffInvariantBreak(f.t), QString());
    }

    // A voucher voided after the pick has no line to write off.
    void voidedMeanwhile()
    {
        Fixture f("A:5", "A:5");
        OpenLineRows is = f.rows(LineSide::Issue), rs = f.rows(LineSide::Receipt);
        // Voiding the head after the grid was read leaves its line no longer writable.
        f.t.open()->exec("UPDATE ckzz SET djzt = '作废'");
        const MatchingResult r = WriteOffSelectedPairs(*f.t.open(), is, rs, false, "1");
        QCOMPARE(r.records, 0);
        QVERIFY(r.stale);
        // The run drops the voided row from the grid and marks the result stale, writing no
        // record.
        QVERIFY(is.empty());
        QCOMPARE(f.t.count("hxzz"), 0);
    }

    void offsets_data()
    {
        QTest::addColumn<QString>("lines");       // the two ticked rows, upper first
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("record");      // larger-smaller:quantity (row indexes)
        QTest::addColumn<QString>("left");        // index=余数 of the rows left after the clean-up
        QTest::newRow("5 and -3") << "A:5,A:-3" << false << "" << "0-1:-3" << "0=2";
        // Size decides which line is larger, not sign: -4 outweighs 2, so 2 is moved and the upper
        // line keeps -2.
        QTest::newRow("-4 and 2") << "A:-4,A:2" << false << "" << "0-1:2" << "0=-2";
        // -6 is larger, so it is recorded first; 1 is moved, leaving -5.
        QTest::newRow("1 and -6") << "A:1,A:-6" << false << "" << "1-0:1" << "1=-5";
        // With equal sizes the upper row is taken as the larger, and both rows are cleared.
        QTest::newRow("tie: upper is larger") << "A:-5,A:5" << false << "" << "0-1:5" << "";
        QTest::newRow("receipt lines") << "A:2,A:-2" << true << "" << "0-1:-2" << "";
        // 1 already written off leaves a remainder of 4, which -6 absorbs, leaving -2.
        QTest::newRow("partly written off") << "A:5::1,A:-6" << false << "" << "1-0:4" << "1=-2";
        // Refusals write nothing, so both rows keep their remainders.
        QTest::newRow("same sign") << "A:2,A:3" << false << "红蓝对冲的两条记录余数同为正数或同为负数，不能对冲！" << ""
                                   << "0=2,1=3";
        QTest::newRow("other goods") << "A:2,B:-2" << false << "红蓝对冲的两条记录商品不同，不能对冲！" << ""
                                     << "0=2,1=-2";
    }
    void offsets()
    {
        QFETCH(QString, lines);
        QFETCH(bool, receipts);
        QFETCH(QString, refusal);
        QFETCH(QString, record);
        QFETCH(QString, left);
        // The two lines go to one side only, so the offset sees just those two rows.
        Fixture f(receipts ? QString() : lines, receipts ? lines : QString());
        const LineSide side = receipts ? LineSide::Receipt : LineSide::Issue;
        const auto& keys = receipts ? f.receiptKeys : f.issueKeys;
        OpenLineRows rows = f.rows(side);
        const OffsetResult r = OffsetRedBluePair(*f.t.open(), rows, side, "借用客户", loginState().CurrentUserKey);
        QCOMPARE(r.outcome.text, refusal);
        QCOMPARE(r.outcome.done(), refusal.isEmpty());
        // Drops the rows whose remainder the offset brought to zero before comparing what is left.
        DropExhaustedRows(rows);
        QCOMPARE(f.left(rows, keys), left);
        QStringList recorded;
        for (const TextRow& x : f.t.rows("SELECT ckxl, rkxl, hxshu, djmc, csmc, ckbm, rkbm FROM hxzf")) {
            recorded << QStringLiteral("%1-%2:%3").arg(f.indexOf(keys, x[0])).arg(f.indexOf(keys, x[1])).arg(x[2]);
            QCOMPARE(x[3], receipts ? QString("入库单") : QString("出库单"));
            QCOMPARE(x[4], QString("借用客户"));
            // The document numbers follow the larger and the smaller line.
            QCOMPARE(x[5], f.t.scalar(QStringLiteral("SELECT %1djbm FROM %1zz WHERE xulie = ?").arg(receipts ? "rk" : "ck"), {x[0]}));
            QCOMPARE(x[6], f.t.scalar(QStringLiteral("SELECT %1djbm FROM %1zz WHERE xulie = ?").arg(receipts ? "rk" : "ck"), {x[1]}));
        }
        QCOMPARE(recorded.join(','), record);
        QCOMPARE(writeOffInvariantBreak(f.t), QString());
    }

    // A line written off elsewhere down to 0 since the pick: nothing to move, nothing recorded.
    void offsetOfNothing()
    {
        // The grid is read before the run below writes the -3 issue line down to 0 against the -3
        // receipt.
        Fixture f("A:5,A:-3", "A:-3");
        OpenLineRows rows = f.rows(LineSide::Issue);
        OpenLineRows is = f.rows(LineSide::Issue, "01"), rs = f.rows(LineSide::Receipt);
        WriteOffSelectedPairs(*f.t.open(), is, rs, false, "1");
        const OffsetResult r = OffsetRedBluePair(*f.t.open(), rows, LineSide::Issue, "借用客户", "1");
        QVERIFY(!r.recorded);
        QVERIFY(r.outcome.done());
        // The stale grid still showed -3. The offset records nothing but still counts as done, and
        // it is flagged stale.
        QVERIFY(r.stale);
        QCOMPARE(f.t.count("hxzf"), 0);
        DropExhaustedRows(rows);
        // The row's remainder was brought up to date at 0, so the clean-up drops it and only 5
        // remains.
        QCOMPARE(f.left(rows, f.issueKeys), QString("0=5"));
        QCOMPARE(writeOffInvariantBreak(f.t), QString());
    }

    void dropExhaustedRows()
    {
        OpenLineRows rows;
        for (const char* remaining : {"0", "0", "5", "0", "", "-0"}) {
            QStringList r(C::Count, QString());
            r[C::Tick] = "1";
            r[C::Remaining] = QString::fromLatin1(remaining);
            rows.push_back(r);
        }
        // Every row is ticked, so all six count.
        QCOMPARE(CountSelectedRows(rows), 6);
        rows[0][C::Tick] = "x";
        // A tick of "x" still counts as selected, so any non-empty tick is taken as a selection.
        QCOMPARE(CountSelectedRows(rows), 6);
        DropExhaustedRows(rows);
        // The remainders "0" and "-0" are dropped, but an empty remainder is not treated as zero,
        // so two rows stay.
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0][C::Remaining], QString("5"));
        QCOMPARE(rows[1][C::Remaining], QString(""));
        // The clean-up also clears the ticks on the rows it keeps.
        QCOMPARE(CountSelectedRows(rows), 0);
    }

    void openLines()
    {
        TestDatabase t;
        LoanFirm firm(t);
        const qint64 other = seed::customer(t, "别的客户");
        firm.line("ck", "A", 5, "R1");
        // The last two arguments give a reference and the quantity already written off.
        firm.line("ck", "A", 5, "", 5);    // written off in full
        firm.line("ck", "B", -3);          // red line
        firm.line("ck", "A", 5, "", 7);    // written off beyond its quantity
        // The last argument puts the line under another customer, so it is left out of the list.
        firm.line("ck", "A", 4, "", 0, other);
        const qint64 voided = firm.line("ck", "A", 6);
        t.open()->exec("UPDATE ckzz SET djzt = '作废' WHERE xulie = ?", {voided});
        const OpenLineRows rows = readOpenLines(*t.open(), LineSide::Issue, "借用客户");
        // The line written off in full, the other customer's line and the voided line are left
        // out. Lines with a non-zero remainder stay, including the red one and the one written off
        // beyond its quantity.
        QCOMPARE(int(rows.size()), 3);
        // Column 3 is copied from the row itself and so is not checked.
        QCOMPARE(rows[0], (QStringList{"", "出库单", "2024-01-01", rows[0][3], "CK001", "借出", "R1", "1", "A", "商品A",
                                       "5", "0", "5"}));
        QCOMPARE(rows[1][C::Remaining], QString("-3"));
        // Written off 7 of 5 leaves a remainder of 5 - 7 = -2.
        QCOMPARE(rows[2][C::Loaded], QString("-2"));
        // Receipt headers carry the receipt wording, such as "入库数" at column 10.
        QCOMPARE(openLineHeaders(LineSide::Receipt).at(10), QString("入库数"));
    }
};

QTEST_GUILESS_MAIN(MatchingTest)
#include "test_matching.moc"
