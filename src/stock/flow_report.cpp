/*
 * Runs the 进销存 flow report and its per-goods ledger. runFlowQuery checks the input, then rewrites
 * the user's rows of the jxc journal from stock_moves in one transaction. It totals receipts and
 * issues per goods code from that journal, with an opening balance taken from the kept period
 * totals plus the movements from the first of the start date's month. ledgerRows reads the same
 * journal rows for one goods code, so it shows only what the last runFlowQuery wrote for that
 * user. movesSource supplies the shared FROM/WHERE text to both the journal insert and the opening
 * movements.
 */
#include "stock/flow_report.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/numbers.h"
#include "common/stock_totals.h"

namespace {

const QString kDateFormatText = QStringLiteral("日期格式不对！！正确的为：YYYY-MM-DD");
const QString kTitle = QStringLiteral("提示！");

// The movements the journal takes, with the joins of its fills (goods and goods type, voucher
// type, warehouse, counterpart) and its conditions. Dates are bound as "yyyy-MM-dd" texts.
struct MovesSource {
    QString sql;
    Binds binds;
};

// Binds are appended in the order their placeholders appear: filter patterns, end, warehouse,
// from, before. A caller with placeholders earlier in its SELECT must put those binds first. A
// from/before pair selects the half-open range [from, before).
MovesSource movesSource(const FlowQuery& query, std::optional<qint64> warehouseKey, const QString& from,
                        const QString& before, const QString& end)
{
    MovesSource m;
    // Kinds 1 and 3 join a customer as counterpart and kinds 2 and 4 a warehouse. A move whose
    // counterpart row is missing fails the final condition and is left out.
    m.sql = QStringLiteral(
        " FROM stock_moves s JOIN bdfoods f ON f.xulie = s.goods JOIN bdcombo h ON f.splx = h.xulie"
        " JOIN bdcombo d ON d.xulie = s.vouchertype JOIN bdck e ON e.xulie = s.warehouse"
        " LEFT JOIN bdcust c ON s.kind IN (1, 3) AND c.xulie = s.counterpart"
        " LEFT JOIN bdck w ON s.kind IN (2, 4) AND w.xulie = s.counterpart"
        " WHERE s.headerstatus = '正常' AND (c.xulie IS NOT NULL OR w.xulie IS NOT NULL)");
    if (!query.transfers)
        m.sql += QStringLiteral(" AND s.kind IN (1, 3)");
    m.sql += goodsFilterSql(query.filters, QStringLiteral("f"), QStringLiteral("h"), m.binds);
    if (!end.isEmpty()) {
        m.sql += QStringLiteral(" AND s.movedate <= ?");
        m.binds << end;
    }
    if (warehouseKey) {
        m.sql += QStringLiteral(" AND s.warehouse = ?");
        m.binds << *warehouseKey;
    }
    if (!from.isEmpty()) {
        m.sql += QStringLiteral(" AND s.movedate >= ?");
        m.binds << from;
    }
    if (!before.isEmpty()) {
        m.sql += QStringLiteral(" AND s.movedate < ?");
        m.binds << before;
    }
    return m;
}

// Text that does not parse, including empty text, becomes empty, which every caller reads as "no
// bound".
QString normalisedDate(const QString& text)
{
    const auto date = parseDate(text);
    return date ? dateText(*date) : QString();
}

} // namespace

QStringList flowReportHeaders()
{
    return {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
            QStringLiteral("单位"),     QStringLiteral("价格"),     QStringLiteral("期初"),
            QStringLiteral("入库"),     QStringLiteral("出库"),     QStringLiteral("期末")};
}

QStringList ledgerHeaders()
{
    return {QStringLiteral("日期"),     QStringLiteral("入库"),     QStringLiteral("出库"),     QStringLiteral("余额"),
            QStringLiteral("单据序列"), QStringLiteral("单据号码"), QStringLiteral("单据名称"), QStringLiteral("出入类型"),
            QStringLiteral("仓库名称"), QStringLiteral("客商编码"), QStringLiteral("客商名称")};
}

