/*
 * Seeds a small loan-and-return setup on a TestDatabase and checks the write-off totals over the
 * whole database. LoanFirm's constructor seeds the goods, customer and voucher types, a warehouse,
 * one customer and goods A and B. Each line() call then adds a one-line issue or receipt, dated
 * and numbered from a shared day counter, and can record an earlier write-off in hxzz. hxshu()
 * reads back a line's written-off quantity. writeOffInvariantBreak scans every ck and rk detail
 * line and returns a text naming the first whose hxshu disagrees with the hxzz and hxzf sums or
 * lies outside its quantity.
 */
#pragma once

// A small loan-and-return firm for the write-off tests: goods, a customer with a type, voucher
// types, and single-line vouchers made to order; plus the write-off invariants checked over the
// whole database.
#include "database_fixture.h"
#include "seed.h"

#include <QString>
#include <cmath>

struct LoanFirm {
    // Held by reference, so the database must outlive the firm.
    TestDatabase& t;
    // Keys of the seeded rows, filled by the constructor and used by each line() call.
    qint64 issueType = 0, receiptType = 0, warehouse = 0, customer = 0, goodsType = 0, customerType = 0;
    // Counter shared by the voucher dates and numbers; each line() call raises it by one.
    int day = 0;

    explicit LoanFirm(TestDatabase& db, const QString& customerName = QStringLiteral("借用客户"))
        : t(db)
    {
        goodsType = seed::lookup(t, "splx", "工具");
        customerType = seed::lookup(t, "kslx", "客户");
        issueType = seed::lookup(t, "cklx", "借出");
        receiptType = seed::lookup(t, "rklx", "归还");
        warehouse = seed::warehouse(t, "总仓");
        customer = seed::customer(t, customerName, QString(), customerType);
        for (const char* code : {"A", "B"})
            goods(QString::fromLatin1(code));
    }

    qint64 goods(const QString& code)
    {
        const qint64 key = seed::goods(t, code, QStringLiteral("商品") + code);
        // Sets the goods type on the new row, found by its key in xulie.
        t.open()->exec("UPDATE bdfoods SET splx = ? WHERE xulie = ?", {goodsType, key});
        return key;
    }

    qint64 goodsKey(const QString& code) { return t.scalar("SELECT xulie FROM bdfoods WHERE spbm = ?", {code}).toLongLong(); }

    // One voucher of one line; kind "ck" or "rk"; dated one day after the previous voucher.
    qint64 line(const QString& kind, const QString& code, double quantity, const QString& reference = QString(),
                double writtenOff = 0, qint64 customerKey = 0, double price = 0)
    {
        // day++ gives the old value to the date and the new one to the number: the first call is
        // dated 2024-01-01 and numbered CK001 or RK001, the third 2024-01-03 and numbered CK003 or
        // RK003.
        const QString date = QDate(2024, 1, 1).addDays(day++).toString("yyyy-MM-dd");
        const qint64 key = seed::voucher(t, kind, QStringLiteral("%1%2").arg(kind.toUpper()).arg(day, 3, 10, QChar('0')),
                                         date, customerKey ? customerKey : customer,
                                         kind == "ck" ? issueType : receiptType, warehouse,
                                         {{goodsKey(code), quantity, price}});
        auto db = t.open();
        // Table and column names come from kind, for example ckzz and ckbz1; the reference is
        // written even when empty.
        db->exec(QStringLiteral("UPDATE %1zz SET %1bz1 = ? WHERE xulie = ?").arg(kind), {reference, key});
        if (writtenOff != 0) {
            // An earlier write-off of this line, against a line of no concern here.
            db->exec(QStringLiteral("UPDATE %1mx SET hxshu = ? WHERE %1xulie = ?").arg(kind), {writtenOff, key});
            const bool issue = kind == QLatin1String("ck");
            db->exec("INSERT INTO hxzz (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu) "
                     "VALUES ('2023-12-31 12:00:00', ?, 1, ?, ?, ?, ?, ?)",
                     {earlierNumber(), issue ? key : 0, issue ? 1 : 0, issue ? 0 : key, issue ? 0 : 1, writtenOff});
        }
        return key;
    }

    static QString earlierNumber() { return QStringLiteral("20231231120000"); }

    double hxshu(const QString& kind, qint64 key, int lineNo = 1)
    {
        // lineNo defaults to 1, the only line that line() makes.
        return t.scalar(QStringLiteral("SELECT hxshu FROM %1mx WHERE %1xulie = ? AND xuhao = ?").arg(kind), {key, lineNo})
            .toDouble();
    }
};

// The first broken invariant, or "": every line's written-off quantity lies between 0 and its
// quantity, and equals what the records say it is.
inline QString writeOffInvariantBreak(TestDatabase& t)
{
    for (const QString& k : {QStringLiteral("ck"), QStringLiteral("rk")}) {
        const QString kind = k == "ck" ? QStringLiteral("出库单") : QStringLiteral("入库单");
        // pairSide equals k either way, so hxzz is summed over ckxl/ckxh for issues and over
        // rkxl/rkxh for receipts.
        const QString pairSide = k == "ck" ? QStringLiteral("ck") : QStringLiteral("rk");
        // For each detail line: its key, line number, quantity and hxshu, then the hxzz sum, the
        // hxzf sum where the line sits in the rk columns and the hxzf sum where it sits in the ck
        // columns, both under this kind's document name.
        const auto rows = t.rows(QStringLiteral(
            "SELECT m.%1xulie, m.xuhao, m.%1shu, m.hxshu, "
            "(SELECT coalesce(sum(hxshu), 0) FROM hxzz WHERE %2xl = m.%1xulie AND %2xh = m.xuhao), "
            "(SELECT coalesce(sum(hxshu), 0) FROM hxzf WHERE djmc = ? AND rkxl = m.%1xulie AND rkxh = m.xuhao), "
            "(SELECT coalesce(sum(hxshu), 0) FROM hxzf WHERE djmc = ? AND ckxl = m.%1xulie AND ckxh = m.xuhao) "
            "FROM %1mx m").arg(k, pairSide), {kind, kind});
        for (const TextRow& r : rows) {
            const double qty = r[2].toDouble(), hx = r[3].toDouble();
            // Example: an issue written off by hxzz records of 4 and 1 gives 5, matching an hxshu
            // of 5.
            const double fromRecords = r[4].toDouble() + r[5].toDouble() - r[6].toDouble();
            const QString where = QStringLiteral("%1mx %2/%3: quantity %4, hxshu %5").arg(k, r[0], r[1], r[2], r[3]);
            if (std::abs(hx - fromRecords) > 1e-9)
                return where + QStringLiteral(", records say %1").arg(fromRecords);
            // The range runs from 0 to the quantity in either sign, so a line of -3 allows -3 to
            // 0; the 1e-9 allows for rounding in the doubles.
            if (std::min(0.0, qty) - 1e-9 > hx || hx > std::max(0.0, qty) + 1e-9)
                return where + QStringLiteral(" passes the quantity");
        }
    }
    return QString();
}
