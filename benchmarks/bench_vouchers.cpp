// Voucher work on a large firm's database (10^4 goods, 10^3 customers, 20 warehouses, 10^6
// voucher lines): saving a 50-line issue with the stock check on, reopening it, and the goods
// lookup of the line editor. The generated database is kept in the system's temporary folder
// and reused by later runs; each run works on a copy of it.
#include "large_firm.h"
#include "common/database_setup.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "masterdata/windows/goods_window.h"
#include "vouchers/voucher_reader.h"
#include "vouchers/voucher_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVoucherLines = 50;

// A copy of the large database for this run, logged in with the stock check on, and a 50-line
// issue voucher the copy holds stock for.
struct Workbench {
    QTemporaryDir dir;
    VoucherSaveInput issue;
    QString savedKey;

    Workbench()
    {
        const QString path = dir.filePath(QStringLiteral("db1.mdb"));
        QFile::copy(cachedLargeDatabase(), path);
        LoginState& s = loginState();
        s.DbPath = path + QLatin1Char(';');
        s.ConnString = Db::connStringForPath(s.DbPath);
        s.CurrentUserName = QStringLiteral("系统管理员");
        s.PriceRequired = QStringLiteral("1");
        s.UnitConversion = QStringLiteral("0");
        s.AutoVoucherNumber = QStringLiteral("1");
        s.NoNegativeStock = QStringLiteral("1");

        Db db;
        const QString customer = *db.scalar(QStringLiteral("SELECT csmc FROM bdcust ORDER BY xulie LIMIT 1"));
        issue.kind = VoucherKind::Issue;
        issue.date = QStringLiteral("2025-12-31");
        issue.typeName = QStringLiteral("销售出库");
        issue.counterpart = customer;
        issue.warehouse = QStringLiteral("1号仓库");
        const auto goods = db.rows(QStringLiteral("SELECT spbm, spmc, spgg, jldw, bbprice FROM bdfoods "
                                                  "WHERE xulie % 197 = 0 ORDER BY xulie LIMIT ?"),
                                   {kVoucherLines});
        for (const TextRow& g : goods)
            issue.gridRows.push_back({QString(), g[0], g[1], g[2], g[3], QStringLiteral("1"), g[4], QString()});

        // Enough stock of those goods for every issue the benchmarks save.
        VoucherSaveInput receipt = issue;
        receipt.kind = VoucherKind::Receipt;
        receipt.typeName = QStringLiteral("采购入库");
        for (QStringList& row : receipt.gridRows)
            row[5] = QStringLiteral("1000000");
        const VoucherSaveResult r = saveVoucher(receipt);
        if (!r.outcome.done())
            throw DbError(r.outcome.text);
        savedKey = saveIssue(issue).key;
    }

    static VoucherSaveResult saveIssue(const VoucherSaveInput& input)
    {
        const VoucherSaveResult r = saveVoucher(input);
        if (!r.outcome.done())
            throw DbError(r.outcome.text);
        return r;
    }
};

Workbench& workbench()
{
    static Workbench bench;
    return bench;
}

void BM_SaveNewIssueVoucher(benchmark::State& state)
{
    Workbench& w = workbench();
    for (auto _ : state)
        benchmark::DoNotOptimize(Workbench::saveIssue(w.issue).key);
}
BENCHMARK(BM_SaveNewIssueVoucher)->Unit(benchmark::kMillisecond);

void BM_SaveIssueVoucherAgain(benchmark::State& state)
{
    Workbench& w = workbench();
    VoucherSaveInput input = w.issue;
    input.key = w.savedKey;
    input.number = QStringLiteral("BENCH-1");
    for (auto _ : state)
        benchmark::DoNotOptimize(Workbench::saveIssue(input).key);
}
BENCHMARK(BM_SaveIssueVoucherAgain)->Unit(benchmark::kMillisecond);

void BM_ReopenIssueVoucher(benchmark::State& state)
{
    Workbench& w = workbench();
    for (auto _ : state) {
        const auto v = readVoucher(VoucherKind::Issue, w.savedKey);
        if (!v || v->lines.size() != size_t(kVoucherLines))
            state.SkipWithError("voucher not read back");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ReopenIssueVoucher)->Unit(benchmark::kMillisecond);

// The line editor's lookup of what was typed into a goods cell: by name (many matches) or by
// code (few).
void BM_GoodsLookup(benchmark::State& state)
{
    workbench();
    const QString typed = state.range(0) == 0 ? QStringLiteral("螺丝") : QStringLiteral("SP0012");
    const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
    size_t found = 0;
    for (auto _ : state) {
        Db db;
        found = db.rows(QStringLiteral("select spbm, spmc, spgg, jldw, bbprice from bdfoods where spmc like ? or spbm "
                                       "like ?"),
                        {pattern, pattern})
                    .size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = double(found);
}
BENCHMARK(BM_GoodsLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening the goods window on the large firm's 10^4 goods: its load fills the list.
void BM_OpenGoodsWindow(benchmark::State& state)
{
    workbench();
    int rows = 0;
    for (auto _ : state) {
        Fbdsp window;
        rows = window.MSH1->Rows();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenGoodsWindow)->Unit(benchmark::kMillisecond);

} // namespace
