/*
 * Reads and writes the write-off tables and the voucher lines they draw on. It takes a free
 * write-off number from a moment and reads a line's outstanding quantity through two statements
 * that LineReader prepares once. It also changes a line's written-off quantity and inserts hxzz
 * and hxzf records, all on a Db the caller opened.
 */
#include "writeoff/writeoff_store.h"

#include "common/dates.h"
#include "common/db.h"

#include <QSqlError>

QDateTime systemNow() { return QDateTime::currentDateTime(); }

// Steps one second at a time: if the numbers for 14:30:05 and 14:30:06 are taken, the one for
// 14:30:07 is returned. Both tables are checked, so the number is free in each.
QString takeWriteOffNumber(Db& db, const QDateTime& moment)
{
    QDateTime at = moment;
    for (;;) {
        const QString number = at.toString(QStringLiteral("yyyyMMddHHmmss"));
        const bool taken = db.scalar(QStringLiteral("SELECT 1 FROM hxzz WHERE hxdh = ? UNION ALL "
                                                    "SELECT 1 FROM hxzf WHERE hxdh = ? LIMIT 1"),
                                     {number, number})
                               .has_value();
        if (!taken)
            return number;
        at = at.addSecs(1);
    }
}

namespace {
// The LEFT JOIN keeps a line whose goods row is gone; its goods code then reads as an empty
// string.
QSqlQuery prepareLineRead(Db& db, const QString& p)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT m.%1shu - m.hxshu, z.djzt, f.spbm FROM %1mx m "
                                  "JOIN %1zz z ON z.xulie = m.%1xulie LEFT JOIN bdfoods f ON f.xulie = m.spbm "
                                  "WHERE m.%1xulie = ? AND m.xuhao = ?")
                       .arg(p)))
        throw DbError(q.lastError().text());
    return q;
}

QString prefix(LineSide side) { return side == LineSide::Issue ? QStringLiteral("ck") : QStringLiteral("rk"); }
} // namespace

LineReader::LineReader(Db& db) : issue_(prepareLineRead(db, QStringLiteral("ck"))),
                                 receipt_(prepareLineRead(db, QStringLiteral("rk")))
{
}

std::optional<double> LineReader::outstanding(LineSide side, const QString& key, const QString& lineNo,
                                              const QString& goodsCode)
{
    QSqlQuery& q = side == LineSide::Issue ? issue_ : receipt_;
    q.bindValue(0, key.toLongLong());
    q.bindValue(1, lineNo.toLongLong());
    if (!q.exec())
        throw DbError(q.lastError().text());
    std::optional<double> out;
    if (q.next() && !q.value(0).isNull() && q.value(1).toString() == QStringLiteral("正常") &&
        q.value(2).toString() == goodsCode)
        out = roundQuantity(q.value(0).toDouble());
    // finish releases the result so the same prepared statement can run again for the next line
    // with new binds.
    q.finish();
    return out;
}

void addToLine(Db& db, LineSide side, const QString& key, const QString& lineNo, double delta)
{
    // Rounding in SQL keeps the stored value at 9 decimals, e.g. 0.1 + 0.2 is stored as 0.3 rather
    // than 0.30000000000000004; a count under 1 means no line matched the key and line number.
    const int n = db.execAffected(QStringLiteral("UPDATE %1mx SET hxshu = round(hxshu + ?, 9) "
                                                 "WHERE %1xulie = ? AND xuhao = ?")
                                      .arg(prefix(side)),
                                  {delta, key.toLongLong(), lineNo.toLongLong()});
    if (n < 1)
        throw DbError(QStringLiteral("该记录已经被删除！！"));
}

void insertPairRecord(Db& db, const PairRecord& r, const QDateTime& moment)
{
    db.exec(QStringLiteral("INSERT INTO hxzz (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {dateTimeText(moment), r.number, r.userKey.toLongLong(), r.issueKey.toLongLong(), r.issueLine.toLongLong(),
             r.receiptKey.toLongLong(), r.receiptLine.toLongLong(), r.quantity});
}

void insertOffsetRecord(Db& db, const OffsetRecord& r, const QDateTime& moment)
{
    // The larger line goes in the ck columns and the smaller in the rk columns whatever the kind;
    // djmc carries the kind.
    db.exec(QStringLiteral("INSERT INTO hxzf (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu, djmc, csmc, ckbm, "
                           "rkbm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {dateTimeText(moment), r.number, r.userKey.toLongLong(), r.largerKey.toLongLong(),
             r.largerLine.toLongLong(), r.smallerKey.toLongLong(), r.smallerLine.toLongLong(), r.quantity, r.kind,
             r.customer, r.largerNumber, r.smallerNumber});
}

QString staleLinesNotice()
{
    return QStringLiteral("部分单据行在其他地方已被核销或修改，已按最新余数处理，请重新选择客商刷新！");
}
