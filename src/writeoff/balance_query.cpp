/*
 * Builds and runs the balance query of the write-off window. buildBalanceSearch checks the typed
 * dates and turns the filter boxes into SQL over the issue (ck) or receipt (rk) tables, with one
 * positional bind per placeholder. balanceRows runs that search, names its keys from three lookup
 * tables, and formats each line into the twelve cells that balanceHeaders titles. balanceDocTypes
 * fills the type box. A refused search carries no SQL, so balanceRows must only get a search whose
 * outcome is done.
 */
#include "writeoff/balance_query.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/numbers.h"

#include <QHash>
#include <QSqlQuery>

// The window compares a kind text against balanceKindText(true) to decide receipts, so this text
// is also the switch between the two kinds.
QString balanceKindText(bool receipts) { return receipts ? QStringLiteral("入库") : QStringLiteral("出库"); }

// The order must match the cells balanceRows appends. With kindText "入库", column 2 reads "入库类型".
QStringList balanceHeaders(const QString& kindText)
{
    return {QStringLiteral("客商名称"),   QStringLiteral("日期"),     kindText + QStringLiteral("类型"),
            QStringLiteral("单据序列号"), QStringLiteral("单据号码"), QStringLiteral("商品类型"),
            QStringLiteral("商品编码"),   QStringLiteral("商品名称"), QStringLiteral("数量"),
            QStringLiteral("价格"),       QStringLiteral("金额"),     QStringLiteral("原数量")};
}

// Both date boxes are checked before any SQL is built, and the first unreadable box refuses. For
// example, an empty dateFrom and an unreadable dateTo give i = 1, so the focus is "Text1(1)".
// Empty boxes pass the check and add no condition.
BalanceSearch buildBalanceSearch(const BalanceInput& in)
{
    BalanceSearch s;
    const QString* boxes[] = {&in.dateFrom, &in.dateTo};
    for (int i = 0; i < 2; ++i) {
        if (!boxes[i]->isEmpty() && !readsAsDate(*boxes[i])) {
            s.outcome = Outcome::refused(QStringLiteral("日期格式不对！！"), QStringLiteral("Text1(%1)").arg(i),
                                         QStringLiteral("提示！！"));
            return s;
        }
    }
    // The prefix picks both the tables (rkzz/rkmx or ckzz/ckmx) and the column names (rkdate,
    // ckshu…). Column 7 is the line's quantity minus its written-off quantity. The k join on
    // customer type is always made, so a line whose customer type has no bdcombo row never
    // appears, even when no customer type is chosen.
    const QString p = in.receipts ? QStringLiteral("rk") : QStringLiteral("ck");
    // Customer, voucher type, goods type and goods come back as keys: balanceRows names them from
    // small lookups, so a list of every line reads four numbers per row instead of five texts.
    s.sql = QStringLiteral("SELECT c.xulie, z.%1date, t.xulie, z.xulie, z.%1djbm, g.xulie, f.xulie, "
                           "m.%1shu - m.hxshu, m.%1price, m.%1shu "
                           "FROM %1mx m JOIN %1zz z ON z.xulie = m.%1xulie "
                           "JOIN bdcombo t ON t.xulie = z.%1lx "
                           "JOIN bdcust c ON c.xulie = z.custbm "
                           "JOIN bdfoods f ON f.xulie = m.spbm "
                           "JOIN bdcombo g ON g.xulie = f.splx "
                           "JOIN bdcombo k ON k.xulie = c.kslx")
                .arg(p);
    // The conditions are ANDed, and binds are appended in the same order as their placeholders. A
    // new condition must push its bind at the same point.
    QStringList where;
    // Without 包含已核销, only lines that still have something outstanding are listed.
    if (!in.includeSettled)
        where << QStringLiteral("m.%1shu <> m.hxshu").arg(p);
    if (!in.dateFrom.isEmpty()) {
        where << QStringLiteral("z.%1date >= ?").arg(p);
        // Dereferencing is safe here: a non-empty box passed readsAsDate above. dateText turns the
        // typed date into the stored form.
        s.binds << dateText(*parseDate(in.dateFrom));
    }
    if (!in.dateTo.isEmpty()) {
        where << QStringLiteral("z.%1date <= ?").arg(p);
        s.binds << dateText(*parseDate(in.dateTo));
    }
    if (!in.docType.isEmpty()) {
        where << QStringLiteral("t.bsmc LIKE ?");
        // Type and customer match as contained text ("%"+text+"%"). Goods type and customer type
        // must equal the whole name.
        s.binds << QLatin1Char('%') + in.docType + QLatin1Char('%');
    }
    if (!in.customer.isEmpty()) {
        where << QStringLiteral("c.csmc LIKE ?");
        s.binds << QLatin1Char('%') + in.customer + QLatin1Char('%');
    }
    if (!in.goodsType.isEmpty()) {
        where << QStringLiteral("g.bsmc = ?");
        s.binds << in.goodsType;
    }
    if (!in.customerType.isEmpty()) {
        where << QStringLiteral("k.bsmc = ?");
        s.binds << in.customerType;
    }
    // With no boxes filled and settled lines included, the query has no WHERE and lists every
    // line.
    if (!where.isEmpty())
        s.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return s;
}

