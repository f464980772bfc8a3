#pragma once

#include "statistics/crosstab_query.h"
#include "statistics/statistics_kind.h"

#include <QString>
#include <QStringList>
#include <optional>

class Db;

// Saved statistics layouts (table tjjl): a named choice of one horizontal and one or more
// vertical dimensions per statistics kind, and, in rows written by other means, a stored
// condition. Save, load and delete open their connection with the long timeout.
constexpr int kLayoutTimeoutMs = 300000;

// The names of the kind's saved layouts, by name.
QStringList savedLayoutNames(Db& db, const StatisticsKind& kind);

struct LayoutSaveInput {
    QStringList horizontal; // at most one caption
    QStringList verticals;
    QString name;           // as typed: nothing is cut
};

// 保存: the checks (dimensions chosen, a name), then in one transaction the duplicate test of
// the name within the kind, the new row (no stored condition) and its log row. Done when the
// layout was saved. Throws DbError.
Outcome saveLayout(Db& db, const StatisticsKind& kind, const LayoutSaveInput& input, const QString& machine);

// A layout as loaded: its captions taken again through the catalogue, and its stored
// condition ("" when it has none).
struct LoadedLayout {
    QString condition;
    QString horizontal;
    QStringList verticals;
    QStringList available; // the catalogue less the chosen captions, in catalogue order
};
// Refused for a caption the catalogue does not know; failed when the layout's row is gone.
struct LayoutLoadOutcome {
    Outcome outcome;
    std::optional<LoadedLayout> layout;
};
LayoutLoadOutcome loadLayout(Db& db, const StatisticsKind& kind, const QString& name);

// The catalogue less the chosen captions: for each chosen caption the first equal item goes.
QStringList availableDimensions(const StatisticsKind& kind, const QString& horizontal, const QStringList& verticals);

// 删 除: the checks before anything changes (a name; no stored condition of two or more
// characters held by the window). Done when both pass.
Outcome checkLayoutDelete(const QString& name, const QString& heldCondition);
// Deletes the kind's rows of that name and writes the log row, in one transaction. A name with
// no row has vanished ("该记录已经被删除！！") and nothing is logged. Throws DbError.
Outcome deleteLayout(Db& db, const StatisticsKind& kind, const QString& name, const QString& machine);
