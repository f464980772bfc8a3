#pragma once

#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Db;
class DbError;

// The rules every writer of the master data keeps: lookup keys, uniqueness, delete guards and
// the remembered free texts of the custom type fields. Every function runs on the caller's
// connection, so that a check and the write it decides share one transaction. Database
// failures throw DbError.

// The key of the lookup row of a kind whose name equals the text (letter case ignored).
std::optional<qint64> lookupKey(Db& db, const QString& kind, const QString& name);

// The columns whose values must be unique, each in its own table.
enum class UniqueField { GoodsCode, CustomerCode, CustomerName, WarehouseName };

// Whether another row already holds the text in the field; excludeKey (the row being edited)
// is left out when it is not empty.
bool valueTaken(Db& db, UniqueField field, const QString& text, const QString& excludeKey = QString());
// The same for a name within one lookup kind.
bool lookupNameTaken(Db& db, const QString& kind, const QString& name, const QString& excludeKey = QString());

// What a delete guard protects.
enum class MasterRecord { Goods, Customer, Warehouse, LookupRow };

// The refusal message of the delete guard, or nullopt when nothing refers to the row. For a
// lookup row the kind (splx, kslx, rklx, cklx, dblx, jldw) and its name are needed; the message
// then reads caption + name + "--已经引用！！不能删除！！".
std::optional<QString> deleteRefusal(Db& db, MasterRecord record, const QString& key,
                                     const QString& lookupKind = QString(),
                                     const QString& lookupName = QString());

// The caption a type-list kind is offered under ("商品类型" for splx …); empty for other kinds.
QString lookupKindCaption(const QString& kind);

// Remembers the value of one custom type field after its record was written: the text cleaned
// by StripBlanks is inserted as a lookup row of the kind unless it is empty or already there.
// Returns the cleaned text when a row was inserted (the caller adds it to the field's list).
std::optional<QString> RememberFreeText(Db& db, const QString& kind, const QString& text);

// The delete of a master row after the user answered Yes: the delete guard, the delete by key
// and the log row, in one transaction. Refused with the guard's message (no focus), vanished
// when the row was already gone. A lookup row needs its kind and name for the guard.
Outcome deleteMasterRow(Db& db, MasterRecord record, const QString& key, const QString& logAction,
                        const QString& machine, const QString& lookupKind = QString(),
                        const QString& lookupName = QString());

// "商品档案" → "商品档案---增加" / "商品档案---修改".
QString addTitle(const QString& area);
QString modifyTitle(const QString& area);

// A Yes/No cell as the grids show it: "否" where it reads "False", "是" for anything else.
QString yesNoShown(const QString& cell);
// Rewrites one column of grid rows with yesNoShown.
void showYesNoColumn(std::vector<QStringList>& rows, int col);
// Whether a shown cell ticks the form's box on a double-click: every text but "否".
bool ticksBox(const QString& shown);

// The caption of a custom field, or nullopt when the field is not in use: no parameter row, or
// a value equal to its default caption.
std::optional<QString> customFieldCaption(Db& db, const QString& key, const QString& defaultCaption);
// The same for several fields, keys[i] with defaults[i].
std::vector<std::optional<QString>> customFieldCaptions(Db& db, const QStringList& keys, const QStringList& defaults);
// The names of every lookup row of a kind, in key order.
QStringList lookupNames(Db& db, const QString& kind);

// Whether a failed statement broke the unique index of a column ("bdfoods.spbm"): the save then
// shows its own duplicate message, not the engine's text.
bool breaksUniqueIndex(const DbError& error, const QString& tableDotColumn);
