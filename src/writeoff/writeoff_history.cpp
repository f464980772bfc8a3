/*
 * Builds and runs the queries of the write-off history: a filtered list of write-off numbers, the
 * detail rows of one number, and the reversal of one number. The kind text picks the tables. The
 * match kind reads hxzz joined to the current vouchers and lines through kMatchRecords. The offset
 * kind reads hxzf with the voucher numbers and customer stored in it. buildHistorySearch produces
 * SQL and binds for historyRows to run, and reversal changes line quantities through addToLine
 * inside one Db transaction.
 */
#include "writeoff/writeoff_history.h"

#include "common/dates.h"
#include "common/db.h"
#include "writeoff/open_lines.h"
#include "writeoff/writeoff_store.h"

QString matchKindText() { return QStringLiteral("核销"); }
QString offsetKindText() { return QStringLiteral("红蓝对冲"); }

QStringList historyListHeaders()
{
    return {QStringLiteral("核销日期"), QStringLiteral("核销号"), QStringLiteral("核销类别"), QStringLiteral("核销人")};
}

QStringList historyDetailHeaders()
{
    return {QStringLiteral("客商名称"), QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("核销数"),
            QStringLiteral("单据名称"), QStringLiteral("序列号"),   QStringLiteral("单据号码"), QStringLiteral("序号"),
            QStringLiteral("单据名称"), QStringLiteral("序列号"),   QStringLiteral("单据号码"), QStringLiteral("序号")};
}

namespace {
// Wraps a LIKE operand so the text may sit anywhere in the value, e.g. 12 becomes %12%; a typed %
// or _ keeps its wildcard meaning.
QString contains(const QString& text) { return QLatin1Char('%') + text + QLatin1Char('%'); }
// Used for both write-off bounds, so an upper bound of day D binds D at 00:00:00, and a record
// stamped later on D sorts after it and is left out.
QString startOfDay(const QDate& d) { return dateText(d) + QStringLiteral(" 00:00:00"); }

// The records of a match number that still have both lines, their vouchers, customer and goods.
const char* kMatchRecords = "FROM hxzz h "
                            "JOIN ckzz cz ON cz.xulie = h.ckxl "
                            "JOIN ckmx cm ON cm.ckxulie = h.ckxl AND cm.xuhao = h.ckxh "
                            "JOIN rkzz rz ON rz.xulie = h.rkxl "
                            "JOIN rkmx rm ON rm.rkxulie = h.rkxl AND rm.xuhao = h.rkxh "
                            "JOIN bdcust c ON c.xulie = cz.custbm "
                            "JOIN bdfoods f ON f.xulie = cm.spbm "
                            "WHERE h.hxdh = ? ";

LineSide sideOfKind(const QString& kind) { return kind == sideName(LineSide::Receipt) ? LineSide::Receipt : LineSide::Issue; }
QString prefixOf(LineSide side) { return side == LineSide::Issue ? QStringLiteral("ck") : QStringLiteral("rk"); }

bool lineExists(Db& db, LineSide side, const QString& key, const QString& lineNo)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM %1mx WHERE %1xulie = ? AND xuhao = ? LIMIT 1").arg(prefixOf(side)),
                     {key.toLongLong(), lineNo.toLongLong()})
        .has_value();
}
} // namespace

