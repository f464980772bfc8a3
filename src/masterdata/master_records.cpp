/*
 * Implements the shared master-data rules on the caller's Db. Every existence check is a "SELECT 1
 * … LIMIT 1" query run through anyRow, and every row key is the xulie column bound as an integer.
 * deleteMasterRow runs deleteRefusal, the keyed DELETE and writeOperationLogRow inside one
 * db.transaction, so a guard and the delete it allows see the same data. The rest are helpers the
 * windows call at load or display time: mode titles, the 是/否 form of Yes/No cells, custom field
 * captions read through ReadParameter, and lookup name lists from bdcombo.
 */
#include "masterdata/master_records.h"

#include "common/db.h"
#include "common/operation_log.h"
#include "common/parameters.h"
#include "common/text_clean.h"

#include <QStringList>
#include <array>

namespace {

struct FieldSql {
    const char* table;
    const char* column;
};

// Maps each unique field to the table and column that valueTaken checks; a value outside the four
// enumerators falls back to the goods code column.
FieldSql fieldSql(UniqueField field)
{
    switch (field) {
    case UniqueField::GoodsCode: return {"bdfoods", "spbm"};
    case UniqueField::CustomerCode: return {"bdcust", "csbm"};
    case UniqueField::CustomerName: return {"bdcust", "csmc"};
    case UniqueField::WarehouseName: return {"bdck", "ckmc"};
    }
    return {"bdfoods", "spbm"};
}

// Counts a row as found whenever scalar gives a value. Callers add LIMIT 1 so the query stops at
// the first match.
bool anyRow(Db& db, const QString& sql, const Binds& binds)
{
    return db.scalar(sql, binds).has_value();
}

// The guard of one kind of lookup row: the table and column that refer to it by key.
struct LookupReference {
    const char* kind;
    const char* table;
    const char* column;
};

// Lists the lookup kinds whose rows another table refers to by key. jldw is left out because goods
// rows refer to a unit by its name, which deleteRefusal checks separately.
constexpr std::array<LookupReference, 5> kKeyReferences{{
    {"splx", "bdfoods", "splx"},
    {"kslx", "bdcust", "kslx"},
    {"rklx", "rkzz", "rklx"},
    {"cklx", "ckzz", "cklx"},
    {"dblx", "dbzz", "dblx"},
}};

} // namespace

std::optional<qint64> lookupKey(Db& db, const QString& kind, const QString& name)
{
    // If a kind holds the same name twice, the lowest key wins because of the ORDER BY and LIMIT
    // 1.
    const auto key = db.scalar(QStringLiteral("SELECT xulie FROM bdcombo WHERE bsbm = ? AND bsmc = ? "
                                              "ORDER BY xulie LIMIT 1"),
                               {kind, name});
    if (!key)
        return std::nullopt;
    return key->toLongLong();
}

bool valueTaken(Db& db, UniqueField field, const QString& text, const QString& excludeKey)
{
    const FieldSql f = fieldSql(field);
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(f.table), QLatin1String(f.column));
    Binds binds{text};
    // When editing, the row's own key is left out, so saving a row unchanged is not a clash; for
    // example, excludeKey "7" adds "AND xulie <> 7" to the check.
    if (!excludeKey.isEmpty()) {
        sql += QStringLiteral(" AND xulie <> ?");
        binds << excludeKey.toLongLong();
    }
    return anyRow(db, sql + QStringLiteral(" LIMIT 1"), binds);
}

bool lookupNameTaken(Db& db, const QString& kind, const QString& name, const QString& excludeKey)
{
    QString sql = QStringLiteral("SELECT 1 FROM bdcombo WHERE bsbm = ? AND bsmc = ?");
    Binds binds{kind, name};
    if (!excludeKey.isEmpty()) {
        sql += QStringLiteral(" AND xulie <> ?");
        binds << excludeKey.toLongLong();
    }
    return anyRow(db, sql + QStringLiteral(" LIMIT 1"), binds);
}

QString lookupKindCaption(const QString& kind)
{
    static const QStringList kinds{"splx", "kslx", "rklx", "cklx", "dblx", "jldw"};
    static const QStringList captions{"商品类型", "客商类型", "入库类型", "出库类型", "调拨类型", "计量单位"};
    // Lowercases the kind first, so "SPLX" finds index 0 and yields "商品类型". The two lists are
    // parallel and must stay in the same order.
    const int i = kinds.indexOf(kind.toLower());
    return i < 0 ? QString() : captions.at(i);
}

