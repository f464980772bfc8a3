// Cross-tab statistics on a large firm's database (10^4 goods, 10^3 customers, 20 warehouses,
// 10^6 voucher lines, about 450 000 of them issue lines): goods type × month over every issue
// line, and goods × warehouse over one year, each from 查询 to the finished grid of the issue
// statistics window. Beside each, in the same run, its floors: the system's two plain
// statements (horizontal values, then the detail rows over the full join), and the bare
// statement that groups the lines by goods and month (or warehouse) first and then by the
// names. The generated database is kept in the system's temporary folder and reused.
#include "large_firm.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/prompt.h"
#include "statistics/crosstab_layout.h"
#include "statistics/crosstab_query.h"
#include "statistics/statistics_connection.h"
#include "statistics/windows/statistics_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Swallows the message boxes of the timed window.
class SilentPrompt : public Prompt::Backend {
public:
    void message(QWidget*, const QString& text, const QString&, Prompt::Icon) override { last = text; }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> chooseFile(QWidget*, const Prompt::FileRequest&) override { return std::nullopt; }
    QString last;
};

struct StatisticsBench {
    std::shared_ptr<SilentPrompt> prompt = std::make_shared<SilentPrompt>();

    StatisticsBench()
    {
        LoginState& s = loginState();
        s.DbPath = cachedLargeDatabase() + QLatin1Char(';');
        s.ConnString = Db::connStringForPath(s.DbPath);
        s.CurrentUserName = QStringLiteral("系统管理员");
        s.PriceRequired = QStringLiteral("1");
        Prompt::install(prompt);
        // Read the voucher tables once so that no benchmark pays for bringing the file in.
        Db db;
        for (const char* sql : {"SELECT sum(length(ckdate)), sum(custbm), sum(ckmc) FROM ckzz",
                                "SELECT sum(ckxulie), sum(spbm), sum(ckshu * ckprice) FROM ckmx",
                                "SELECT count(*) FROM ckmx INDEXED BY ckmx_header WHERE ckxulie > 0",
                                "SELECT count(*) FROM ckzz INDEXED BY ckzz_date WHERE ckdate > ''"})
            db.rows(QString::fromLatin1(sql));
    }
};

// The bench, with the login state pointed at the large firm again (other benchmarks of the same
// run point it at their own copies).
StatisticsBench& bench()
{
    static StatisticsBench b;
    LoginState& s = loginState();
    s.DbPath = cachedLargeDatabase() + QLatin1Char(';');
    s.ConnString = Db::connStringForPath(s.DbPath);
    s.PriceRequired = QStringLiteral("1");
    Prompt::install(b.prompt);
    return b;
}

struct Case {
    QString horizontal;
    QString vertical;
    QString start;
    QString end;
};
const Case kTypeByMonth{QStringLiteral("出库月份"), QStringLiteral("商品类型"), QStringLiteral("2023-01-01"),
                        QStringLiteral("2025-12-31")};
const Case kGoodsByWarehouse{QStringLiteral("仓库名称"), QStringLiteral("商品编码"), QStringLiteral("2025-01-01"),
                             QStringLiteral("2025-12-31")};

CrossTabRequest requestOf(const Case& c)
{
    CrossTabRequest r;
    r.kind = VoucherKind::Issue;
    r.horizontal = {c.horizontal};
    r.verticals = {c.vertical};
    r.startText = c.start;
    r.endText = c.end;
    return r;
}

// 查询 in the issue statistics window, to the finished grid.
void windowQuery(benchmark::State& state, const Case& c)
{
    StatisticsBench& b = bench();
    Fywtjck window;
    window.List3->addItem(c.horizontal);
    window.List2->addItem(c.vertical);
    window.Text1[0]->setText(c.start);
    window.Text1[1]->setText(c.end);
    for (auto _ : state) {
        window.Command3->click();
        if (b.prompt->last != finishedText())
            state.SkipWithError(qPrintable(b.prompt->last));
    }
    state.counters["grid_rows"] = double(window.MSH1->Rows());
    state.counters["grid_cols"] = double(window.MSH1->Cols());
}

// The system's two statements, exactly as it runs them: the horizontal values, then the detail
// rows over the full join, every row read.
void plainStatements(benchmark::State& state, const Case& c)
{
    bench();
    const CrossTabRequest r = requestOf(c);
    const StatisticsKind& k = statisticsKind(r.kind);
    const QString h = DimensionExpression(k, c.horizontal);
    const QString keys = DimensionExpression(k, c.vertical) + QStringLiteral(" , ") + h;
    const QString source = QStringLiteral(" from ") + k.fromList + QStringLiteral(" where ") + k.joinConditions +
                           QStringLiteral(" and a.ckdate>=? and a.ckdate<=?");
    const QString detail = QStringLiteral("select ") + k.quantitySum + QStringLiteral(",") + k.amountSum +
                           QStringLiteral(",") + keys + source + QStringLiteral(" group by ") + keys +
                           QStringLiteral(" order by ") + keys;
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        prepareStatisticsConnection(db);
        benchmark::DoNotOptimize(db.rows(plainHorizontalStatement(r), periodBinds(r)).size());
        rows = db.rows(detail, periodBinds(r)).size();
    }
    state.counters["detail_rows"] = double(rows);
}