FlowResult runFlowQuery(Db& db, const QString& userKey, const FlowQuery& query)
{
    FlowResult result;
    // An empty date is allowed and leaves that end of the period open. A refusal names the
    // offending box so the window can point at it.
    if (!query.start.isEmpty() && !readsAsDate(query.start)) {
        result.outcome = Outcome::refused(kDateFormatText, QStringLiteral("Text1(0)"), kTitle);
        return result;
    }
    if (!query.end.isEmpty() && !readsAsDate(query.end)) {
        result.outcome = Outcome::refused(kDateFormatText, QStringLiteral("Text1(1)"), kTitle);
        return result;
    }
    std::optional<qint64> warehouseKey;
    if (!query.warehouse.isEmpty()) {
        // A warehouse name held by several rows resolves to the lowest key.
        const auto key = db.scalar(QStringLiteral("SELECT xulie FROM bdck WHERE ckmc = ? ORDER BY xulie LIMIT 1"),
                                   {query.warehouse});
        if (!key) {
            result.outcome = Outcome::refused(QStringLiteral("仓库名称不存在，请重新选择！！"), QStringLiteral("Combo1(0)"), kTitle);
            return result;
        }
        warehouseKey = key->toLongLong();
    }
    const QString start = normalisedDate(query.start);
    const QString end = normalisedDate(query.end);
    result.start = start;

    ensureStockTotals(db);
    // The journal holds the period's movements only; the opening comes from the kept totals. A
    // whole history is many pages: a larger cache for this connection keeps them from spilling.
    db.exec(QStringLiteral("PRAGMA cache_size = -131072"));
    db.transaction([&] {
        // When the journal holds nobody else's rows, emptying the whole table is much quicker
        // than deleting a long history row by row.
        const bool othersRows = db.scalar(QStringLiteral("SELECT 1 FROM jxc WHERE usbm < ? OR usbm > ? LIMIT 1"),
                                          {userKey, userKey})
                                    .has_value();
        if (othersRows)
            db.exec(QStringLiteral("DELETE FROM jxc WHERE usbm = ?"), {userKey});
        else
            db.exec(QStringLiteral("DELETE FROM jxc"));
        const MovesSource m = movesSource(query, warehouseKey, start, QString(), end);
        // userKey goes first because the usbm placeholder in the SELECT list comes before every
        // placeholder in m.sql.
        Binds binds{userKey};
        binds += m.binds;
        // jshu takes receipts (kinds 1 and 2) and cshu takes the negated qty of issues (kinds 3
        // and 4), so qty -5 gives cshu 5. xh keeps the kind as text, which ledgerRows uses as its
        // second sort key.
        db.exec(QStringLiteral(
                    "INSERT INTO jxc (xulie, dddh, csbm, csmc, jclx, djlx, djdate, ckmc, jshu, cshu, usbm, spbm, xh)"
                    " SELECT s.voucher, s.number,"
                    " CASE WHEN s.kind IN (1, 3) THEN c.csbm ELSE CAST(w.xulie AS TEXT) END,"
                    " CASE WHEN s.kind IN (1, 3) THEN c.csmc ELSE w.ckmc END, d.bsmc,"
                    " CASE s.kind WHEN 1 THEN '入库单' WHEN 2 THEN '调入单' WHEN 3 THEN '出库单' ELSE '调出单' END,"
                    " s.movedate, e.ckmc,"
                    " CASE WHEN s.kind IN (1, 2) THEN s.qty ELSE 0 END, CASE WHEN s.kind IN (3, 4) THEN -s.qty ELSE 0 END,"
                    " ?, f.spbm, CAST(s.kind AS TEXT)")
                    + m.sql,
                binds);
    });
    // The window keeps result.start only when this is set, so the ledger uses the start date the
    // journal was written with.
    result.journalWritten = true;

    Binds binds;
    // This query yields no rows, so the WITH clause stays valid when there is no start date.
    QString openings = QStringLiteral("SELECT NULL AS code, NULL AS q WHERE 0");
    if (!start.isEmpty()) {
        // Whole months before the start date's month from the kept totals, the rest of the way
        // from the movements themselves.
        const QString month = start.left(7);
        // Openings are computed only for goods codes that the user's new journal holds, which are
        // the only goods the report can list.
        const QString listed = QStringLiteral("SELECT ff.xulie FROM bdfoods ff WHERE ff.spbm IN (SELECT j.spbm FROM jxc j WHERE j.usbm = ?)");
        if (warehouseKey) {
            // Binds follow the placeholders: userKey inside the listed subquery, then the period
            // and warehouse. Transfers are added only when asked, because for a single warehouse
            // they change its stock.
            openings = QStringLiteral("SELECT f.spbm AS code, p.moved%1 AS q FROM stock_period_totals p"
                                      " JOIN bdfoods f ON f.xulie = p.goods"
                                      " WHERE p.goods IN (%2) AND p.period < ? AND p.warehouse = ?")
                           .arg(query.transfers ? QStringLiteral(" + p.transferred") : QString(), listed);
            binds << userKey << month << *warehouseKey;
        } else {
            // Over every warehouse transfers cancel out: the running balance of the month before.
            openings = QStringLiteral("SELECT f.spbm AS code, (SELECT b.moved FROM stock_goods_balances b"
                                      "   WHERE b.goods = f.xulie AND b.period < ? ORDER BY b.period DESC LIMIT 1) AS q"
                                      " FROM bdfoods f WHERE f.xulie IN (%1)")
                           .arg(listed);
            binds << month << userKey;
        }
        // This uses the same filters, warehouse and end as the journal, limited to the days of the
        // start month before the start date.
        const MovesSource m = movesSource(query, warehouseKey, month, start, end);
        openings += QStringLiteral(" UNION ALL SELECT f.spbm, s.qty") + m.sql;
        binds += m.binds;
    }
    // The user's rows are totalled per goods code from the journal's index alone, then joined
    // to their goods.
    QString sums = QStringLiteral("SELECT spbm, sum(jshu) AS jshu, sum(cshu) AS cshu FROM jxc WHERE usbm = ?");
    binds << userKey;
    if (!start.isEmpty()) {
        sums += QStringLiteral(" AND djdate >= ?");
        binds << start;
    }
    sums += QStringLiteral(" GROUP BY spbm");
    // Without a start date the opening column is the constant 0. A goods item with no opening row
    // gets NULL from the LEFT JOIN, which the loop below turns into "0".
    const QString sql = QStringLiteral("WITH openings AS MATERIALIZED (SELECT code, sum(q) AS q FROM (%1) GROUP BY code),"
                                       " b AS MATERIALIZED (%2)"
                                       " SELECT a.spbm, a.spmc, a.spgg, a.jldw, a.bbprice, %3, b.jshu, b.cshu"
                                       " FROM b JOIN bdfoods a ON a.spbm = b.spbm LEFT JOIN openings o ON o.code = a.spbm"
                                       " ORDER BY a.spbm")
                            .arg(openings, sums, start.isEmpty() ? QStringLiteral("0") : QStringLiteral("o.q"));

    double totals[4] = {0, 0, 0, 0};
    for (TextRow r : db.rows(sql, binds)) {
        // Every empty cell becomes "0", the text columns included, so an empty spec or unit also
        // shows "0".
        for (QString& cell : r)
            if (cell.isEmpty())
                cell = QStringLiteral("0");
        // 期末 is opening plus in minus out; for example 10 + 5 − 3 gives 12.
        r << plainNumber(numericValue(r[5]) + numericValue(r[6]) - numericValue(r[7]));
        for (int c = 0; c < 4; ++c)
            totals[c] = numericValue(plainNumber(totals[c] + numericValue(r[5 + c])));
        result.rows.push_back(r);
    }
    // No rows is still a success, and the journal has already been written.
    if (result.rows.empty()) {
        result.outcome = Outcome::success(noRecordsText(), kTitle);
        return result;
    }
    QStringList total{QString(), QStringLiteral("合计"), QString(), QString(), QString()};
    for (double t : totals)
        total << plainNumber(t);
    result.rows.push_back(total);
    return result;
}

