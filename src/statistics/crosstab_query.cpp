#include "statistics/crosstab_query.h"

#include "common/dates.h"
#include "common/db.h"
#include "statistics/cell_numbers.h"
#include "statistics/statistics_connection.h"

#include <QHash>
#include <QSqlQuery>
#include <sqlite3.h>
#include <algorithm>

namespace {

const StatisticsKind& kindOf(const CrossTabRequest& r) { return statisticsKind(r.kind); }

QString horizontalExpression(const CrossTabRequest& r)
{
    return DimensionExpression(kindOf(r), r.horizontal.value(0));
}

QString verticalList(const CrossTabRequest& r)
{
    QStringList expressions;
    for (const QString& caption : r.verticals)
        expressions << DimensionExpression(kindOf(r), caption);
    return expressions.join(kListSeparator);
}

// FROM and WHERE of the plain statements: the full join, the period, the stored condition.
QString plainSource(const CrossTabRequest& r)
{
    const StatisticsKind& k = kindOf(r);
    return QStringLiteral(" from ") + k.fromList + QStringLiteral(" where ") + k.joinConditions +
           QStringLiteral(" and a.%1>=? and a.%1<=?").arg(k.dateColumn) + r.storedCondition;
}

// The horizontal values of a detail result. The system's horizontal statement groups and orders
// by the expression; this gives the same values in the same order from the detail rows alone:
// NULL first, then numbers by value, then texts. Every text dimension is a text column, and text
// columns compare ignoring the case of ASCII letters (the database's NOCASE), so texts that
// differ only so are one value, shown as first met.
class HorizontalValues {
public:
    static QByteArray asciiLower(QByteArray text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return text;
    }

    int indexOf(const QVariant& value, QMetaType type)
    {
        Entry e;
        e.text = cellText(value, type);
        if (value.isNull()) {
            e.rank = 0;
        } else if (const int id = value.typeId(); id == QMetaType::Double || id == QMetaType::LongLong ||
                                                   id == QMetaType::Int || id == QMetaType::ULongLong) {
            e.rank = 1;
            e.number = value.toDouble();
        } else {
            e.rank = 2;
            e.utf8 = value.toString().toUtf8();
        }
        const QByteArray key = e.rank == 0   ? QByteArray("N")
                               : e.rank == 1 ? QByteArray("I") + QByteArray::number(e.number, 'g', 17)
                                             : QByteArray("T") + asciiLower(e.utf8);
        const auto found = index_.constFind(key);
        if (found != index_.constEnd())
            return *found;
        entries_.push_back(std::move(e));
        index_.insert(key, int(entries_.size()) - 1);
        return int(entries_.size()) - 1;
    }

    // For each value in first-met order, its place in the database's order.
    std::vector<int> sortedPlaces() const
    {
        std::vector<int> order(entries_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return less(entries_[size_t(a)], entries_[size_t(b)]); });
        std::vector<int> place(entries_.size());
        for (size_t p = 0; p < order.size(); ++p)
            place[size_t(order[p])] = int(p);
        return place;
    }

    QStringList textsInOrder(const std::vector<int>& place) const
    {
        QStringList texts;
        for (size_t i = 0; i < entries_.size(); ++i)
            texts << QString();
        for (size_t i = 0; i < entries_.size(); ++i)
            texts[place[i]] = entries_[i].text;
        return texts;
    }

private:
    struct Entry {
        int rank = 0; // 0 NULL, 1 number, 2 text
        double number = 0;
        QByteArray utf8;
        QString text;
    };

    static bool less(const Entry& a, const Entry& b)
    {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == 1)
            return a.number < b.number;
        if (a.rank == 2)
            return sqlite3_stricmp(a.utf8.constData(), b.utf8.constData()) < 0;
        return false;
    }

    std::vector<Entry> entries_;
    QHash<QByteArray, int> index_;
};

} // namespace

QString noDataText() { return QStringLiteral("没有记录！请检查统计条件！！"); }
QString finishedText() { return QStringLiteral("查询统计完成！！"); }

Outcome checkCrossTabRequest(const CrossTabRequest& request)
{
    if (request.horizontal.isEmpty())
        return Outcome::refused(QStringLiteral("报表横向参数必须选择！！"));
    if (request.verticals.isEmpty())
        return Outcome::refused(QStringLiteral("报表纵向参数必须选择！！"));
    if (!readsAsDate(request.startText))
        return Outcome::refused(QStringLiteral("日期格式不对！！"), QStringLiteral("Text1(0)"));
    if (!readsAsDate(request.endText))
        return Outcome::refused(QStringLiteral("日期格式不对！！"), QStringLiteral("Text1(1)"));
    // A caption reaches SQL only through the catalogue; one that maps to nothing (an edited
    // saved layout) stops here.
    for (const QString& caption : request.horizontal + request.verticals)
        if (!findDimension(kindOf(request), caption))
            return Outcome::refused(QStringLiteral("统计参数“%1”不是本统计的参数，不能统计！！").arg(caption));
    return Outcome::success();
}