// The bare statement that groups the lines by goods and the header value first (over the line
// index), then by the names, with the joins' tests; every row read.
void groupedFirst(benchmark::State& state, const Case& c)
{
    bench();
    const CrossTabRequest r = requestOf(c);
    const bool month = c.horizontal == QStringLiteral("出库月份");
    const QString key = month ? QStringLiteral("month(a.ckdate)") : QStringLiteral("a.ckmc");
    const QString names = month ? QStringLiteral("i.bsmc, s.k") : QStringLiteral("c.spbm, h.ckmc");
    const QString lookups = month ? QStringLiteral("bdfoods as c, bdcombo as i where c.xulie=s.sp and i.xulie=c.splx")
                                  : QStringLiteral("bdfoods as c, bdcombo as i, bdck as h where c.xulie=s.sp and "
                                                   "i.xulie=c.splx and h.xulie=s.k");
    const QString sql =
        QStringLiteral("select sum(s.q), sum(s.m), %1 from (select b.spbm as sp, %2 as k, sum(b.ckshu) as q, "
                       "sum(b.ckshu*b.ckprice) as m from ckzz as a, ckmx as b where b.ckxulie=a.xulie and "
                       "a.ckdate>=? and a.ckdate<=? and exists (select 1 from bdcust as d, bdcombo as j where "
                       "d.xulie=a.custbm and j.xulie=d.kslx) and exists (select 1 from bdcombo as g where "
                       "g.xulie=a.cklx) and exists (select 1 from bdck as h where h.xulie=a.ckmc) group by b.spbm, "
                       "%2) as s, %3 group by %1 order by %1")
            .arg(names, key, lookups);
    size_t rows = 0;
    for (auto _ : state) {
        Db db;
        prepareStatisticsConnection(db);
        rows = db.rows(sql, periodBinds(r)).size();
    }
    state.counters["detail_rows"] = double(rows);
}

void BM_StatisticsTypeByMonth(benchmark::State& state) { windowQuery(state, kTypeByMonth); }
void BM_StatisticsTypeByMonth_FloorPlainStatements(benchmark::State& state) { plainStatements(state, kTypeByMonth); }
void BM_StatisticsTypeByMonth_FloorGroupedFirst(benchmark::State& state) { groupedFirst(state, kTypeByMonth); }
void BM_StatisticsGoodsByWarehouse(benchmark::State& state) { windowQuery(state, kGoodsByWarehouse); }
void BM_StatisticsGoodsByWarehouse_FloorPlainStatements(benchmark::State& state)
{
    plainStatements(state, kGoodsByWarehouse);
}
void BM_StatisticsGoodsByWarehouse_FloorGroupedFirst(benchmark::State& state)
{
    groupedFirst(state, kGoodsByWarehouse);
}
// The layout alone on a made-up detail result of range(0) goods in two levels (type, goods) ×
// 20 warehouses, about half the cells filled: time per row stays flat as the result grows (up to
// past the large firm's 10^4 goods; far beyond that the grid outgrows the caches).
void BM_CrossTabLayout(benchmark::State& state)
{
    const int goods = int(state.range(0));
    CrossTabData data;
    for (int w = 0; w < 20; ++w)
        data.horizontal << QStringLiteral("%1号仓库").arg(w + 1);
    for (int g = 0; g < goods; ++g) {
        const QString type = QStringLiteral("类型%1").arg(g * 20 / goods, 2, 10, QLatin1Char('0'));
        const QString code = QStringLiteral("SP%1").arg(g, 6, 10, QLatin1Char('0'));
        for (int w = g % 2; w < 20; w += 2)
            data.rows.push_back({{type, code}, w, double(1 + (g + w) % 60), (1 + (g + w) % 60) * (1.25 + g % 97)});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(layOutCrossTab(data, {QStringLiteral("商品类型"), QStringLiteral("商品编码")}, true));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrossTabLayout)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK(BM_StatisticsTypeByMonth)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StatisticsTypeByMonth_FloorPlainStatements)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StatisticsTypeByMonth_FloorGroupedFirst)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StatisticsGoodsByWarehouse)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StatisticsGoodsByWarehouse_FloorPlainStatements)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StatisticsGoodsByWarehouse_FloorGroupedFirst)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
