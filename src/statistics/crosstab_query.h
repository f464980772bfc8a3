#pragma once

#include "common/outcome.h"
#include "statistics/crosstab_layout.h"
#include "statistics/statistics_kind.h"

#include <QString>
#include <QStringList>
#include <optional>

class Db;

// What 查询 runs on: the chosen captions, the period texts and the condition held from the
// layout loaded last.
struct CrossTabRequest {
    VoucherKind kind = VoucherKind::Issue;
    QStringList horizontal; // at most one caption
    QStringList verticals;
    QString startText;
    QString endText;
    QString storedCondition;
};

// The checks before any statement runs, in the window's order: a horizontal and a vertical
// dimension chosen, both dates readable, then every caption one of the kind's catalogue. Done
// when all pass.
Outcome checkCrossTabRequest(const CrossTabRequest& request);

// The statements of a checked request. The plain ones are the system's two statements over the
// kind's full join, with the stored condition after the period condition. The fast one gives the
// same detail rows by grouping the lines first by the goods and header values the chosen
// dimensions need and looking up names afterwards; it cannot carry a stored condition. Each
// takes the two dates as bound values. The horizontal values are taken from the detail rows
// (readDetailRows), so the horizontal statement need not run.
QString plainHorizontalStatement(const CrossTabRequest& request);
QString plainDetailStatement(const CrossTabRequest& request);
QString fastDetailStatement(const CrossTabRequest& request);

// Bound values of the statements: the start and end date as stored ("yyyy-MM-dd").
QVariantList periodBinds(const CrossTabRequest& request);

// Runs the statistics of a checked request on a statistics connection
// (prepareStatisticsConnection): the fast statement, or with a stored condition the plain
// detail statement, which runs only as one read-only statement; otherwise, or when the condition
// does not compile, it is refused. Throws DbError when the engine fails. No rows: done, with no
// horizontal values.
struct CrossTabOutcome {
    Outcome outcome;
    CrossTabData data;
};
CrossTabOutcome runCrossTab(Db& db, const CrossTabRequest& request);

// Reads the rows of a detail statement (sums, vertical values, horizontal value) and finds the
// distinct horizontal values in the order the horizontal statement would give them.
CrossTabData readDetailRows(Db& db, const QString& sql, const QVariantList& binds, int verticalCount);

// The messages of 查询, titled "提示！！" like its refusals.
QString noDataText();   // "没有记录！请检查统计条件！！"
QString finishedText(); // "查询统计完成！！"
