#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>

class Db;
class GridModel;

// The voucher key of a result row, for reopening it: the row's column 0 when that is a key
// (voucher-list mode), the kind's line-mode key column when column 0 reads as a date (line mode).
// Empty for the header row, a row past the end and a row whose column 0 is empty (the totals
// row): nothing is opened then.
QString voucherKeyOfRow(VoucherKind kind, const GridModel& grid, int row);

// Whether the user's right to modify vouchers of the kind is withheld: a rights row for the user
// and the kind's modify path with soncheck 0. Every user is looked at alike, the superuser too.
// Throws DbError.
bool modifyRightWithheld(Db& db, VoucherKind kind, const QString& userKey);
