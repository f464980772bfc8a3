#pragma once

#include "common/outcome.h"
#include "writeoff/open_lines.h"
#include "writeoff/writeoff_store.h"

class Db;

struct OffsetResult {
    bool recorded = false; // an hxzf record was written
    QString number;
    Outcome outcome;       // refused with the reason when the pair may not be offset
    bool stale = false;    // a line had changed since the grid was filled
};

// Offsets the first ticked row of one open-line grid against the last ticked row below it, in one
// transaction that first re-reads both lines: the line with the smaller outstanding quantity in
// size is brought to 0 and the other keeps the sum of the two. Refused with a reason when the
// goods differ, when both have the same sign, or when a line has gone since the grid was filled.
// A pair where one line has nothing outstanding writes nothing. Clears the two rows' ticks;
// exhausted rows stay for the caller's DropExhaustedRows. Throws DbError with nothing written and
// the rows unchanged.
OffsetResult OffsetRedBluePair(Db& db, OpenLineRows& rows, LineSide side, const QString& customer,
                               const QString& userKey, const WriteOffClock& clock = systemNow);
