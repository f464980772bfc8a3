#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>
#include <optional>

class Db;

// Stock of a goods item in a warehouse: receipts into it, plus transfers into it, minus issues
// out of it, minus transfers out of it, counting only lines whose own status is "正常", all
// dates. 0 for keys that match nothing. Each opens its own connection.
double StockOnHand(const QString& warehouseKey, const QString& goodsKey);
// The same leaving out the lines of one receipt (kind 0) or of one issue (any other kind).
double StockOnHandExcept(const QString& warehouseKey, const QString& goodsKey, double voucherKey, double kind);

// The computation on the caller's connection (the save runs it inside its transaction). It reads
// the kept stock totals, or the movements themselves on a file that does not keep them.
struct ExcludedVoucher {
    VoucherKind kind;
    qint64 key;
};
double stockOnHand(Db& db, qint64 warehouseKey, qint64 goodsKey,
                   std::optional<ExcludedVoucher> except = std::nullopt);

// ---- Kept running totals ---------------------------------------------------------------------
// The database keeps stock per goods × warehouse (stock_totals) and per month (stock_period_totals)
// through triggers on the voucher tables; every movement is read through the view stock_moves.

// Whether the file keeps the totals: their tables, the view and every trigger are there.
bool stockTotalsKept(Db& db);
// Makes a file keep the totals when it does not (an older file, a restored backup, a file whose
// triggers were dropped): creates what is missing and rebuilds both totals from the movements,
// in one transaction. Nothing happens on a file that keeps them. Throws DbError.
void ensureStockTotals(Db& db);
// Recomputes both totals from the movements, on the caller's transaction.
void rebuildStockTotals(Db& db);
// Drops the triggers (bulk loads); ensureStockTotals puts them back and rebuilds.
void dropStockTotalTriggers(Db& db);
// The differences between the kept totals and a fresh computation from the movements, one text
// per differing row; empty when they agree (to within rounding).
QStringList stockTotalsDifferences(Db& db);
