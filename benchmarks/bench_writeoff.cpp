// Write-off work on the large firm's database with its loan-and-return customers: listing one
// customer's open lines, 自动核销 over 500 × 500 ticked lines, the balance query over every issue
// line and the history of a year of write-offs. Each beside its floor: the bare SQL of the same
// result (or, for the run, the same statements), timed in the same run.
#include "../tools/datagen/large_database.h"
#include "common/database_setup.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "writeoff/balance_query.h"
#include "writeoff/matching_engine.h"
#include "writeoff/open_lines.h"
#include "writeoff/writeoff_history.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "large_firm.h"

#include <benchmark/benchmark.h>

namespace {

namespace C = OpenLineColumn;
// The customer whose open lines every write-off benchmark here reads and ticks; the run and floor
// benchmarks need it to have open lines on both the issue and the receipt side.
const QString kCustomer = QStringLiteral("借用客户1");

// A copy of the database for this run.
struct Workbench {
    // Holds this run's copy of the database, which is removed with the folder when the Workbench
    // is destroyed.
    QTemporaryDir dir;
    QString connString;
    // The smallest user key in bduser. It is read once, recorded as the user on every write-off
    // run, and placed in the login state by use().
    QString userKey;

    Workbench()
    {
        const QString path = dir.filePath(QStringLiteral("db1.mdb"));
        QFile::copy(cachedLargeDatabase(), path);
        // The path gets the trailing ';' form that DbPath also holds in use().
        connString = Db::connStringForPath(path + QLatin1Char(';'));
        Db db(connString);
        userKey = *db.scalar(QStringLiteral("SELECT min(xulie) FROM bduser"));
    }

