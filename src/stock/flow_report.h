#pragma once

#include "common/outcome.h"
#include "stock/goods_filters.h"

#include <QStringList>
#include <vector>

class Db;

// The flow report's 查 询 as typed: goods filters, warehouse name (empty: all), whether
// transfers count, and the period's start and end date texts (either may be empty).
struct FlowQuery {
    GoodsFilters filters;
    QString warehouse;
    bool transfers = false;
    QString start;
    QString end;
};

struct FlowResult {
    // Refused (a check stopped it, nothing written), or done: with the text
    // "没有符合要求的记录！！" when the journal was written but the report has no row.
    Outcome outcome;
    bool journalWritten = false;
    // The report's goods rows, then the 合计 row; empty with a message.
    std::vector<QStringList> rows;
    // The start date the journal and the report were made with, "yyyy-MM-dd" or empty: the
    // ledger starts from it.
    QString start;
};

QStringList flowReportHeaders();
QStringList ledgerHeaders();

// Checks the dates and the warehouse in that order; then replaces the user's journal rows, in
// one transaction, with the movements of the period (vouchers whose header status is 正常,
// transfers only when asked) and totals them per goods item with the opening before the start
// date from the kept period totals.
FlowResult runFlowQuery(Db& db, const QString& userKey, const FlowQuery& query);

// The ledger of one goods item from the user's journal: the opening row ("期初" with the report's
// opening), then one row per journal row in date and kind order with the running balance.
std::vector<QStringList> ledgerRows(Db& db, const QString& userKey, const QString& goodsCode, const QString& start,
                                    const QString& opening);

// Which voucher a ledger row's kind text opens.
enum class LedgerVoucher { None, Receipt, Issue, Transfer };
LedgerVoucher ledgerVoucherOf(const QString& kindText);
