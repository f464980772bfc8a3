// The stock reports on a large firm's database (10^4 goods, 20 warehouses, 10^6 voucher lines),
// each beside its floor: the plain grouped SQL over the voucher lines that gives the same numbers,
// timed in the same run. The reports read the kept totals; a 50-line issue is saved with the
// totals kept (its floor: the same save on a copy whose totals are not kept).
#include "large_firm.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/stock_totals.h"
#include "stock/current_stock.h"
#include "stock/flow_report.h"
#include "stock/over_short.h"
#include "vouchers/voucher_save.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The user key that the reports and the ledger filter on.
const QString kUser = QStringLiteral("1");
// The month the flow report, the ledger and their floors cover.
const QString kMonthStart = QStringLiteral("2025-06-01");
const QString kMonthEnd = QStringLiteral("2025-06-30");
// Chosen by name. The one-warehouse floor resolves its id through bdck.
const QString kWarehouse = QStringLiteral("3号仓库");

// Every movement straight from the lines and headers: kind, goods, warehouse, signed quantity,
// header date, line status, header status.
const QString kLineMoves = QStringLiteral(
    "SELECT 1 AS kind, m.spbm AS goods, h.ckmc AS warehouse, m.rkshu AS qty, h.rkdate AS d, m.djzt AS ls, h.djzt AS hs"
    "  FROM rkmx m JOIN rkzz h ON h.xulie = m.rkxulie"
    " UNION ALL SELECT 2, m.spbm, h.rkmc, m.dbshu, h.dbdate, m.djzt, h.djzt FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie"
    " UNION ALL SELECT 3, m.spbm, h.ckmc, -m.ckshu, h.ckdate, m.djzt, h.djzt FROM ckmx m JOIN ckzz h ON h.xulie = m.ckxulie"
    " UNION ALL SELECT 4, m.spbm, h.ckmc, -m.dbshu, h.dbdate, m.djzt, h.djzt FROM dbmx m JOIN dbzz h ON h.xulie = m.dbxulie");

// Works on a copy of the cached large database, so building the totals and saving vouchers leave
// the cached file as it was.
struct StockBench {
    QTemporaryDir dir;
    QString path;
    StockBench()
    {
        path = dir.filePath(QStringLiteral("db1.mdb"));
        QFile::copy(cachedLargeDatabase(), path);
        // Points the login state at the copy before the first Db is opened.
        use();
        Db db;
        // Builds the kept totals once, in setup, so the timed reports only read them.
        ensureStockTotals(db);
    }
    // Settings for later calls: price required, no unit conversion, automatic voucher numbers and
    // no negative stock. The save benchmarks depend on these.
    void use() const
    {
        LoginState& s = loginState();
        s.DbPath = path + QLatin1Char(';');
        s.ConnString = Db::connStringForPath(s.DbPath);
        s.CurrentUserKey = kUser;
        s.CurrentUserName = QStringLiteral("系统管理员");
        s.PriceRequired = QStringLiteral("1");
        s.UnitConversion = QStringLiteral("0");
        s.AutoVoucherNumber = QStringLiteral("1");
        s.NoNegativeStock = QStringLiteral("1");
    }
};

StockBench& bench()
{
    // Built once. use() runs on every call because other benchmarks re-point the login state.
    static StockBench b;
    b.use();
    return b;
}

// Reports the row count of the last iteration.
void countRows(benchmark::State& state, size_t rows) { state.counters["rows"] = double(rows); }

// ---- current stock ------------------------------------------------------------------------

void BM_CurrentStock(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // warehousesInUse is counted inside the loop, so its cost is part of the timing.
        rows = currentStockRows(db, warehousesInUse(db), {}).size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_CurrentStock)->Unit(benchmark::kMillisecond);

void BM_CurrentStockFloor(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // Sums the signed quantities per goods and warehouse over lines whose line status is 正常.
        // SQLite's total() gives 0.0, not NULL, when every value is null.
        rows = db.rows(QStringLiteral("SELECT goods, warehouse, total(qty) FROM (%1) WHERE ls = '正常' GROUP BY goods, warehouse")
                           .arg(kLineMoves))
                   .size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_CurrentStockFloor)->Unit(benchmark::kMillisecond);

// ---- over-stock and shortage ----------------------------------------------------------------

void BM_OverShort(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        rows = overShortReport(db, OverShort::Short, {}).rows.size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_OverShort)->Unit(benchmark::kMillisecond);

