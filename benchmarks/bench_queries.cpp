// Voucher queries on the large firm's database (10^6 voucher lines over three years), each beside
// its floor, the bare statement of the same result stepped through row by row:
//   - one month of issues in line mode into the query window's grid;
//   - a whole year of issues in voucher-list mode;
//   - every issue line of the whole history in line mode, with the resident memory it leaves, on
//     the large firm and on one whose issues alone have 10^6 lines.
// The databases are generated once and kept in the temporary folder, the large firm's being the
// one the voucher benchmarks use.
#include "../tools/datagen/large_database.h"
#include "common/database_setup.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "queries/voucher_query.h"
#include "queries/windows/query_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include "large_firm.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The large firm's database; with longHistory, one whose issues alone have 10^6 lines.
QString largeDatabase(bool longHistory)
{
    LargeDatabaseOptions options;
    if (longHistory)
        options.lines = 2250000;
    return cachedLargeDatabase(options);
}

// Queries only read: they run on the kept file itself.
void logIn(bool longHistory = false)
{
    LoginState& s = loginState();
    s.DbPath = largeDatabase(longHistory) + QLatin1Char(';');
    s.ConnString = Db::connStringForPath(s.DbPath);
    s.CurrentUserKey = QStringLiteral("10001");
    s.PriceRequired = QStringLiteral("1");
}

qint64 residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Search {
    QString from, to;
    QueryMode mode;
};

Search searchOf(int which)
{
    switch (which) {
    case 0: return {QStringLiteral("2025-06-01"), QStringLiteral("2025-06-30"), QueryMode::Lines};
    case 1: return {QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"), QueryMode::VoucherList};
    default: return {QString(), QString(), QueryMode::Lines}; // 2 and 3: the whole history
    }
}

// The search as the issue query window runs it on 查 询: checks, statement, grid, widths.
void BM_IssueQueryWindow(benchmark::State& state)
{
    logIn(state.range(0) == 3);
    const Search s = searchOf(int(state.range(0)));
    auto window = std::make_unique<Fywchack>();
    window->Text1[2]->setText(s.from);
    window->Text1[3]->setText(s.to);
    window->Check1->setChecked(s.mode == QueryMode::Lines);
    for (auto _ : state) {
        window->search();
        benchmark::DoNotOptimize(window->MSH1->Rows());
    }
    state.counters["rows"] = double(window->MSH1->Rows() - 1);
    state.counters["rss_MB"] = double(residentKb("VmRSS:")) / 1024;
    state.counters["peak_rss_MB"] = double(residentKb("VmHWM:")) / 1024;
}

// The floor: the same statement with the same bound values, every cell of every row fetched.
void BM_IssueQueryFloor(benchmark::State& state)
{
    logIn(state.range(0) == 3);
    const Search s = searchOf(int(state.range(0)));
    QueryFilters f;
    f.text[2] = s.from;
    f.text[3] = s.to;
    const QueryFilter filter = buildQueryFilter(VoucherKind::Issue, f);
    const QString sql = voucherQueryStatement(VoucherKind::Issue, s.mode, filter.text);
    qint64 rows = 0;
    for (auto _ : state) {
        Db db;
        QSqlQuery q = db.exec(sql, filter.binds);
        const int cols = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int c = 0; c < cols; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

// 0: one month in line mode, 1: a year of vouchers, 2: the whole history in line mode, 3: the same
// on a firm whose history holds 10^6 issue lines.
BENCHMARK(BM_IssueQueryFloor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_IssueQueryWindow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

