#pragma once

#include "masterdata/master_records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Db;

// The work of the type-list window, apart from its widgets. It keeps the lookup rows of six
// kinds only (goods, customer, receipt, issue and transfer types, units of measure); the
// remembered free texts of the custom type fields are never shown or changed here.

// The six kind codes in the order of the kind box.
QStringList typeListKinds();
// The kind code of one of the six captions ("商品类型" → "splx"); empty for any other text.
QString typeKindOfCaption(const QString& caption);

// A refusal's focus names the kind box "Combo1" or the name box "Text1". A Done save or delete
// has written its log row.

// The edit area: the kind box's text, the hidden key (empty = a new entry) and the name box.
struct TypeEntry {
    QString caption;
    QString key;
    QString name;
};

// The grid's rows for a kind code: name and key of each entry, ordered by name.
std::vector<QStringList> typeGridRows(Db& db, const QString& kind);

// The checks of 保 存 and of 删 除 that need no database, in their order.
std::optional<Outcome> typeSaveInputRefusal(const TypeEntry& entry);
std::optional<Outcome> typeDeleteInputRefusal(const TypeEntry& entry);

// 保 存: the input checks, the name's uniqueness within the kind (ignoring case), the insert
// or the rename in place (the key stays) and the log row, all in one transaction. A loaded
// key is only ever written within its own kind.
Outcome saveTypeEntry(Db& db, const TypeEntry& entry);

// The reference test of the entry's kind, run before the delete question: a refusal when a
// record refers to the entry (for a unit, a goods row naming the unit's stored name), or
// Vanished when the entry's row is gone.
std::optional<Outcome> typeReferenceRefusal(Db& db, const TypeEntry& entry);

// 删 除 after the user answered Yes: the checks again, the delete and the log row, in one
// transaction.
Outcome deleteTypeEntry(Db& db, const TypeEntry& entry);
