#include "queries/query_filter.h"

#include "common/dates.h"
#include "common/numbers.h"
#include "queries/custom_field_column.h"

namespace {
// The engine refuses a LIKE pattern longer than this many bytes. No stored name, code or remark
// comes near it, so a longer text simply finds nothing.
constexpr qsizetype kLongestPattern = 50000;

class FilterBuilder {
public:
    void contains(const QString& column, const QString& typed)
    {
        if (typed.isEmpty())
            return;
        const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
        if (pattern.toUtf8().size() > kLongestPattern) {
            filter_.text += QStringLiteral(" and 0 = 1");
            return;
        }
        filter_.text += QStringLiteral(" and %1 like ?").arg(column);
        filter_.binds << pattern;
    }
    void compare(const QString& column, const char* op, const QVariant& value)
    {
        filter_.text += QStringLiteral(" and %1 %2 ?").arg(column, QLatin1String(op));
        filter_.binds << value;
    }
    void equals(const QString& column, const QString& chosen)
    {
        if (!chosen.isEmpty())
            compare(column, "=", chosen);
    }
    void dateBound(const QString& column, const char* op, const QString& typed)
    {
        if (!typed.isEmpty())
            compare(column, op, dateText(*parseDate(typed)));
    }
    void quantityBound(const QString& column, const char* op, const QString& typed)
    {
        if (!typed.isEmpty())
            compare(column, op, *parseNumber(typed));
    }
    QueryFilter result() const { return filter_; }

private:
    QueryFilter filter_;
};
} // namespace

Outcome checkQueryFilters(const QueryFilters& f)
{
    const QString badDate = QStringLiteral("日期格式不对！！");
    const QString badQuantity = QStringLiteral("数量格式不对！！");
    if (!f.text[2].isEmpty() && !readsAsDate(f.text[2]))
        return Outcome::refused(badDate, QStringLiteral("Text1(2)"));
    if (!f.text[3].isEmpty() && !readsAsDate(f.text[3]))
        return Outcome::refused(badDate, QStringLiteral("Text1(3)"));
    if (!f.text[12].isEmpty() && !readsAsNumber(f.text[12]))
        return Outcome::refused(badQuantity, QStringLiteral("Text1(12)"));
    if (!f.text[11].isEmpty() && !readsAsNumber(f.text[11]))
        return Outcome::refused(badQuantity, QStringLiteral("Text1(11)"));
    return Outcome::success();
}

QueryFilter buildQueryFilter(VoucherKind kind, const QueryFilters& f)
{
    const VoucherKindInfo& v = voucherKindInfo(kind);
    const bool transfer = kind == VoucherKind::Transfer;
    const QString date = QStringLiteral("a.") + v.dateColumn;
    const QString quantity = QStringLiteral("b.") + v.quantityColumn;
    FilterBuilder b;
    b.contains(QStringLiteral("a.") + v.numberColumn, f.text[0]);
    b.contains(QStringLiteral("a.xulie"), f.text[1]);
    b.dateBound(date, ">=", f.text[2]);
    b.dateBound(date, "<=", f.text[3]);
    if (!transfer) {
        b.contains(QStringLiteral("d.csbm"), f.text[5]);
        b.contains(QStringLiteral("d.csmc"), f.text[4]);
    }
    b.contains(QStringLiteral("c.spbm"), f.text[7]);
    b.contains(QStringLiteral("c.spmc"), f.text[6]);
    b.contains(QStringLiteral("c.bz"), f.text[9]);
    if (!transfer)
        b.contains(QStringLiteral("d.bz"), f.text[8]);
    b.quantityBound(quantity, ">=", f.text[11]);
    b.quantityBound(quantity, "<=", f.text[12]);
    b.equals(QStringLiteral("h.ckmc"), f.combo[0]);
    if (transfer)
        b.equals(QStringLiteral("d.ckmc"), f.combo[3]);
    b.equals(QStringLiteral("g.bsmc"), f.combo[1]);
    b.equals(QStringLiteral("e.bsmc"), f.combo[2]);
    if (!transfer)
        b.equals(QStringLiteral("f.bsmc"), f.combo[3]);
    b.equals(QStringLiteral("a.djzt"), f.combo[5]);
    if (!f.combo[4].isEmpty() && !f.text[10].isEmpty()) {
        const QString column = CustomFieldColumn(f.combo[4]);
        if (!column.isEmpty())
            b.contains(column, f.text[10]);
    }
    return b.result();
}
