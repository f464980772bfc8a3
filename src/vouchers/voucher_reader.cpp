/*
 * Loads one saved voucher for display: a header query joined to its counterpart, type and
 * warehouse rows, then a line query joined to goods. Both SQL texts are built from the kind's
 * column names, so one reader serves receipts, issues and transfers. After reading, the quantity,
 * price and amount cells are reformatted as money. A non-integer key or a missing header yields
 * nullopt.
 */
#include "vouchers/voucher_reader.h"

#include "common/db.h"
#include "common/numbers.h"

namespace {

// readVoucher reads the selected columns by index 0 to 11, so adding or moving a column shifts
// every field after it.
QString headerSql(const VoucherKindInfo& k)
{
    // The counterpart is a customer, or for a transfer the receiving warehouse.
    const bool transfer = k.kind == VoucherKind::Transfer;
    const QString counterpartTable = transfer ? QStringLiteral("bdck") : QStringLiteral("bdcust");
    const QString counterpartName = transfer ? QStringLiteral("ckmc") : QStringLiteral("csmc");
    // The joins are inner joins. A header whose counterpart, type or warehouse row no longer
    // exists therefore returns no row, and readVoucher reports it as absent.
    return QStringLiteral("SELECT a.xulie, a.%1, a.%2, a.%3, a.%4, a.%5, b.%6, c.bsmc, a.%7, a.%8, d.ckmc, a.djzt "
                          "FROM %9 a JOIN %10 b ON a.%11 = b.xulie JOIN bdcombo c ON a.%12 = c.xulie "
                          "JOIN bdck d ON a.ckmc = d.xulie WHERE a.xulie = ?")
        .arg(k.numberColumn, k.remark1Column, k.remark2Column, k.remarkColumn, k.dateColumn, counterpartName,
             k.customType1Column, k.customType2Column, k.headerTable)
        .arg(counterpartTable, k.counterpartColumn, k.typeColumn);
}

QString linesSql(const VoucherKindInfo& k)
{
    // The amount is computed in SQL as quantity times price. Columns 5 to 7 are the cells that
    // readVoucher reformats.
    return QStringLiteral("SELECT a.xuhao, b.spbm, b.spmc, b.spgg, a.jldw, a.%1, a.%2, a.%1 * a.%2 "
                          "FROM %3 a JOIN bdfoods b ON a.spbm = b.xulie WHERE a.%4 = ? ORDER BY a.xuhao")
        .arg(k.quantityColumn, k.priceColumn, k.lineTable, k.lineHeaderColumn);
}

QString moneyCell(const QString& stored)
{
    // An empty cell stays empty instead of being passed through numericValue and formatMoney.
    return stored.isEmpty() ? stored : formatMoney(numericValue(stored));
}

} // namespace

std::optional<StoredVoucher> readVoucher(VoucherKind kind, const QString& key)
{
    bool numeric = false;
    // The key is trimmed, so " 12" still reads header 12. An empty or non-integer key returns
    // nullopt before any connection is opened.
    const qint64 headerKey = key.trimmed().toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    const VoucherKindInfo& k = voucherKindInfo(kind);
    Db db;
    const auto header = db.firstRow(headerSql(k), {headerKey});
    if (!header)
        return std::nullopt;
    const TextRow& h = *header;
    StoredVoucher v;
    v.key = h.value(0);
    v.number = h.value(1);
    v.remark1 = h.value(2);
    v.remark2 = h.value(3);
    v.remark = h.value(4);
    v.date = h.value(5);
    v.counterpart = h.value(6);
    v.typeName = h.value(7);
    v.customType1 = h.value(8);
    v.customType2 = h.value(9);
    v.warehouse = h.value(10);
    v.status = h.value(11);

    for (TextRow line : db.rows(linesSql(k), {headerKey})) {
        // Cells 5, 6 and 7 are quantity, price and amount. They are rewritten in place on the row
        // copy that the loop holds.
        for (int c = 5; c <= 7; ++c)
            line[c] = moneyCell(line.value(c));
        v.lines.push_back(line);
    }
    return v;
}
