/*
 * Builds the current-stock grid from three steps. warehousesInUse reads the warehouses with yesno
 * = 0 in key order and marks which ones count toward 数量. currentStockHeaders puts one caption per
 * warehouse after seven fixed captions. currentStockRows gives one row per filtered goods item,
 * placing the nonzero kept totals into a flat goods-by-warehouse matrix through two key-to-index
 * hashes. The same warehouse vector must go to both the headers and the rows so the columns line
 * up.
 */
#include "stock/current_stock.h"

#include "common/db.h"
#include "common/numbers.h"
#include "common/stock_totals.h"

#include <QHash>

#include <cmath>

namespace {
// plainNumber, quicker for the whole numbers most stock is.
QString quantityText(double value)
{
    // Whole values print through qint64, so 12.0 gives "12", while 2.5 goes to plainNumber. The
    // 1e15 bound keeps the cast well inside the range where a double holds every whole number
    // exactly.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return plainNumber(value);
}
} // namespace

std::vector<WarehouseColumn> warehousesInUse(Db& db)
{
    std::vector<WarehouseColumn> out;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT xulie, ckmc, yesno, jsyesno FROM bdck WHERE yesno = 0 "
                                                   "ORDER BY xulie")))
        out.push_back({r[0].toLongLong(), r[1], r[3] == QLatin1String("False")});
    return out;
}

QStringList currentStockHeaders(const std::vector<WarehouseColumn>& warehouses)
{
    QStringList headers{QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
                        QStringLiteral("单位"),     QStringLiteral("价格"),     QStringLiteral("金额"),
                        QStringLiteral("数量")};
    for (const WarehouseColumn& w : warehouses)
        headers << w.name;
    return headers;
}

std::vector<QStringList> currentStockRows(Db& db, const std::vector<WarehouseColumn>& warehouses,
                                          const GoodsFilters& filters)
{
    ensureStockTotals(db);
    Binds binds;
    // Column 5 (c.xulie) is the goods key that stock_totals rows are matched against. The ORDER BY
    // fixes the order of the grid's rows.
    const QString sql = QStringLiteral("SELECT c.spbm, c.spmc, c.spgg, c.jldw, c.bbprice, c.xulie FROM bdfoods c "
                                       "JOIN bdcombo d ON c.splx = d.xulie WHERE 1 = 1")
        + goodsFilterSql(filters, QStringLiteral("c"), QStringLiteral("d"), binds) + QStringLiteral(" ORDER BY c.xulie");
    const std::vector<TextRow> goods = db.rows(sql, binds);
    if (goods.empty())
        return {};

    // A duplicate key in warehouses keeps the last index, because insert replaces the earlier one.
    QHash<qint64, int> columnOf; // warehouse key → index in warehouses
    for (int i = 0; i < int(warehouses.size()); ++i)
        columnOf.insert(warehouses[size_t(i)].key, i);
    QHash<qint64, int> rowOf;
    for (int i = 0; i < int(goods.size()); ++i)
        rowOf.insert(goods[size_t(i)][5].toLongLong(), i);
    const size_t n = warehouses.size();
    // The matrix is flat with index r * n + c, and any pair without a total stays 0. For example,
    // with 3 goods and 2 warehouses there are 6 cells, and goods 1 in warehouse 0 sits at 2.
    std::vector<double> stock(goods.size() * n, 0.0);
    // The totals come in key order, goods by goods, as do the goods rows.
    QSqlQuery q = db.exec(QStringLiteral("SELECT goods, warehouse, qty FROM stock_totals WHERE qty <> 0"));
    while (q.next()) {
        const auto row = rowOf.constFind(q.value(0).toLongLong());
        const auto col = columnOf.constFind(q.value(1).toLongLong());
        // Totals for goods that the filters removed, or for warehouses not in use, are dropped
        // here.
        if (row != rowOf.cend() && col != columnOf.cend())
            stock[size_t(*row) * n + size_t(*col)] = q.value(2).toDouble();
    }

    std::vector<QStringList> rows;
    rows.reserve(goods.size() + 1);
    // Index 0 holds 金额, index 1 holds 数量, and 2 + c holds warehouse c, which matches the grid's
    // columns from 5 on.
    std::vector<double> totals(2 + n, 0.0); // 金额, 数量, warehouses
    for (size_t r = 0; r < goods.size(); ++r) {
        const TextRow& g = goods[r];
        // A price the database does not hold reads as 0.
        const QString price = formatMoney(numericValue(g[4]));
        double quantity = 0;
        // Cells 5 (金额) and 6 (数量) are empty until the warehouse loop has summed the quantity.
        QStringList cells{g[0], g[1], g[2], g[3], price, QString(), QString()};
        for (size_t c = 0; c < n; ++c) {
            const double s = stock[r * n + c];
            if (warehouses[c].counts)
                quantity += s;
            // Every warehouse column and its 合计 include its stock, even when that warehouse does
            // not count toward 数量.
            cells << quantityText(s);
            totals[2 + c] += s;
        }
        // 数量 as the grid shows it, and 金额 from the price as shown.
        quantity = numericValue(plainNumber(quantity));
        // For example, a price shown as 2.50 with quantity 3 gives formatMoney(7.5).
        const QString amount = formatMoney(numericValue(price) * quantity);
        cells[5] = amount;
        cells[6] = quantityText(quantity);
        // The total adds the formatted amounts rather than the raw products, so 合计 equals the sum
        // of the cells the grid shows.
        totals[0] += numericValue(amount);
        totals[1] += quantity;
        rows.push_back(cells);
    }
    // Five leading cells plus the 2 + n totals give 7 + n cells, the same width as the headers.
    QStringList total{QString(), QStringLiteral("合计"), QString(), QString(), QString()};
    for (double t : totals)
        total << plainNumber(t);
    rows.push_back(total);
    return rows;
}
