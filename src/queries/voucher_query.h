#pragma once

#include "queries/query_filter.h"
#include "queries/query_kind.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class Db;
class GridModel;

// One search of a query window: the kind, the mode 清单 chose, the filter texts and whether
// prices are kept (the numeric value of the price parameter is not 0).
struct VoucherQuery {
    VoucherKind kind = VoucherKind::Issue;
    QueryMode mode = QueryMode::VoucherList;
    QueryFilters filters;
    bool priceRequired = true;
};

// The outcome of a search. check refused: a check failed, the grid is untouched. Otherwise the
// grid holds the result with its captions, formats and (in line mode) totals row; the window then
// hides hiddenColumns, marks codeColumns as text for the export and applies the user's widths
// saved under layoutCode.
struct QueryOutcome {
    Outcome check;
    std::vector<int> hiddenColumns;
    QList<int> codeColumns;
    QString layoutCode;
};

// The statement of a mode with the filter's conditions after the joins.
QString voucherQueryStatement(VoucherKind kind, QueryMode mode, const QString& filterText);

// Checks the filters, runs the statement and fills the grid. A failing statement throws DbError
// and leaves the grid as it was.
QueryOutcome runVoucherQuery(Db& db, const VoucherQuery& query, GridModel& grid);

// The caption of one of the voucher header's custom fields for the result grid, or nullopt when
// the column is hidden: no caption row, a null caption, or the default caption.
std::optional<QString> resultCustomCaption(Db& db, const QString& key, const QString& defaultCaption);