HistorySearch buildHistorySearch(const HistoryInput& in)
{
    HistorySearch s;
    const bool match = in.kind == matchKindText();
    if (!match && in.kind != offsetKindText()) {
        s.outcome = Outcome::refused(QStringLiteral("请选择核销类型！"), QString(), QStringLiteral("提示！"));
        return s;
    }
    // Checked in this order, so when several boxes are wrong the first wrong one in this list gets
    // the focus, and its index goes into the focus text.
    const std::pair<int, const QString*> dateBoxes[] = {
        {2, &in.voucherFrom}, {0, &in.writeOffFrom}, {1, &in.writeOffTo}, {3, &in.voucherTo}};
    for (const auto& [box, text] : dateBoxes) {
        // An empty box means no bound; the *parseDate dereferences below rely on every non-empty
        // box having passed this test.
        if (!text->isEmpty() && !readsAsDate(*text)) {
            s.outcome = Outcome::refused(QStringLiteral("日期格式不对！！"), QStringLiteral("Text1(%1)").arg(box),
                                         QStringLiteral("提示！！"));
            return s;
        }
    }

    // Conditions and binds are appended in step, and nothing before WHERE has a placeholder, so
    // the bind order follows the order of the conditions.
    QStringList where;
    if (!in.writeOffFrom.isEmpty()) {
        where << QStringLiteral("h.hxdate >= ?");
        s.binds << startOfDay(*parseDate(in.writeOffFrom));
    }
    if (!in.writeOffTo.isEmpty()) {
        where << QStringLiteral("h.hxdate <= ?");
        s.binds << startOfDay(*parseDate(in.writeOffTo));
    }
    if (match) {
        // Each voucher bound passes when either voucher meets it, and the two bounds are tested
        // separately: with bounds day 10 and day 20, an issue on day 5 and a receipt on day 25
        // pass both tests (receipt ≥ 10, issue ≤ 20), so the record is listed.
        if (!in.voucherFrom.isEmpty()) {
            const QString d = dateText(*parseDate(in.voucherFrom));
            where << QStringLiteral("(cz.ckdate >= ? OR rz.rkdate >= ?)");
            s.binds << d << d;
        }
        if (!in.voucherTo.isEmpty()) {
            const QString d = dateText(*parseDate(in.voucherTo));
            where << QStringLiteral("(cz.ckdate <= ? OR rz.rkdate <= ?)");
            s.binds << d << d;
        }
        // Voucher keys are cast to text for LIKE; a serial matches if either key contains it.
        if (!in.serial.isEmpty()) {
            where << QStringLiteral("(CAST(cz.xulie AS TEXT) LIKE ? OR CAST(rz.xulie AS TEXT) LIKE ?)");
            s.binds << contains(in.serial) << contains(in.serial);
        }
        if (!in.number.isEmpty()) {
            where << QStringLiteral("(cz.ckdjbm LIKE ? OR rz.rkdjbm LIKE ?)");
            s.binds << contains(in.number) << contains(in.number);
        }
        if (!in.customer.isEmpty()) {
            where << QStringLiteral("c.csmc LIKE ?");
            s.binds << contains(in.customer);
        }
        // A record is listed while both vouchers still have lines; the line tables join by
        // voucher only, so one test per voucher gives the same list.
        where << QStringLiteral("EXISTS (SELECT 1 FROM ckmx WHERE ckxulie = cz.xulie)")
              << QStringLiteral("EXISTS (SELECT 1 FROM rkmx WHERE rkxulie = rz.xulie)");
        s.sql = QStringLiteral("SELECT h.hxdate, h.hxdh, u.usmc FROM hxzz h "
                               "JOIN ckzz cz ON cz.xulie = h.ckxl JOIN rkzz rz ON rz.xulie = h.rkxl "
                               "JOIN bdcust c ON c.xulie = cz.custbm JOIN bduser u ON u.xulie = h.hxren ");
    } else {
        if (!in.serial.isEmpty()) {
            where << QStringLiteral("(CAST(h.ckxl AS TEXT) LIKE ? OR CAST(h.rkxl AS TEXT) LIKE ?)");
            s.binds << contains(in.serial) << contains(in.serial);
        }
        if (!in.number.isEmpty()) {
            where << QStringLiteral("(h.ckbm LIKE ? OR h.rkbm LIKE ?)");
            s.binds << contains(in.number) << contains(in.number);
        }
        if (!in.customer.isEmpty()) {
            where << QStringLiteral("h.csmc LIKE ?");
            s.binds << contains(in.customer);
        }
        s.sql = QStringLiteral("SELECT h.hxdate, h.hxdh, u.usmc FROM hxzf h JOIN bduser u ON u.xulie = h.hxren ");
    }
    if (!where.isEmpty())
        s.sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    // Grouping folds the records of one number into one row; since the moment is a grouping key,
    // records of one number stamped at different moments give one row each.
    s.sql += QStringLiteral("GROUP BY h.hxdate, h.hxdh, u.usmc ORDER BY h.hxdate, h.hxdh");
    return s;
}

std::vector<QStringList> historyRows(Db& db, const HistorySearch& search, const QString& kind)
{
    std::vector<QStringList> out;
    for (const TextRow& r : db.rows(search.sql, search.binds)) {
        const auto d = parseDate(r.at(0));
        // The kind column comes from the argument, not the row, so it must be the kind the search
        // was built with; a date that does not parse keeps its first ten characters.
        out.push_back({d ? dateText(*d) : r.at(0).left(10), r.at(1), kind, r.at(2)});
    }
    return out;
}

