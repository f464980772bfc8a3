/*
 * Builds the LIKE conditions shared by the stock report queries and holds their shared message
 * texts.
 */
#include "stock/goods_filters.h"

QString goodsFilterSql(const GoodsFilters& filters, const QString& goods, const QString& type, Binds& binds)
{
    QString sql;
    // An empty box adds nothing. For example, code "A1" adds " AND c.spbm LIKE ?" with the pattern
    // "%A1%" appended to binds.
    const auto contains = [&](const QString& column, const QString& text) {
        if (text.isEmpty())
            return;
        sql += QStringLiteral(" AND %1 LIKE ?").arg(column);
        binds << QLatin1Char('%') + text + QLatin1Char('%');
    };
    contains(goods + QStringLiteral(".spbm"), filters.code);
    contains(goods + QStringLiteral(".spmc"), filters.name);
    contains(goods + QStringLiteral(".bz"), filters.remark);
    contains(type + QStringLiteral(".bsmc"), filters.type);
    return sql;
}

QString notInitialisedText() { return QStringLiteral("系统没有初始化！！"); }
QString noRecordsText() { return QStringLiteral("没有符合要求的记录！！"); }
