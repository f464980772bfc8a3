/*
 * Turns the texts of a query window's filter boxes into SQL conditions with bound values.
 * addConditions walks the filters in a fixed order and feeds each filled one to FilterBuilder,
 * which appends " and column op ?" and the value. checkQueryFilters must pass first: it checks the
 * dates and quantities, then runs the same walk only to find the first text too long to search
 * for. buildQueryFilter runs the walk again and keeps the result.
 */
#include "queries/query_filter.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/numbers.h"
#include "queries/custom_field_column.h"

namespace {
// Builds the conditions; also notes the first text box whose pattern the engine would refuse.
class FilterBuilder {
public:
    void contains(const QString& column, const QueryFilters& f, int box)
    {
        // An empty box adds no condition.
        const QString& typed = f.text[box];
        if (typed.isEmpty())
            return;
        // The typed text is matched anywhere in the column; for example, "ab" becomes "%ab%".
        const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
        // Only the first box over the limit is recorded, but its condition is still added.
        if (tooLongBox_.isEmpty() && likePatternTooLong(pattern))
            tooLongBox_ = QStringLiteral("Text1(%1)").arg(box);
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
    const QString& tooLongBox() const { return tooLongBox_; }

private:
    QueryFilter filter_;
    QString tooLongBox_;
};

// The conditions of every filled filter, in order. The dates and quantities must read.
void addConditions(FilterBuilder& b, VoucherKind kind, const QueryFilters& f)
{
    const VoucherKindInfo& v = voucherKindInfo(kind);
    const bool transfer = kind == VoucherKind::Transfer;
    const QString date = QStringLiteral("a.") + v.dateColumn;
    const QString quantity = QStringLiteral("b.") + v.quantityColumn;
    // The order of these calls decides which too-long box is reported. The code box (5, 7) is
    // tested before the name box (4, 6).
    b.contains(QStringLiteral("a.") + v.numberColumn, f, 0);
    b.contains(QStringLiteral("a.xulie"), f, 1);
    b.dateBound(date, ">=", f.text[2]);
    b.dateBound(date, "<=", f.text[3]);
    if (!transfer) {
        b.contains(QStringLiteral("d.csbm"), f, 5);
        b.contains(QStringLiteral("d.csmc"), f, 4);
    }
    b.contains(QStringLiteral("c.spbm"), f, 7);
    b.contains(QStringLiteral("c.spmc"), f, 6);
    b.contains(QStringLiteral("c.bz"), f, 9);
    if (!transfer)
        b.contains(QStringLiteral("d.bz"), f, 8);
    b.quantityBound(quantity, ">=", f.text[11]);
    b.quantityBound(quantity, "<=", f.text[12]);
    b.equals(QStringLiteral("h.ckmc"), f.combo[0]);
    // For transfers, combo 3 filters on the d table's warehouse name; for the other kinds it
    // filters on f.bsmc.
    if (transfer)
        b.equals(QStringLiteral("d.ckmc"), f.combo[3]);
    b.equals(QStringLiteral("g.bsmc"), f.combo[1]);
    b.equals(QStringLiteral("e.bsmc"), f.combo[2]);
    if (!transfer)
        b.equals(QStringLiteral("f.bsmc"), f.combo[3]);
    b.equals(QStringLiteral("a.djzt"), f.combo[5]);
    // A custom-field condition needs both the chosen item and its text. An item whose prefix maps
    // to no column adds nothing.
    if (!f.combo[4].isEmpty() && !f.text[10].isEmpty()) {
        const QString column = CustomFieldColumn(f.combo[4]);
        if (!column.isEmpty())
            b.contains(column, f, 10);
    }
}
} // namespace

Outcome checkQueryFilters(VoucherKind kind, const QueryFilters& f)
{
    const QString badDate = QStringLiteral("日期格式不对！！");
    const QString badQuantity = QStringLiteral("数量格式不对！！");
    // The dates and quantities are checked before addConditions runs, because the builder
    // dereferences their parsed values. The upper quantity (12) is tested before the lower one
    // (11).
    if (!f.text[2].isEmpty() && !readsAsDate(f.text[2]))
        return Outcome::refused(badDate, QStringLiteral("Text1(2)"));
    if (!f.text[3].isEmpty() && !readsAsDate(f.text[3]))
        return Outcome::refused(badDate, QStringLiteral("Text1(3)"));
    if (!f.text[12].isEmpty() && !readsAsNumber(f.text[12]))
        return Outcome::refused(badQuantity, QStringLiteral("Text1(12)"));
    if (!f.text[11].isEmpty() && !readsAsNumber(f.text[11]))
        return Outcome::refused(badQuantity, QStringLiteral("Text1(11)"));
    // These conditions serve only to find a too-long box and are then discarded.
    FilterBuilder b;
    addConditions(b, kind, f);
    if (!b.tooLongBox().isEmpty())
        return Outcome::refused(searchTextTooLong(), b.tooLongBox());
    return Outcome::success();
}

QueryFilter buildQueryFilter(VoucherKind kind, const QueryFilters& f)
{
    FilterBuilder b;
    addConditions(b, kind, f);
    return b.result();
}