std::optional<QString> deleteRefusal(Db& db, MasterRecord record, const QString& key,
                                     const QString& lookupKind, const QString& lookupName)
{
    const QString inReceipts = QStringLiteral("不能删除！已经有入库单！！");
    const QString inIssues = QStringLiteral("不能删除！已经有出库单！！");
    const QString inTransfers = QStringLiteral("不能删除！已经有调拨单！！");
    const Binds byKey{key.toLongLong()};
    switch (record) {
    // The checks run in a fixed order and the first table found picks the message, so goods that
    // appear in both receipts and issues report only the receipts.
    case MasterRecord::Goods:
        if (anyRow(db, QStringLiteral("SELECT 1 FROM rkmx WHERE spbm = ? LIMIT 1"), byKey))
            return inReceipts;
        if (anyRow(db, QStringLiteral("SELECT 1 FROM ckmx WHERE spbm = ? LIMIT 1"), byKey))
            return inIssues;
        if (anyRow(db, QStringLiteral("SELECT 1 FROM dbmx WHERE spbm = ? LIMIT 1"), byKey))
            return inTransfers;
        return std::nullopt;
    case MasterRecord::Customer:
        if (anyRow(db, QStringLiteral("SELECT 1 FROM rkzz WHERE custbm = ? LIMIT 1"), byKey))
            return inReceipts;
        if (anyRow(db, QStringLiteral("SELECT 1 FROM ckzz WHERE custbm = ? LIMIT 1"), byKey))
            return inIssues;
        return std::nullopt;
    case MasterRecord::Warehouse:
        if (anyRow(db, QStringLiteral("SELECT 1 FROM rkzz WHERE ckmc = ? LIMIT 1"), byKey))
            return inReceipts;
        if (anyRow(db, QStringLiteral("SELECT 1 FROM ckzz WHERE ckmc = ? LIMIT 1"), byKey))
            return inIssues;
        // Binds the key twice, once for each of the two warehouse columns of a transfer, so a
        // warehouse in either column is refused.
        if (anyRow(db, QStringLiteral("SELECT 1 FROM dbzz WHERE rkmc = ? OR ckmc = ? LIMIT 1"),
                   {key.toLongLong(), key.toLongLong()}))
            return inTransfers;
        return std::nullopt;
    case MasterRecord::LookupRow: {
        const QString kind = lookupKind.toLower();
        bool used = false;
        // Units are matched by name in bdfoods.jldw, and every other kind is matched by key
        // through kKeyReferences. A kind in neither leaves used false, so nothing blocks its
        // delete.
        if (kind == QLatin1String("jldw")) {
            used = anyRow(db, QStringLiteral("SELECT 1 FROM bdfoods WHERE jldw = ? LIMIT 1"), {lookupName});
        } else {
            for (const LookupReference& ref : kKeyReferences) {
                if (kind == QLatin1String(ref.kind)) {
                    used = anyRow(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                          .arg(QLatin1String(ref.table), QLatin1String(ref.column)),
                                  byKey);
                    break;
                }
            }
        }
        // For example, kind "splx" with name "饮料" gives "商品类型饮料--已经引用！！不能删除！！".
        if (used)
            return lookupKindCaption(kind) + lookupName + QStringLiteral("--已经引用！！不能删除！！");
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::optional<QString> RememberFreeText(Db& db, const QString& kind, const QString& text)
{
    // Strips blanks before both the empty test and the duplicate test, so the stored and returned
    // name is the cleaned text. bsbz is written as an empty string.
    const QString cleaned = StripBlanks(text);
    if (cleaned.isEmpty())
        return std::nullopt;
    if (lookupNameTaken(db, kind, cleaned))
        return std::nullopt;
    db.exec(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc, bsbz) VALUES (?, ?, '')"), {kind, cleaned});
    return cleaned;
}

Outcome deleteMasterRow(Db& db, MasterRecord record, const QString& key, const QString& logAction,
                              const QString& machine, const QString& lookupKind, const QString& lookupName)
{
    const char* table = "bdcombo";
    switch (record) {
    case MasterRecord::Goods: table = "bdfoods"; break;
    case MasterRecord::Customer: table = "bdcust"; break;
    case MasterRecord::Warehouse: table = "bdck"; break;
    case MasterRecord::LookupRow: table = "bdcombo"; break;
    }
    Outcome outcome;
    // A refusal or a delete that removes no row returns from the lambda before the log row, so a
    // log row is written only when a row was actually removed.
    db.transaction([&] {
        if (auto refusal = deleteRefusal(db, record, key, lookupKind, lookupName)) {
            outcome = Outcome::refused(*refusal);
            return;
        }
        if (db.execAffected(QStringLiteral("DELETE FROM %1 WHERE xulie = ?").arg(QLatin1String(table)), {key.toLongLong()})
            == 0) {
            outcome = Outcome::vanished();
            return;
        }
        writeOperationLogRow(db, logAction, machine);
    });
    return outcome;
}

QString addTitle(const QString& area) { return area + QStringLiteral("---增加"); }
QString modifyTitle(const QString& area) { return area + QStringLiteral("---修改"); }

QString yesNoShown(const QString& cell)
{
    return cell == QLatin1String("False") ? QStringLiteral("否") : QStringLiteral("是");
}

void showYesNoColumn(std::vector<QStringList>& rows, int col)
{
    for (QStringList& r : rows)
        if (col >= 0 && col < r.size())
            r[col] = yesNoShown(r.at(col));
}

bool ticksBox(const QString& shown) { return shown != QStringLiteral("否"); }

// The field counts as in use, with that value as its caption, only when the value read differs
// from defaultCaption.
std::optional<QString> customFieldCaption(Db& db, const QString& key, const QString& defaultCaption)
{
    const QString caption = ReadParameter(db, key, defaultCaption);
    if (caption == defaultCaption)
        return std::nullopt;
    return caption;
}

std::vector<std::optional<QString>> customFieldCaptions(Db& db, const QStringList& keys, const QStringList& defaults)
{
    std::vector<std::optional<QString>> out;
    for (int i = 0; i < keys.size(); ++i)
        out.push_back(customFieldCaption(db, keys.at(i), defaults.value(i)));
    return out;
}

QStringList lookupNames(Db& db, const QString& kind)
{
    QStringList names;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie"), {kind}))
        names << r.at(0);
    return names;
}

// Matches the engine's error text without regard to case. For example, "UNIQUE constraint failed:
// bdfoods.spbm" with "bdfoods.spbm" gives true, while the same failure on another column gives
// false.
bool breaksUniqueIndex(const DbError& error, const QString& tableDotColumn)
{
    const QString& d = error.description();
    return d.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        && d.contains(tableDotColumn, Qt::CaseInsensitive);
}
