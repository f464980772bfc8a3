/*
 * Turns a double-clicked result row into the key of the voucher to reopen. It also reads whether a
 * user's right to modify a kind's vouchers is refused in the rights tree.
 */
#include "queries/query_reopen.h"

#include "common/dates.h"
#include "common/grid/grid_model.h"
#include "common/rights_tree.h"
#include "queries/query_kind.h"

QString voucherKeyOfRow(VoucherKind kind, const GridModel& grid, int row)
{
    if (row < 1 || row >= grid.Rows())
        return {};
    const QString first = grid.TextMatrix(row, 0);
    if (first.isEmpty())
        return {};
    if (readsAsDate(first))
        return grid.TextMatrix(row, queryKindInfo(kind).lineKeyColumn);
    return first;
}

bool modifyRightWithheld(Db& db, VoucherKind kind, const QString& userKey)
{
    return isRefused(db, userKey, voucherKindInfo(kind).modifyRightPath);
}
