// Fills a scratch database the size of a large firm's log and measures the grid work on it:
//   qh_bench [--benchmark_filter=...]
#include "common/database_setup.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Points at the temporary directory that main owns. It is set before any benchmark runs, so
// databaseWithLogRows can use it; until then it is null.
QTemporaryDir* scratch = nullptr;

QString databaseWithLogRows(int rows)
{
    // The file name carries the row count, so each count builds its database once and later calls
    // reuse it. For example, 100000 rows gives log100000.mdb.
    const QString path = scratch->filePath(QStringLiteral("log%1.mdb").arg(rows));
    if (QFile::exists(path))
        return path;
    createDatabase(path, QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("bench"));
    Db db(Db::connStringForPath(path));
    // All inserts share one transaction. Months cycle through 1..12 and days through 1..28, so
    // every date is valid: i = 13 gives 2026-02-14.
    db.transaction([&] {
        for (int i = 0; i < rows; ++i)
            db.exec(QStringLiteral("INSERT INTO bdusjl (dddate, bsus, dowhy, ipus) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("2026-%1-%2 10:00:00").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                     QStringLiteral("u%1 用户%1").arg(i % 20), QStringLiteral("出库单删除--%1").arg(i),
                     QStringLiteral("192.168.0.%1  name: host%1").arg(i % 250)});
    });
    return path;
}

// Refills one grid from the query, over a log of state.range(0) rows, as often as it is timed.
void refillLogGrid(benchmark::State& state, const QString& sql, const QVariantList& binds = {})
{
    // The database is built before the timed loop, so only the refills are measured.
    loginState().ConnString = Db::connStringForPath(databaseWithLogRows(int(state.range(0))));
    GridWidget grid;
    for (auto _ : state) {
        // A fresh Db in every iteration puts the connection cost into each timing.
        Db db;
        grid.fillFromQuery(db, sql, binds);
        benchmark::DoNotOptimize(grid.Rows());
    }
    // Reports rows per second: iterations times the row count of the log.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LogGridFill(benchmark::State& state) { refillLogGrid(state, QStringLiteral("SELECT * FROM bdusjl")); }
BENCHMARK(BM_LogGridFill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LogSearchByContent(benchmark::State& state)
{
    refillLogGrid(state, QStringLiteral("SELECT * FROM bdusjl WHERE dddate >= ? AND dowhy LIKE ?"),
                  {QStringLiteral("2026-06-01"), QStringLiteral("%删除%")});
}
BENCHMARK(BM_LogSearchByContent)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The directory and its databases last until main returns.
    scratch = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