std::vector<QStringList> ledgerRows(Db& db, const QString& userKey, const QString& goodsCode, const QString& start,
                                    const QString& opening)
{
    std::vector<QStringList> rows;
    // The opening goes in both 入库 and 余额, so the first balance is the report's 期初.
    rows.push_back({QStringLiteral("期初"), opening, QString(), opening, QString(), QString(), QString(), QString(),
                    QString(), QString(), QString()});
    QString sql = QStringLiteral("SELECT b.djdate, b.jshu, b.cshu, '0', b.xulie, b.dddh, b.djlx, b.jclx, b.ckmc, b.csbm,"
                                 " b.csmc FROM jxc b WHERE b.usbm = ? AND b.spbm = ?");
    Binds binds{userKey, goodsCode};
    if (!start.isEmpty()) {
        sql += QStringLiteral(" AND b.djdate >= ?");
        binds << start;
    }
    sql += QStringLiteral(" ORDER BY b.djdate, b.xh");
    double balance = numericValue(opening);
    for (TextRow r : db.rows(sql, binds)) {
        // Every cell after the date that reads exactly "0" is cleared, which leaves an empty 入库 or
        // 出库 on rows without one.
        for (int c = 1; c < r.size(); ++c)
            if (r[c] == QLatin1String("0"))
                r[c].clear();
        const auto date = parseDate(r[0]);
        if (date)
            r[0] = date->toString(QStringLiteral("yyyy-MM-dd"));
        // The balance is rounded at each step. For example, opening 10, then in 5 gives 15, then
        // out 3 gives 12.
        if (!r[1].isEmpty())
            balance = numericValue(plainNumber(balance + numericValue(r[1])));
        if (!r[2].isEmpty())
            balance = numericValue(plainNumber(balance - numericValue(r[2])));
        // This fills the '0' placeholder that the query selected into column 3.
        r[3] = plainNumber(balance);
        rows.push_back(r);
    }
    return rows;
}

// 出库单 and 入库单 must match exactly. Any text that starts with 调 and ends with 单, such as 调入单 or 调出单,
// opens a transfer, and everything else, including the 期初 row's empty cell, gives None.
LedgerVoucher ledgerVoucherOf(const QString& kindText)
{
    if (kindText == QStringLiteral("出库单"))
        return LedgerVoucher::Issue;
    if (kindText == QStringLiteral("入库单"))
        return LedgerVoucher::Receipt;
    if (kindText.size() >= 2 && kindText.startsWith(QStringLiteral("调")) && kindText.endsWith(QStringLiteral("单")))
        return LedgerVoucher::Transfer;
    return LedgerVoucher::None;
}
