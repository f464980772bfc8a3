/*
 * Writes off ticked issue lines against ticked receipt lines of the same goods. All work happens
 * on padded copies of both grids inside one database transaction. That transaction re-reads each
 * ticked line's outstanding quantity through LineReader, then pairs rows in grid order. Each pair
 * records a write-off and adds its quantity to both lines. Only after the transaction returns are
 * the exhausted rows dropped and the copies moved into the caller's grids. A throw therefore
 * leaves those grids as they were.
 */
#include "writeoff/matching_engine.h"

#include "common/db.h"
#include "common/numbers.h"

#include <cmath>

namespace C = OpenLineColumn;

namespace {
// Only the exact text "1" counts here, while CountSelectedRows counts any text.
bool ticked(const QStringList& row) { return row.value(C::Tick) == QLatin1String("1"); }

// Re-reads the outstanding quantity of every ticked row. A line that is gone, voided or changed
// goods counts as having nothing outstanding. Flags rows whose 余数 no longer tells the truth.
std::vector<double> currentOutstanding(LineReader& reader, LineSide side, const OpenLineRows& rows, bool& stale)
{
    // Unticked rows keep 0, so the sign test below never pairs them.
    std::vector<double> out(rows.size(), 0.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        if (!ticked(r))
            continue;
        const auto now = reader.outstanding(side, r.value(C::Key), r.value(C::LineNo), r.value(C::GoodsCode));
        out[i] = now.value_or(0.0);
        const auto shown = parseNumber(r.value(C::Remaining));
        // A row is stale when its line is gone, when the shown 余数 is not a number, or when it
        // differs from the re-read value by more than 1e-9.
        if (!now || !shown || std::abs(*shown - *now) > 1e-9)
            stale = true;
    }
    return out;
}

void showRemaining(QStringList& row, double remaining)
{
    row[C::Remaining] = remaining == 0 ? QStringLiteral("0") : plainNumber(remaining);
}
} // namespace

MatchingResult WriteOffSelectedPairs(Db& db, OpenLineRows& issues, OpenLineRows& receipts, bool strict,
                                     const QString& userKey, const WriteOffClock& clock)
{
    OpenLineRows is = issues;
    OpenLineRows rs = receipts;
    // Padding to C::Count lets every column be indexed with [] below.
    for (auto* rows : {&is, &rs})
        for (QStringList& r : *rows)
            while (r.size() < C::Count)
                r.append(QString());
    MatchingResult result;
    db.transaction([&] {
        LineReader reader(db);
        std::vector<double> issueLeft = currentOutstanding(reader, LineSide::Issue, is, result.stale);
        std::vector<double> receiptLeft = currentOutstanding(reader, LineSide::Receipt, rs, result.stale);
        // A ticked row whose line has nothing outstanding any more shows so, and leaves its grid.
        for (size_t i = 0; i < is.size(); ++i)
            if (ticked(is[i]))
                showRemaining(is[i], issueLeft[i]);
        for (size_t j = 0; j < rs.size(); ++j)
            if (ticked(rs[j]))
                showRemaining(rs[j], receiptLeft[j]);

        QString number;
        for (size_t i = 0; i < is.size(); ++i) {
            QStringList& a = is[i];
            if (!ticked(a))
                continue;
            for (size_t j = 0; j < rs.size(); ++j) {
                QStringList& b = rs[j];
                if (!ticked(b) || a[C::GoodsCode] != b[C::GoodsCode])
                    continue;
                if (strict && a[C::Reference] != b[C::Reference])
                    continue;
                const double left = issueLeft[i];
                const double right = receiptLeft[j];
                // Only remainings of one sign settle each other; the smaller in size is used up.
                if (left == 0 || right == 0 || (left > 0) != (right > 0))
                    continue;
                // On equal sizes this is false and q is right's value, so both sides still reach
                // 0.
                const bool issueUsedUp = std::abs(right) > std::abs(left);
                const double q = roundQuantity(issueUsedUp ? left : right);
                if (q == 0)
                    continue;
                // The number is taken at the first pair. A run that records nothing uses up no
                // number and returns an empty one.
                if (number.isEmpty())
                    number = takeWriteOffNumber(db, clock());
                insertPairRecord(db, {number, userKey, a[C::Key], a[C::LineNo], b[C::Key], b[C::LineNo], q}, clock());
                addToLine(db, LineSide::Issue, a[C::Key], a[C::LineNo], q);
                addToLine(db, LineSide::Receipt, b[C::Key], b[C::LineNo], q);
                ++result.records;

                // The updated remainings feed the later pairs of this loop, so one issue row can
                // settle several receipt rows in turn until it reaches 0.
                issueLeft[i] = issueUsedUp ? 0.0 : roundQuantity(left - q);
                receiptLeft[j] = roundQuantity(right - q);
                a[C::WrittenOff] = plainNumber(roundQuantity(numericValue(a[C::WrittenOff]) + q));
                b[C::WrittenOff] = plainNumber(roundQuantity(numericValue(b[C::WrittenOff]) + q));
                showRemaining(a, issueLeft[i]);
                showRemaining(b, receiptLeft[j]);
            }
        }
        result.number = number;
    });
    // This runs only after the transaction returned. It also clears every tick.
    DropExhaustedRows(is);
    DropExhaustedRows(rs);
    issues = std::move(is);
    receipts = std::move(rs);
    return result;
}
