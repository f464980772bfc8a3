#pragma once

#include "writeoff/open_lines.h"
#include "writeoff/writeoff_store.h"

class Db;

struct MatchingResult {
    int records = 0;    // pairs recorded
    QString number;     // the run's write-off number ("" when nothing was recorded)
    bool stale = false; // a ticked line had changed since the grids were filled
};

// Matches every ticked issue row against every ticked receipt row of the same goods (and, when
// strict, the same 核销单号) and writes off as much as both can take, in one transaction that
// first re-reads what each ticked line has outstanding. A pair writes off the remaining of the
// smaller side; rows of opposite signs, or with nothing left, pair to nothing and write nothing.
// On success the rows show the new 核销数 and 余数, every tick is cleared and used-up rows are
// gone; on failure (DbError) nothing is written and the rows are as they were.
MatchingResult WriteOffSelectedPairs(Db& db, OpenLineRows& issues, OpenLineRows& receipts, bool strict,
                                     const QString& userKey, const WriteOffClock& clock = systemNow);
