/*
 * Offsets two lines of one grid side whose outstanding quantities have opposite signs. The code
 * finds the first and last ticked rows and copies the grid with every row padded. Inside one
 * transaction it checks the goods, re-reads both lines and tests their signs. It then records the
 * offset and moves the smaller quantity onto the larger line. The copy replaces the caller's rows
 * after any non-throwing exit, refusals included, so cleared ticks and the 0 shown for vanished
 * lines reach the grid.
 */
#include "writeoff/red_blue_offset.h"

#include "common/db.h"
#include "common/numbers.h"

#include <cmath>

namespace C = OpenLineColumn;

OffsetResult OffsetRedBluePair(Db& db, OpenLineRows& rows, LineSide side, const QString& customer,
                               const QString& userKey, const WriteOffClock& clock)
{
    OffsetResult result;
    const auto isTicked = [&](size_t i) { return rows[i].value(C::Tick) == QLatin1String("1"); };
    // f stays at rows.size() when no row is ticked.
    size_t f = rows.size();
    for (size_t i = 0; i < rows.size() && f == rows.size(); ++i)
        if (isTicked(i))
            f = i;
    size_t s = rows.size();
    // The search runs upward from the bottom and stops above f, so s > f. With a single ticked
    // row, s stays at rows.size() and nothing changes, not even the ticks.
    for (size_t i = rows.size(); i-- > f + 1 && f < rows.size();)
        if (isTicked(i)) {
            s = i;
            break;
        }
    if (f == rows.size() || s == rows.size())
        return result;

    OpenLineRows work = rows;
    for (QStringList& r : work)
        while (r.size() < C::Count)
            r.append(QString());
    QStringList& first = work[f];
    QStringList& second = work[s];
    // The ticks are cleared before the transaction, so a refused pair also leaves both rows
    // unticked.
    first[C::Tick].clear();
    second[C::Tick].clear();

    db.transaction([&] {
        if (first[C::GoodsCode] != second[C::GoodsCode]) {
            result.outcome = Outcome::refused(QStringLiteral("红蓝对冲的两条记录商品不同，不能对冲！"), QString(), QStringLiteral("提示！"));
            return;
        }
        LineReader reader(db);
        const auto a = reader.outstanding(side, first[C::Key], first[C::LineNo], first[C::GoodsCode]);
        const auto b = reader.outstanding(side, second[C::Key], second[C::LineNo], second[C::GoodsCode]);
        if (!a || !b) {
            result.stale = true;
            // A line that is gone leaves the grid at the caller's clean-up.
            if (!a)
                first[C::Remaining] = QStringLiteral("0");
            if (!b)
                second[C::Remaining] = QStringLiteral("0");
            result.outcome = Outcome::refused(QStringLiteral("所选记录在其他地方已被修改或作废，不能对冲，请重新选择客商！"), QString(), QStringLiteral("提示！"));
            return;
        }
        // A changed line only flags stale; the offset goes on with the re-read values.
        for (auto [row, now] : {std::pair<QStringList*, double>{&first, *a}, {&second, *b}}) {
            const auto shown = parseNumber(row->at(C::Remaining));
            if (!shown || std::abs(*shown - now) > 1e-9)
                result.stale = true;
        }
        // A zero on either side passes this test, and q below may then be 0.
        if (*a * *b > 0) {
            result.outcome = Outcome::refused(QStringLiteral("红蓝对冲的两条记录余数同为正数或同为负数，不能对冲！"), QString(), QStringLiteral("提示！"));
            return;
        }
        // The larger line in size keeps the sum; on a tie the upper row is the larger.
        const bool secondLarger = std::abs(*b) > std::abs(*a);
        QStringList& larger = secondLarger ? second : first;
        QStringList& smaller = secondLarger ? first : second;
        const double largerLeft = secondLarger ? *b : *a;
        const double q = roundQuantity(secondLarger ? *a : *b);
        // With q = 0, no number is taken and no record is written, but the rows below are still
        // updated.
        if (q != 0) {
            result.number = takeWriteOffNumber(db, clock());
            insertOffsetRecord(db,
                               {result.number, userKey, larger[C::Key], larger[C::LineNo], smaller[C::Key],
                                smaller[C::LineNo], q, sideName(side), customer, larger[C::Number], smaller[C::Number]},
                               clock());
            addToLine(db, side, larger[C::Key], larger[C::LineNo], -q);
            addToLine(db, side, smaller[C::Key], smaller[C::LineNo], q);
            result.recorded = true;
        }
        larger[C::WrittenOff] = plainNumber(roundQuantity(numericValue(larger[C::WrittenOff]) - q));
        smaller[C::WrittenOff] = plainNumber(roundQuantity(numericValue(smaller[C::WrittenOff]) + q));
        smaller[C::Remaining] = QStringLiteral("0");
        const double left = roundQuantity(largerLeft + q);
        larger[C::Remaining] = left == 0 ? QStringLiteral("0") : plainNumber(left);
    });
    rows = std::move(work);
    return result;
}