QVariantList periodBinds(const CrossTabRequest& request)
{
    return {dateText(*parseDate(request.startText)), dateText(*parseDate(request.endText))};
}

QString plainHorizontalStatement(const CrossTabRequest& r)
{
    const QString h = horizontalExpression(r);
    return QStringLiteral("select ") + h + QStringLiteral(",") + kindOf(r).quantitySum + plainSource(r) +
           QStringLiteral(" group by ") + h + QStringLiteral(" order by ") + h;
}

QString plainDetailStatement(const CrossTabRequest& r)
{
    const StatisticsKind& k = kindOf(r);
    const QString h = horizontalExpression(r);
    const QString keys = verticalList(r) + QStringLiteral(" , ") + h;
    return QStringLiteral("select ") + k.quantitySum + QStringLiteral(",") + k.amountSum + QStringLiteral(",") + keys +
           plainSource(r) + QStringLiteral(" group by ") + keys + QStringLiteral(" order by ") + keys;
}

QString fastDetailStatement(const CrossTabRequest& r)
{
    const StatisticsKind& k = kindOf(r);
    std::vector<const Dimension*> chosen; // the verticals, then the horizontal
    for (const QString& caption : r.verticals)
        chosen.push_back(findDimension(k, caption));
    chosen.push_back(findDimension(k, r.horizontal.value(0)));

    bool goods = false, voucherType = false, counterpart = false, warehouse = false;
    std::vector<const Dimension*> headerValues; // computed while grouping the lines
    for (const Dimension* d : chosen) {
        switch (d->source) {
        case DimensionSource::Header:
            if (std::find(headerValues.begin(), headerValues.end(), d) == headerValues.end())
                headerValues.push_back(d);
            break;
        case DimensionSource::Goods:
        case DimensionSource::GoodsType: goods = true; break;
        case DimensionSource::VoucherType: voucherType = true; break;
        case DimensionSource::Counterpart:
        case DimensionSource::CounterpartType: counterpart = true; break;
        case DimensionSource::Warehouse: warehouse = true; break;
        }
    }

    // The lines grouped by what the dimensions need. A line counts only when every master row
    // of the full join exists: those not looked up below are tested here, once per header.
    QStringList keys, columns;
    if (goods) {
        keys << QStringLiteral("b.spbm");
        columns << QStringLiteral("b.spbm as sp");
    }
    for (size_t i = 0; i < headerValues.size(); ++i) {
        keys << headerValues[i]->expression;
        columns << headerValues[i]->expression + QStringLiteral(" as e%1").arg(i);
    }
    if (voucherType) {
        keys << QStringLiteral("a.") + k.typeColumn;
        columns << QStringLiteral("a.%1 as kg").arg(k.typeColumn);
    }
    if (counterpart) {
        keys << QStringLiteral("a.") + k.counterpartColumn;
        columns << QStringLiteral("a.%1 as kd").arg(k.counterpartColumn);
    }
    if (warehouse) {
        keys << QStringLiteral("a.ckmc");
        columns << QStringLiteral("a.ckmc as kh");
    }
    QStringList filters;
    filters << QStringLiteral("a.%1>=? and a.%1<=?").arg(k.dateColumn);
    if (k.hasCustomerType)
        filters << QStringLiteral("exists (select 1 from bdcust as d , bdcombo as j where d.xulie=a.custbm and "
                                  "j.xulie=d.kslx)");
    else
        filters << QStringLiteral("exists (select 1 from %1 as d where d.xulie=a.%2)")
                       .arg(k.counterpartTable, k.counterpartColumn);
    filters << QStringLiteral("exists (select 1 from bdcombo as g where g.xulie=a.%1)").arg(k.typeColumn);
    filters << QStringLiteral("exists (select 1 from bdck as h where h.xulie=a.ckmc)");
    if (!goods)
        filters << QStringLiteral("exists (select 1 from bdfoods as c , bdcombo as i where c.xulie=b.spbm and "
                                  "i.xulie=c.splx)");
    const QString lines = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                          QStringLiteral(", sum(b.%1) as q, sum(b.%1*b.%2) as m from %3 as a , %4 as b where "
                                         "b.%5=a.xulie and ")
                              .arg(k.quantityColumn, k.priceColumn, k.headerTable, k.lineTable, k.lineHeaderColumn) +
                          filters.join(QStringLiteral(" and ")) + QStringLiteral(" group by ") +
                          keys.join(QStringLiteral(", "));

    // The names looked up once per group, under the aliases the expressions use.
    QStringList from{QStringLiteral("(") + lines + QStringLiteral(") as s")};
    QStringList joins;
    if (goods) {
        from << QStringLiteral("bdfoods as c") << QStringLiteral("bdcombo as i");
        joins << QStringLiteral("c.xulie=s.sp") << QStringLiteral("i.xulie=c.splx");
    }
    if (voucherType) {
        from << QStringLiteral("bdcombo as g");
        joins << QStringLiteral("g.xulie=s.kg");
    }
    if (counterpart) {
        from << k.counterpartTable + QStringLiteral(" as d");
        joins << QStringLiteral("d.xulie=s.kd");
        if (k.hasCustomerType) {
            from << QStringLiteral("bdcombo as j");
            joins << QStringLiteral("j.xulie=d.kslx");
        }
    }
    if (warehouse) {
        from << QStringLiteral("bdck as h");
        joins << QStringLiteral("h.xulie=s.kh");
    }
    auto shown = [&](const Dimension* d) {
        if (d->source != DimensionSource::Header)
            return d->expression;
        const auto at = std::find(headerValues.begin(), headerValues.end(), d) - headerValues.begin();
        return QStringLiteral(" s.e%1").arg(at);
    };
    QStringList outs;
    for (const Dimension* d : chosen)
        outs << shown(d);
    const QString groups = outs.join(kListSeparator);
    return QStringLiteral("select sum(s.q), sum(s.m), ") + groups + QStringLiteral(" from ") +
           from.join(QStringLiteral(" , ")) +
           (joins.isEmpty() ? QString() : QStringLiteral(" where ") + joins.join(QStringLiteral(" and "))) +
           QStringLiteral(" group by ") + groups + QStringLiteral(" order by ") + groups;
}