    // Points the shared login state at this copy. workbench() calls it on every access, so each
    // benchmark works on this copy even if something else set the login state in between.
    void use() const
    {
        LoginState& s = loginState();
        s.DbPath = Db::pathFromConnString(connString) + QLatin1Char(';');
        s.ConnString = connString;
        s.CurrentUserKey = userKey;
    }
};

Workbench& workbench()
{
    // Built on first use only. The copy is made once per process and shared by every benchmark
    // here, so whatever one benchmark writes stays for the next; the write-off benchmarks reverse
    // their runs for that reason.
    static Workbench bench;
    bench.use();
    return bench;
}

// Steps through every row of a statement, touching every value: the floor of a query.
qint64 stepAll(Db& db, const QString& sql, const QVariantList& binds = {})
{
    // Every value of every row goes through DoNotOptimize, so the reads cannot be dropped; for
    // example, 3 rows of 9 columns means 27 value reads and a return of 3.
    QSqlQuery q = db.exec(sql, binds);
    qint64 n = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    return n;
}

// p is the side's table prefix: "ck" reads ckzz/ckmx, "rk" reads rkzz/rkmx. Only lines whose
// quantity still differs from their written-off quantity are kept, with the difference as the last
// column.
QString openLinesSql(const QString& p)
{
    return QStringLiteral("SELECT z.%1date, z.xulie, z.%1djbm, t.bsmc, z.%1bz1, m.xuhao, f.spbm, f.spmc, "
                          "m.%1shu - m.hxshu FROM bdcust c JOIN %1zz z ON z.custbm = c.xulie "
                          "JOIN %1mx m ON m.%1xulie = z.xulie JOIN bdcombo t ON t.xulie = z.%1lx "
                          "JOIN bdfoods f ON f.xulie = m.spbm "
                          "WHERE c.csmc = ? AND z.djzt = '正常' AND m.%1shu <> m.hxshu ORDER BY z.%1date")
        .arg(p);
}

// Picking the customer: both open-line lists read and shown in their grids.
void BM_ListOpenLines(benchmark::State& state)
{
    Workbench& w = workbench();
    GridWidget issues, receipts;
    // Headers are set once, outside the loop, so only the reading and the grid fill are timed.
    issues.setHeaders(openLineHeaders(LineSide::Issue));
    receipts.setHeaders(openLineHeaders(LineSide::Receipt));
    for (auto _ : state) {
        // A new connection in each iteration, in both this benchmark and its floor, keeps the
        // opening cost on both sides of the comparison.
        Db db(w.connString);
        issues.setDataRows(readOpenLines(db, LineSide::Issue, kCustomer));
        receipts.setDataRows(readOpenLines(db, LineSide::Receipt, kCustomer));
    }
    state.counters["lines"] = double(issues.Rows() - 1 + receipts.Rows() - 1);
}
BENCHMARK(BM_ListOpenLines)->Unit(benchmark::kMillisecond);

void BM_ListOpenLines_Floor(benchmark::State& state)
{
    Workbench& w = workbench();
    qint64 n = 0;
    for (auto _ : state) {
        Db db(w.connString);
        // Issue side then receipt side, as in BM_ListOpenLines; the summed row count is comparable
        // with its "lines" counter.
        n = stepAll(db, openLinesSql("ck"), {kCustomer}) + stepAll(db, openLinesSql("rk"), {kCustomer});
    }
    state.counters["lines"] = double(n);
}
BENCHMARK(BM_ListOpenLines_Floor)->Unit(benchmark::kMillisecond);

// The customer's 500 open issue lines and 500 open receipt lines, every one ticked.
void tickedLines(const Workbench& w, OpenLineRows& issues, OpenLineRows& receipts)
{
    Db db(w.connString);
    // Read fresh each time, so the rows carry the lines' current written-off quantities.
    issues = readOpenLines(db, LineSide::Issue, kCustomer);
    receipts = readOpenLines(db, LineSide::Receipt, kCustomer);
    // Every row on both sides gets "1" in its tick column.
    for (auto* rows : {&issues, &receipts})
        for (QStringList& r : *rows)
            r[C::Tick] = QStringLiteral("1");
}

// 自动核销 over 500 × 500 ticked lines; between runs the run is reversed (not timed).
void BM_AutoWriteOff(benchmark::State& state)
{
    Workbench& w = workbench();
    int records = 0;
    size_t issueCount = 0, receiptCount = 0;
    for (auto _ : state) {
        // The read and the ticking are left out of the timing; only opening the connection and the
        // engine call are measured.
        state.PauseTiming();
        OpenLineRows issues, receipts;
        tickedLines(w, issues, receipts);
        issueCount = issues.size();
        receiptCount = receipts.size();
        state.ResumeTiming();
        Db db(w.connString);
        const MatchingResult r = WriteOffSelectedPairs(db, issues, receipts, false, w.userKey);
        records = r.records;
        state.PauseTiming();
        // Undoes the run by its number, outside the timing, so each iteration starts from the same
        // open lines; without this, the next iteration would find them already written off.
        reverseWriteOff(db, matchKindText(), r.number);
        state.ResumeTiming();
    }
    // The counters hold the values of the last iteration.
    state.counters["issues"] = double(issueCount);
    state.counters["receipts"] = double(receiptCount);
    state.counters["records"] = double(records);
}
BENCHMARK(BM_AutoWriteOff)->Unit(benchmark::kMillisecond);

// The same statements as the run, precomputed: one transaction that reads the outstanding
// quantity of the 1,000 lines and writes the run's records and line updates.
void BM_AutoWriteOff_Floor(benchmark::State& state)
{
    Workbench& w = workbench();
    OpenLineRows issues, receipts;
    tickedLines(w, issues, receipts);
    std::vector<TextRow> records;
    {
        Db db(w.connString);
        // One real run, before timing, captures the records it writes, in insertion order (rowid).
        // It is then reversed, and the lines are read again so they match the state after the
        // reversal.
        const MatchingResult r = WriteOffSelectedPairs(db, issues, receipts, false, w.userKey);
        records = db.rows(QStringLiteral("SELECT ckxl, ckxh, rkxl, rkxh, hxshu FROM hxzz WHERE hxdh = ? ORDER BY rowid"),
                          {r.number});
        reverseWriteOff(db, matchKindText(), r.number);
    }
    tickedLines(w, issues, receipts);
    for (auto _ : state) {
        Db db(w.connString);
        db.transaction([&] {
            // One prepared read per side, picked by side: 0 for the issue rows, then 1 for the
            // receipt rows, following the order of the outer loop.
            QSqlQuery read[2] = {QSqlQuery(db.handle()), QSqlQuery(db.handle())};
            read[0].prepare(QStringLiteral("SELECT ckshu - hxshu FROM ckmx WHERE ckxulie = ? AND xuhao = ?"));
            read[1].prepare(QStringLiteral("SELECT rkshu - hxshu FROM rkmx WHERE rkxulie = ? AND xuhao = ?"));
            int side = 0;
            for (const OpenLineRows* rows : {&issues, &receipts}) {
                for (const QStringList& r : *rows) {
                    read[side].bindValue(0, r[C::Key].toLongLong());
                    read[side].bindValue(1, r[C::LineNo].toLongLong());
                    read[side].exec();
                    // Moves to the line's single row so that its value can be fetched.
                    read[side].next();
                    benchmark::DoNotOptimize(read[side].value(0));
                }
                ++side;
            }
            QSqlQuery insert(db.handle()), addIssue(db.handle()), addReceipt(db.handle());
            // A fixed time and the number 'floor' go on every record; the reversal after each
            // iteration undoes the records by that number.
            insert.prepare(QStringLiteral("INSERT INTO hxzz (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu) "
                                          "VALUES ('2026-01-01 00:00:00', 'floor', ?, ?, ?, ?, ?, ?)"));
            // Adds a record's quantity to the line's written-off quantity, rounded to 9 decimal
            // places.
            addIssue.prepare(QStringLiteral("UPDATE ckmx SET hxshu = round(hxshu + ?, 9) WHERE ckxulie = ? AND xuhao = ?"));
            addReceipt.prepare(QStringLiteral("UPDATE rkmx SET hxshu = round(hxshu + ?, 9) WHERE rkxulie = ? AND xuhao = ?"));
            for (const TextRow& r : records) {
                const QVariantList v{w.userKey, r[0], r[1], r[2], r[3], r[4]};
                for (int i = 0; i < v.size(); ++i)
                    insert.bindValue(i, v[i]);
                insert.exec();
                for (auto [q, key, line] : {std::tuple{&addIssue, 0, 1}, {&addReceipt, 2, 3}}) {
                    q->bindValue(0, r[4].toDouble());
                    q->bindValue(1, r[key].toLongLong());
                    q->bindValue(2, r[line].toLongLong());
                    q->exec();
                }
            }
        });
        state.PauseTiming();
        reverseWriteOff(db, matchKindText(), QStringLiteral("floor"));
        state.ResumeTiming();
    }
    // The record count comes from the captured run made before timing.
    state.counters["records"] = double(records.size());
}
BENCHMARK(BM_AutoWriteOff_Floor)->Unit(benchmark::kMillisecond);

// The balance query over every issue line (type box emptied): query and grid fill.
void BM_BalanceQuery(benchmark::State& state)
{
    Workbench& w = workbench();
    // The search is built once from an empty input, so building the SQL stays out of the timing;
    // the floor runs this same sql and binds.
    const BalanceSearch s = buildBalanceSearch({});
    GridWidget grid;
    grid.setHeaders(balanceHeaders(balanceKindText(false)));
    for (auto _ : state) {
        Db db(w.connString);
        grid.setDataRows(balanceRows(db, s));
    }
    state.counters["rows"] = double(grid.Rows() - 1);
}
BENCHMARK(BM_BalanceQuery)->Unit(benchmark::kMillisecond);

void BM_BalanceQuery_Floor(benchmark::State& state)
{
    Workbench& w = workbench();
    const BalanceSearch s = buildBalanceSearch({});
    qint64 n = 0;
    for (auto _ : state) {
        Db db(w.connString);
        n = stepAll(db, s.sql, s.binds);
    }
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_BalanceQuery_Floor)->Unit(benchmark::kMillisecond);

// The history of a year of write-offs (2025), listed into its grid.
HistoryInput yearOfWriteOffs()
{
    HistoryInput in;
    // The same kind text that the write-off runs and reversals use.
    in.kind = matchKindText();
    in.writeOffFrom = QStringLiteral("2025-01-01");
    in.writeOffTo = QStringLiteral("2026-01-01");
    return in;
}

void BM_WriteOffHistory(benchmark::State& state)
{
    Workbench& w = workbench();
    const HistorySearch s = buildHistorySearch(yearOfWriteOffs());
    GridWidget grid;
    grid.setHeaders(historyListHeaders());
    for (auto _ : state) {
        // The history benchmark and its floor open Db with the same second argument, so the two
        // stay comparable.
        Db db(w.connString, 300000);
        grid.setDataRows(historyRows(db, s, matchKindText()));
    }
    state.counters["rows"] = double(grid.Rows() - 1);
}
BENCHMARK(BM_WriteOffHistory)->Unit(benchmark::kMillisecond);

void BM_WriteOffHistory_Floor(benchmark::State& state)
{
    Workbench& w = workbench();
    const HistorySearch s = buildHistorySearch(yearOfWriteOffs());
    qint64 n = 0;
    for (auto _ : state) {
        Db db(w.connString, 300000);
        n = stepAll(db, s.sql, s.binds);
    }
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_WriteOffHistory_Floor)->Unit(benchmark::kMillisecond);

} // namespace