std::vector<QStringList> writeOffDetail(Db& db, const QString& kind, const QString& number)
{
    if (kind == matchKindText()) {
        // Records come in insertion order; the joins of kMatchRecords leave out any record whose
        // lines, vouchers, customer or goods are gone.
        return db.rows(QStringLiteral("SELECT c.csmc, f.spbm, f.spmc, h.hxshu, '出库单', h.ckxl, cz.ckdjbm, h.ckxh, "
                                      "'入库单', h.rkxl, rz.rkdjbm, h.rkxh ") +
                           QLatin1String(kMatchRecords) + QStringLiteral("ORDER BY h.rowid"),
                       {number});
    }
    if (kind != offsetKindText())
        return {};
    // Both lines of an offset lie on the same side, so djmc fills both kind columns; the customer
    // and goods columns start blank.
    std::vector<QStringList> rows =
        db.rows(QStringLiteral("SELECT '', '', '', hxshu, djmc, ckxl, ckbm, ckxh, djmc, rkxl, rkbm, rkxh FROM hxzf "
                               "WHERE hxdh = ? ORDER BY rowid"),
                {number});
    if (rows.empty())
        return rows;
    QStringList& first = rows.front();
    // The prefix is worked out before the name test but used only after it passes; a first row of
    // unknown kind comes back without names.
    const QString p = prefixOf(sideOfKind(first.at(4)));
    if (first.at(4) != sideName(LineSide::Issue) && first.at(4) != sideName(LineSide::Receipt))
        return rows;
    // Names come from the current voucher of the first row's larger line (columns 5 and 7); when
    // that line is gone the first row stays blank.
    const auto who = db.firstRow(QStringLiteral("SELECT c.csmc, f.spbm, f.spmc FROM %1mx m "
                                                "JOIN %1zz z ON z.xulie = m.%1xulie JOIN bdcust c ON c.xulie = z.custbm "
                                                "JOIN bdfoods f ON f.xulie = m.spbm "
                                                "WHERE m.%1xulie = ? AND m.xuhao = ?")
                                     .arg(p),
                                 {first.at(5).toLongLong(), first.at(7).toLongLong()});
    if (who) {
        first[0] = who->at(0);
        first[1] = who->at(1);
        first[2] = who->at(2);
    }
    return rows;
}

int reverseWriteOff(Db& db, const QString& kind, const QString& number)
{
    int reversed = 0;
    db.transaction([&] {
        if (kind == matchKindText()) {
            // Re-read inside the transaction through kMatchRecords, so only records whose two
            // lines still exist are given back; the others stay in hxzz.
            const auto records = db.rows(QStringLiteral("SELECT h.rowid, h.ckxl, h.ckxh, h.rkxl, h.rkxh, h.hxshu ") +
                                             QLatin1String(kMatchRecords),
                                         {number});
            for (const TextRow& r : records) {
                const double q = r.at(5).toDouble();
                // Both lines lose the record's quantity, e.g. a record of 3 takes an issue line's
                // written-off 5 to 2 and a receipt line's 7 to 4.
                addToLine(db, LineSide::Issue, r.at(1), r.at(2), -q);
                addToLine(db, LineSide::Receipt, r.at(3), r.at(4), -q);
                db.exec(QStringLiteral("DELETE FROM hxzz WHERE rowid = ?"), {r.at(0).toLongLong()});
                ++reversed;
            }
            return;
        }
        if (kind != offsetKindText())
            return;
        const auto records = db.rows(
            QStringLiteral("SELECT rowid, djmc, ckxl, ckxh, rkxl, rkxh, hxshu FROM hxzf WHERE hxdh = ? ORDER BY rowid"),
            {number});
        for (const TextRow& r : records) {
            if (r.at(1) != sideName(LineSide::Issue) && r.at(1) != sideName(LineSide::Receipt))
                continue;
            const LineSide side = sideOfKind(r.at(1));
            // addToLine throws on a missing line, which would roll back every record of the
            // number; testing first lets such a record simply stay.
            if (!lineExists(db, side, r.at(2), r.at(3)) || !lineExists(db, side, r.at(4), r.at(5)))
                continue;
            const double q = r.at(6).toDouble();
            addToLine(db, side, r.at(2), r.at(3), q);  // the larger line gets back what it gave
            addToLine(db, side, r.at(4), r.at(5), -q); // the smaller line returns what it took
            db.exec(QStringLiteral("DELETE FROM hxzf WHERE rowid = ?"), {r.at(0).toLongLong()});
            ++reversed;
        }
    });
    return reversed;
}