CrossTabData readDetailRows(Db& db, const QString& sql, const QVariantList& binds, int verticalCount)
{
    QSqlQuery q = db.exec(sql, binds);
    const auto types = columnTypes(q);
    const int n = verticalCount;
    CrossTabData data;
    // The distinct horizontal values in the order they first come, each row pointing at one.
    HorizontalValues horizontal;
    auto sumValue = [&](int col) {
        const QVariant v = q.value(col);
        return v.isNull() ? 0.0 : valueOfNumberText(v.toDouble());
    };
    while (q.next()) {
        DetailRow row;
        row.quantity = sumValue(0);
        row.amount = sumValue(1);
        // Rows come ordered by their vertical values: a value equal to the row before's shares
        // its text, so a long result keeps one text per distinct value.
        const QStringList* before = data.rows.empty() ? nullptr : &data.rows.back().verticals;
        row.verticals.reserve(n);
        for (int c = 0; c < n; ++c) {
            QString text = cellText(q.value(2 + c), types[size_t(2 + c)]);
            if (before && (*before)[c] == text)
                text = (*before)[c];
            row.verticals << text;
        }
        row.pair = horizontal.indexOf(q.value(n + 2), types[size_t(n + 2)]);
        data.rows.push_back(std::move(row));
    }
    // Pairs in the database's order of the horizontal values.
    const std::vector<int> place = horizontal.sortedPlaces();
    for (DetailRow& row : data.rows)
        row.pair = place[size_t(row.pair)];
    data.horizontal = horizontal.textsInOrder(place);
    return data;
}

CrossTabOutcome runCrossTab(Db& db, const CrossTabRequest& request)
{
    CrossTabOutcome outcome;
    const QVariantList binds = periodBinds(request);
    const int n = int(request.verticals.size());
    if (request.storedCondition.isEmpty()) {
        outcome.data = readDetailRows(db, fastDetailStatement(request), binds, n);
        return outcome;
    }
    // A stored condition is SQL that came from the database: it runs only inside one read-only
    // statement, on a connection that cannot write. One that does not compile is refused the same
    // way, unless the statement fails without it too: then the file is at fault, not the condition.
    const QString sql = plainDetailStatement(request);
    if (const auto refusal = refuseUnlessSingleReadOnly(db, sql)) {
        if (refusal->doesNotCompile) {
            CrossTabRequest withoutCondition = request;
            withoutCondition.storedCondition.clear();
            if (refuseUnlessSingleReadOnly(db, plainDetailStatement(withoutCondition)))
                throw DbError(refusal->description);
        }
        outcome.outcome = Outcome::refused(QStringLiteral("保存的统计条件不是单条只读的查询条件，不能执行！！"));
        return outcome;
    }
    outcome.data = readDetailRows(db, sql, binds, n);
    return outcome;
}
