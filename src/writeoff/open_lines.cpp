/*
 * Reads and shapes the two open-line grids of the write-off window. readOpenLines builds each row
 * in OpenLineColumn order from nine queried cells. CountSelectedRows, DropExhaustedRows and
 * roundQuantity serve the window, the matching and the offset code that work on those rows.
 */
#include "writeoff/open_lines.h"

#include "common/db.h"
#include "common/numbers.h"

#include <cmath>

QString sideName(LineSide side)
{
    return side == LineSide::Issue ? QStringLiteral("出库单") : QStringLiteral("入库单");
}

QStringList openLineHeaders(LineSide side)
{
    const bool issue = side == LineSide::Issue;
    return {QStringLiteral("选择"),     QStringLiteral("单据名称"),
            QStringLiteral("日期"),     QStringLiteral("序列号"),
            QStringLiteral("单据号码"), issue ? QStringLiteral("出库类型") : QStringLiteral("入库类型"),
            QStringLiteral("核销单号"), QStringLiteral("序号"),
            QStringLiteral("商品编码"), QStringLiteral("商品名称"),
            issue ? QStringLiteral("出库数") : QStringLiteral("入库数"), QStringLiteral("核销数"),
            QStringLiteral("余数")};
}

OpenLineRows readOpenLines(Db& db, LineSide side, const QString& customerName)
{
    const QString p = side == LineSide::Issue ? QStringLiteral("ck") : QStringLiteral("rk");
    // Lines are chosen by exact customer name, voucher state '正常' and a non-zero difference
    // between quantity and written-off quantity.
    const QString sql = QStringLiteral(
                            "SELECT z.%1date, z.xulie, z.%1djbm, t.bsmc, z.%1bz1, m.xuhao, f.spbm, f.spmc, "
                            "m.%1shu - m.hxshu "
                            "FROM bdcust c JOIN %1zz z ON z.custbm = c.xulie "
                            "JOIN %1mx m ON m.%1xulie = z.xulie "
                            "JOIN bdcombo t ON t.xulie = z.%1lx "
                            "JOIN bdfoods f ON f.xulie = m.spbm "
                            "WHERE c.csmc = ? AND z.djzt = '正常' AND m.%1shu <> m.hxshu "
                            "ORDER BY z.%1date")
                            .arg(p);
    const QString kind = sideName(side);
    OpenLineRows out;
    // The nine query cells fill columns Date..Loaded (2–10), so the SELECT order must follow the
    // enum. Remaining then starts as a copy of cell 8, the outstanding quantity, equal to Loaded.
    for (TextRow& r : db.rows(sql, {customerName})) {
        QStringList row;
        row.reserve(OpenLineColumn::Count);
        row << QString() << kind;
        row.append(r);
        row << QStringLiteral("0") << r.at(8);
        out.push_back(std::move(row));
    }
    return out;
}

// Any non-empty tick counts here, not just "1".
int CountSelectedRows(const OpenLineRows& rows)
{
    int n = 0;
    for (const QStringList& r : rows)
        if (!r.value(OpenLineColumn::Tick).isEmpty())
            ++n;
    return n;
}

void DropExhaustedRows(OpenLineRows& rows)
{
    OpenLineRows kept;
    kept.reserve(rows.size());
    for (QStringList& r : rows) {
        // An empty or non-numeric 余数 is never "exactly 0": such a row stays.
        const auto remaining = parseNumber(r.value(OpenLineColumn::Remaining));
        // Only an exact 0 drops a row. A residue such as 1e-12 keeps it, which is why the callers
        // round with roundQuantity first.
        if (remaining && *remaining == 0)
            continue;
        // A row too short to have a tick cell is kept unchanged.
        if (r.size() > OpenLineColumn::Tick)
            r[OpenLineColumn::Tick].clear();
        kept.push_back(std::move(r));
    }
    rows = std::move(kept);
}

double roundQuantity(double value)
{
    // This removes binary residue. For example, 0.1+0.2 (0.30000000000000004) becomes 0.3, and
    // −1e-12 rounds to −0.0, which is returned as +0.0.
    const double r = std::round(value * 1e9) / 1e9;
    return r == 0 ? 0.0 : r; // no negative zero
}
