#pragma once

#include <QStringList>

class Db;

// Kept running totals of stock. The database keeps stock per goods × warehouse (stock_totals) and
// per month (stock_period_totals, with the running balances stock_goods_balances) through
// triggers on the voucher tables; every movement is read through the view stock_moves.

// Whether the file keeps the totals: their tables, the view and every trigger are there.
bool stockTotalsKept(Db& db);
// Makes a file keep the totals when it does not (an older file, a restored backup, a file whose
// triggers were dropped or whose totals tables are missing): creates what is missing, the flow
// journal included, and rebuilds the totals from the movements, in one transaction. Nothing
// happens on a file that keeps them. Throws DbError.
void ensureStockTotals(Db& db);
// The same on the caller's transaction (a write to the voucher tables that needs the totals'
// tables for its triggers): one look at the schema when the file keeps them.
void ensureStockTotalsInTransaction(Db& db);
// Recomputes the totals from the movements, on the caller's transaction.
void rebuildStockTotals(Db& db);
// Drops the triggers (bulk loads); ensureStockTotals puts them back and rebuilds.
void dropStockTotalTriggers(Db& db);
// The differences between the kept totals and a fresh computation from the movements, one text
// per differing row; empty when they agree (to within rounding).
QStringList stockTotalsDifferences(Db& db);