void BM_OverShortFloor(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // Keeps only warehouses with jsyesno = 0 and sums per goods across them.
        rows = db.rows(QStringLiteral("SELECT s.goods, total(s.qty) FROM (%1) s JOIN bdck w ON w.xulie = s.warehouse"
                                      " WHERE s.ls = '正常' AND w.jsyesno = 0 GROUP BY s.goods")
                           .arg(kLineMoves))
                   .size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_OverShortFloor)->Unit(benchmark::kMillisecond);

// ---- flow report ------------------------------------------------------------------------------
// Arg 0: all warehouses, 1: one warehouse. Transfers included.

FlowQuery flowQuery(bool oneWarehouse, const QString& start)
{
    // The end is always the month's end. An empty start takes the whole history.
    FlowQuery q;
    q.start = start;
    q.end = kMonthEnd;
    q.transfers = true;
    if (oneWarehouse)
        q.warehouse = kWarehouse;
    return q;
}

void BM_FlowReportMonth(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // Arg 1 limits the report to kWarehouse.
        rows = runFlowQuery(db, kUser, flowQuery(state.range(0) == 1, kMonthStart)).rows.size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_FlowReportMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same numbers from the lines: opening before the start, in and out within the month.
void flowFloor(benchmark::State& state, const QString& start)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // Three start values fill the three CASE placeholders and the end fills d <= ?. With arg 1
        // the warehouse name comes last, giving {start, start, start, end, kWarehouse}.
        Binds binds{start, start, start, kMonthEnd};
        // Filters on header status, unlike the current-stock floor, which filters on line status.
        QString where = QStringLiteral("hs = '正常' AND d <= ?");
        if (state.range(0) == 1) {
            where += QStringLiteral(" AND warehouse = (SELECT xulie FROM bdck WHERE ckmc = ?)");
            binds << kWarehouse;
        }
        // Opening stock is the signed quantity before the start. Incoming stock is the positive
        // quantities from the start on, and outgoing stock is the negated negative ones.
        rows = db.rows(QStringLiteral("SELECT goods, total(CASE WHEN d < ? THEN qty END),"
                                      " total(CASE WHEN d >= ? AND qty > 0 THEN qty END),"
                                      " total(CASE WHEN d >= ? AND qty < 0 THEN -qty END)"
                                      " FROM (%1) WHERE %2 GROUP BY goods")
                           .arg(kLineMoves, where),
                       binds)
                   .size();
    }
    countRows(state, rows);
}

void BM_FlowReportMonthFloor(benchmark::State& state) { flowFloor(state, kMonthStart); }
BENCHMARK(BM_FlowReportMonthFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An empty start date: every line up to the end date goes into the journal.
void BM_FlowReportAllHistory(benchmark::State& state)
{
    bench();
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        rows = runFlowQuery(db, kUser, flowQuery(false, QString())).rows.size();
    }
    countRows(state, rows);
}
// Two runs, so that one of them also empties the journal of the other's whole history.
BENCHMARK(BM_FlowReportAllHistory)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FlowReportAllHistoryFloor(benchmark::State& state) { flowFloor(state, QString()); }
// Only the all-warehouse case is timed.
BENCHMARK(BM_FlowReportAllHistoryFloor)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- ledger of one goods item -------------------------------------------------------------------

void BM_Ledger(benchmark::State& state)
{
    bench();
    QString code, opening;
    {
        Db db;
        // Outside the timed loop. Takes the goods code and the opening value from columns 0 and 5
        // of the month report's first row.
        const FlowResult r = runFlowQuery(db, kUser, flowQuery(false, kMonthStart));
        code = r.rows.front().at(0);
        opening = r.rows.front().at(5);
    }
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        rows = ledgerRows(db, kUser, code, kMonthStart, opening).size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_Ledger)->Unit(benchmark::kMillisecond);

void BM_LedgerFloor(benchmark::State& state)
{
    bench();
    QString goods;
    {
        Db db;
        // Picks the id, not the code, of the lowest-coded goods item that has a jxc row for kUser.
        goods = *db.scalar(QStringLiteral("SELECT f.xulie FROM bdfoods f JOIN jxc j ON j.spbm = f.spbm WHERE j.usbm = ? "
                                          "ORDER BY f.spbm LIMIT 1"),
                           {kUser});
    }
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        // Moves of that goods item within the month, in date order and then by kind.
        rows = db.rows(QStringLiteral("SELECT * FROM (%1) WHERE goods = ? AND hs = '正常' AND d >= ? AND d <= ? ORDER BY d, kind")
                           .arg(kLineMoves),
                       {goods, kMonthStart, kMonthEnd})
                   .size();
    }
    countRows(state, rows);
}
BENCHMARK(BM_LedgerFloor)->Unit(benchmark::kMillisecond);