namespace {
// Most cells of a long balance list repeat (dates, voucher numbers, prices, small quantities):
// equal texts share one copy, and a number is formatted once, so a list of every line costs a
// few allocations per row, not a dozen.
class SharedTexts {
public:
    // Returning the stored copy makes equal cell texts share one QString buffer through implicit
    // sharing.
    QString text(const QString& value)
    {
        const auto it = texts_.constFind(value);
        if (it != texts_.constEnd())
            return *it;
        texts_.insert(value, value);
        return value;
    }

    // Each distinct voucher key is formatted only once.
    QString key(qint64 value)
    {
        const auto it = keys_.constFind(value);
        if (it != keys_.constEnd())
            return *it;
        return *keys_.insert(value, QString::number(value));
    }

    // A quantity as plain number text; an empty cell for NULL.
    QString quantity(const QVariant& value) { return value.isNull() ? QString() : number(quantities_, value.toDouble(), plainNumber); }
    QString price(double value) { return number(prices_, value, formatMoney); }

private:
    // The cache is keyed by the exact double. Quantities and prices use separate caches because
    // they are formatted differently, so plainNumber and formatMoney results never mix.
    static QString number(QHash<double, QString>& cache, double value, QString (*format)(double))
    {
        const auto it = cache.constFind(value);
        if (it != cache.constEnd())
            return *it;
        return *cache.insert(value, format(value));
    }

    QHash<QString, QString> texts_;
    QHash<qint64, QString> keys_;
    QHash<double, QString> quantities_;
    QHash<double, QString> prices_;
};

// Every row of a small table by its key, each cell as the grid shows it.
QHash<qint64, QStringList> namesByKey(Db& db, const QString& sql)
{
    QHash<qint64, QStringList> names;
    QSqlQuery q = db.exec(sql);
    const auto types = columnTypes(q);
    while (q.next()) {
        QStringList row;
        for (size_t c = 1; c < types.size(); ++c)
            row << cellText(q.value(int(c)), types[c]);
        names.insert(q.value(0).toLongLong(), row);
    }
    return names;
}
} // namespace

std::vector<QStringList> balanceRows(Db& db, const BalanceSearch& search)
{
    // The three lookups are read in full on every call, before the search runs.
    const auto customers = namesByKey(db, QStringLiteral("SELECT xulie, csmc FROM bdcust"));
    const auto combos = namesByKey(db, QStringLiteral("SELECT xulie, bsmc FROM bdcombo"));
    const auto goods = namesByKey(db, QStringLiteral("SELECT xulie, spbm, spmc FROM bdfoods"));
    // A key missing from its lookup gives an empty cell, not an error.
    const auto nameOf = [](const QHash<qint64, QStringList>& names, const QVariant& key, int column) {
        const auto it = names.constFind(key.toLongLong());
        return it == names.constEnd() ? QString() : it->at(column);
    };
    QSqlQuery q = db.exec(search.sql, search.binds);
    const auto types = columnTypes(q);
    SharedTexts shared;
    std::vector<QStringList> out;
    while (q.next()) {
        QStringList row;
        row.reserve(12);
        // These are cells 0–5: customer name, date, type name, voucher key, voucher number and
        // goods type name.
        row << nameOf(customers, q.value(0), 0) << shared.text(cellText(q.value(1), types[1]))
            << nameOf(combos, q.value(2), 0) << shared.key(q.value(3).toLongLong())
            << shared.text(cellText(q.value(4), types[4])) << nameOf(combos, q.value(5), 0);
        const QVariant goodsKey = q.value(6);
        row << nameOf(goods, goodsKey, 0) << nameOf(goods, goodsKey, 1);
        // This is the outstanding quantity, and it is NULL when either operand in the SQL is NULL.
        const QVariant left = q.value(7);
        row << shared.quantity(left);
        const QVariant price = q.value(8);
        // The amount is outstanding times price, formatted per row and not cached. For example,
        // 2.5 left at price 4 gives formatMoney(10).
        if (price.isNull())
            row << QString() << QString();
        else
            row << shared.price(price.toDouble())
                << (left.isNull() ? QString() : formatMoney(left.toDouble() * price.toDouble()));
        // Cell 11 is the line's whole quantity, before any write-off.
        row << shared.quantity(q.value(9));
        out.push_back(std::move(row));
    }
    return out;
}

// The types come in key order. bsbm selects the "rklx" or "cklx" rows.
QStringList balanceDocTypes(Db& db, bool receipts)
{
    QStringList out;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie"),
                                    {receipts ? QStringLiteral("rklx") : QStringLiteral("cklx")}))
        out << r.at(0);
    return out;
}
