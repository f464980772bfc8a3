/*
 * Inserts master data rows for tests (lookup entries, goods, customers, warehouses) with bound
 * parameters through the database that TestDatabase::open() returns, and hands back each new key.
 * Vouchers do not go through a plain insert: they are written by VoucherWriter inside one
 * transaction, so the header and its lines land in the tables the way the program itself writes
 * them. Every function opens the database anew, so calls can come in any order once the lookups a
 * voucher refers to exist.
 */
#include "seed.h"

#include "database_fixture.h"
#include "vouchers/voucher_writer.h"

namespace seed {

qint64 lookup(TestDatabase& t, const QString& kind, const QString& name)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc, bsbz) VALUES (?, ?, '')"), {kind, name});
}

qint64 goods(TestDatabase& t, const QString& code, const QString& name, const QString& unit, double price,
             const QString& model)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, "
                                           "bz3, jldw, splx, lx1, lx2, lx3) VALUES (?, ?, ?, ?, 100000, 0, '', '', '', "
                                           "'', ?, 0, '', '', '')"),
                            {name, code, model, price, unit});
}

qint64 customer(TestDatabase& t, const QString& name, const QString& code, qint64 customerType)
{
    // An empty code falls back to the name, so customer(t, "甲公司") stores 甲公司 as both its name and
    // its code.
    return t.open()->insert(QStringLiteral("INSERT INTO bdcust (csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3) "
                                           "VALUES (?, ?, '', '', '', '', ?, '', '', '')"),
                            {name, code.isEmpty() ? name : code, customerType});
}

qint64 warehouse(TestDatabase& t, const QString& name, bool disabled, bool notUsable)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES (?, ?, ?, '')"),
                            {name, disabled ? 1 : 0, notUsable ? 1 : 0});
}

qint64 voucher(TestDatabase& t, const QString& kind, const QString& number, const QString& date, qint64 counterpart,
               qint64 type, qint64 warehouse, const std::vector<Line>& lines, const QString& status)
{
    // Only "rk" and "ck" are matched; any other text, "db" or not, becomes a transfer.
    const VoucherKind k = kind == QLatin1String("rk") ? VoucherKind::Receipt
                        : kind == QLatin1String("ck") ? VoucherKind::Issue
                                                      : VoucherKind::Transfer;
    const QString none = QStringLiteral(""); // stored as an empty text, not NULL
    VoucherHeaderRow header{number, none, none, none, date, counterpart, type, none, none,
                            warehouse, 0, QStringLiteral("管理员"), status};
    std::vector<VoucherLineRow> rows;
    for (const Line& l : lines) {
        // The header amount is the sum of quantity times price over the lines. A line {g, 10} at
        // the default price 0 adds nothing, and {g, 2, 3.5} adds 7.
        header.amount += l.quantity * l.price;
        rows.push_back({l.goods, l.unit, l.quantity, l.price});
    }
    auto db = t.open();
    qint64 key = 0;
    // The header and its lines are written in one transaction, and the lambda stores the new
    // header key in key for the return.
    db->transaction([&] { key = VoucherWriter(*db, k).insertVoucher(header, rows); });
    return key;
}

} // namespace seed