// ---- saving a 50-line issue -----------------------------------------------------------------------
// Arg 1: with the totals kept; arg 0 (the floor): the same save on a copy whose totals triggers do
// nothing, once the receipt that gives the stock is in. (A save builds missing triggers first, so
// they stay, emptied.)

void emptyStockTotalTriggers(Db& db)
{
    // For each stock_totals_ trigger, keeps the text before the word BEGIN and recreates it with a
    // body that does nothing. For example, "CREATE TRIGGER t AFTER INSERT ON ckmx BEGIN … END"
    // becomes "CREATE TRIGGER t AFTER INSERT ON ckmx BEGIN SELECT 1; END". The \b keeps words that
    // only contain BEGIN from matching.
    for (const TextRow& t : db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                                   "AND name LIKE 'stock_totals_%'"))) {
        const QString head = t[1].left(t[1].indexOf(QRegularExpression(QStringLiteral("\\bBEGIN\\b"))));
        db.exec(QStringLiteral("DROP TRIGGER ") + t[0]);
        db.exec(head + QStringLiteral("BEGIN SELECT 1; END"));
    }
}

struct SaveBench {
    QTemporaryDir dir;
    QString path;
    VoucherSaveInput issue;
    explicit SaveBench(bool kept)
    {
        path = dir.filePath(QStringLiteral("db1.mdb"));
        // Copies the stock bench's file, whose totals are already built.
        QFile::copy(bench().path, path);
        use();
        Db db;
        const QString customer = *db.scalar(QStringLiteral("SELECT csmc FROM bdcust ORDER BY xulie LIMIT 1"));
        // Before any issue, a receipt brings in 1000000 of each of up to 50 goods (ids divisible
        // by 197) into 1号仓库. With negative stock forbidden, this lets many timed issues succeed.
        issue.kind = VoucherKind::Receipt;
        issue.date = QStringLiteral("2025-12-31");
        issue.typeName = QStringLiteral("采购入库");
        issue.counterpart = customer;
        issue.warehouse = QStringLiteral("1号仓库");
        for (const TextRow& g : db.rows(QStringLiteral("SELECT spbm, spmc, spgg, jldw, bbprice FROM bdfoods "
                                                       "WHERE xulie % 197 = 0 ORDER BY xulie LIMIT 50")))
            issue.gridRows.push_back({QString(), g[0], g[1], g[2], g[3], QStringLiteral("1000000"), g[4], QString()});
        // Throws DbError to stop setup if the receipt is refused.
        if (!saveVoucher(issue).outcome.done())
            throw DbError(QStringLiteral("receipt not saved"));
        // The triggers are emptied only after the receipt, so its stock is still in the totals.
        if (!kept)
            emptyStockTotalTriggers(db);
        issue.kind = VoucherKind::Issue;
        issue.typeName = QStringLiteral("销售出库");
        // Column 5 is the quantity: each line of the timed issue takes 1.
        for (QStringList& row : issue.gridRows)
            row[5] = QStringLiteral("1");
    }
    void use() const
    {
        // bench() re-points the login state at the stock copy, so this copy must be set after it.
        bench();
        LoginState& s = loginState();
        s.DbPath = path + QLatin1Char(';');
        s.ConnString = Db::connStringForPath(s.DbPath);
    }
};

void BM_SaveIssue50Lines(benchmark::State& state)
{
    // One bench per argument, built lazily on first use and kept for the whole process.
    static std::unique_ptr<SaveBench> kept, plain;
    auto& b = state.range(0) == 1 ? kept : plain;
    if (!b)
        b = std::make_unique<SaveBench>(state.range(0) == 1);
    b->use();
    for (auto _ : state) {
        // Saves the same input in every iteration, so each one adds another issue of 1 per goods
        // item.
        const VoucherSaveResult r = saveVoucher(b->issue);
        if (!r.outcome.done())
            state.SkipWithError("issue not saved");
    }
}
BENCHMARK(BM_SaveIssue50Lines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
