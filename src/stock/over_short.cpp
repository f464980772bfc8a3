/*
 * Lists goods whose usable stock lies above the upper limit (c.upp) or below the lower limit
 * (c.downp). A single query returns each filtered goods item with its limit and the sum of its
 * kept totals. The loop keeps only the goods past the limit and builds the 合计 row.
 */
#include "stock/over_short.h"

#include "common/db.h"
#include "common/numbers.h"
#include "common/stock_totals.h"

QStringList overShortHeaders()
{
    return {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
            QStringLiteral("单位"),     QStringLiteral("价格"),     QStringLiteral("标准数量"),
            QStringLiteral("库存数量"), QStringLiteral("差异")};
}

OverShortReport overShortReport(Db& db, OverShort option, const GoodsFilters& filters)
{
    ensureStockTotals(db);
    Binds binds;
    // The chosen column's value is shown in the 标准数量 column.
    const QString limit = option == OverShort::Over ? QStringLiteral("c.upp") : QStringLiteral("c.downp");
    // SQLite's total() returns 0.0 when no rows match. Stock sums every warehouse with jsyesno =
    // 0, whatever its yesno.
    const QString sql =
        QStringLiteral("SELECT c.spbm, c.spmc, c.spgg, c.jldw, c.bbprice, %1,"
                       " (SELECT total(t.qty) FROM stock_totals t JOIN bdck w ON w.xulie = t.warehouse"
                       "   WHERE t.goods = c.xulie AND w.jsyesno = 0)"
                       " FROM bdfoods c JOIN bdcombo d ON c.splx = d.xulie WHERE 1 = 1")
            .arg(limit)
        + goodsFilterSql(filters, QStringLiteral("c"), QStringLiteral("d"), binds) + QStringLiteral(" ORDER BY c.xulie");
    OverShortReport report;
    double totals[3] = {0, 0, 0};
    for (const TextRow& r : db.rows(sql, binds)) {
        // This is set before the limit check, so the 合计 row appears even when no goods item is
        // past its limit.
        report.anyGoods = true;
        const double stock = numericValue(r[6]);
        const double limitValue = numericValue(r[5]);
        // The comparison is strict, so a stock equal to its limit is not listed.
        const bool listed = option == OverShort::Over ? limitValue < stock : stock < limitValue;
        if (!listed)
            continue;
        // The difference is always the amount past the limit, so it is positive for both options.
        const double difference = option == OverShort::Over ? stock - limitValue : limitValue - stock;
        QStringList row{r[0], r[1], r[2], r[3], r[4], r[5], plainNumber(stock), plainNumber(difference)};
        totals[0] += limitValue;
        // Stock and difference are summed from their shown texts, so the 合计 matches the cells.
        totals[1] += numericValue(row[6]);
        totals[2] += numericValue(row[7]);
        report.rows.push_back(row);
    }
    if (report.anyGoods)
        report.rows.push_back({QString(), QStringLiteral("合计"), QString(), QString(), QString(), plainNumber(totals[0]),
                               plainNumber(totals[1]), plainNumber(totals[2])});
    return report;
}
