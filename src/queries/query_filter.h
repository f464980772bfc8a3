#pragma once

#include "common/outcome.h"
#include "vouchers/voucher_kind.h"

#include <QString>
#include <QVariantList>

// The texts of a query window's filter controls, indexed as the controls are: Text1(0) to
// Text1(12) and Combo1(0) to Combo1(5).
struct QueryFilters {
    QString text[13];
    QString combo[6];
};

// The checks of a search, in order: start date, end date, upper quantity, lower quantity, then
// every text box the kind's search reads, in the order of its conditions, for a text too long to
// search for. Refused with the message and the box that gets the focus ("Text1(2)"), or done.
Outcome checkQueryFilters(VoucherKind kind, const QueryFilters& filters);

// The conditions of every filled filter, each beginning with " and ", and the values they bind,
// in the same order. The text holds only column names, operators and placeholders; what the user
// typed or chose travels in binds. Assumes the checks have passed.
struct QueryFilter {
    QString text;
    QVariantList binds;
};
QueryFilter buildQueryFilter(VoucherKind kind, const QueryFilters& filters);
