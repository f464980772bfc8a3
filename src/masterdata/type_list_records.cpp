/*
 * Handles the type-list window's work on the bdcombo rows of six kinds. The kind box's caption is
 * turned into a kind code through lookupKindCaption, and every query and write is limited to that
 * code. Each save and each delete runs its checks, the write and the log row in one
 * db.transaction. deleteTypeEntry runs typeReferenceRefusal again inside that transaction, so a
 * reference added after the question was asked still refuses the delete.
 */
#include "masterdata/type_list_records.h"

#include "common/db.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "masterdata/master_records.h"

namespace {
const QString kKindBox = QStringLiteral("Combo1");
const QString kNameBox = QStringLiteral("Text1");

Outcome wrongKind() { return Outcome::refused(QStringLiteral("请选择正确的类型！"), kKindBox); }

// The stored name of the entry's row within its kind, or nullopt when there is none.
std::optional<QString> storedName(Db& db, const QString& kind, const QString& key)
{
    return db.scalar(QStringLiteral("SELECT bsmc FROM bdcombo WHERE xulie = ? AND bsbm = ?"), {key.toLongLong(), kind});
}
} // namespace

QStringList typeListKinds()
{
    return {QStringLiteral("splx"), QStringLiteral("kslx"), QStringLiteral("rklx"),
            QStringLiteral("cklx"), QStringLiteral("dblx"), QStringLiteral("jldw")};
}

// Looks up the kind by its caption: "商品类型" yields "splx", and any text that is not one of the six
// captions yields an empty string, which the callers treat as a wrong kind.
QString typeKindOfCaption(const QString& caption)
{
    for (const QString& kind : typeListKinds())
        if (lookupKindCaption(kind) == caption)
            return kind;
    return QString();
}

std::vector<QStringList> typeGridRows(Db& db, const QString& kind)
{
    return db.rows(QStringLiteral("SELECT bsmc, xulie FROM bdcombo WHERE bsbm = ? ORDER BY bsmc"), {kind});
}

std::optional<Outcome> typeSaveInputRefusal(const TypeEntry& e)
{
    if (typeKindOfCaption(e.caption).isEmpty())
        return wrongKind();
    if (e.name.isEmpty())
        return Outcome::refused(e.caption + QStringLiteral("内容不能为空！"), kNameBox);
    return std::nullopt;
}

std::optional<Outcome> typeDeleteInputRefusal(const TypeEntry& e)
{
    if (e.key.isEmpty())
        return Outcome::refused(QStringLiteral("请选择需要删除的") + e.caption + QStringLiteral("！！"), kNameBox);
    if (typeKindOfCaption(e.caption).isEmpty())
        return wrongKind();
    return std::nullopt;
}

Outcome saveTypeEntry(Db& db, const TypeEntry& e)
{
    if (auto refusal = typeSaveInputRefusal(e))
        return *refusal;
    const QString kind = typeKindOfCaption(e.caption);

    Outcome outcome;
    db.transaction([&] {
        // Leaves out the entry's own key, so renaming an entry to its current name passes.
        if (lookupNameTaken(db, kind, e.name, e.key)) {
            outcome = Outcome::refused(e.caption + QStringLiteral("名称不能重复！"), kNameBox);
            return;
        }
        if (e.key.isEmpty()) {
            db.insert(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc) VALUES (?, ?)"), {kind, e.name});
        } else if (db.execAffected(QStringLiteral("UPDATE bdcombo SET bsmc = ? WHERE xulie = ? AND bsbm = ?"),
                                   {e.name, e.key.toLongLong(), kind})
                   == 0) {
            outcome = Outcome::vanished();
            return;
        }
        writeOperationLogRow(db,
                             (e.key.isEmpty() ? QStringLiteral("类型管理增加--") : QStringLiteral("类型管理修改--"))
                                 + e.caption + QStringLiteral("--") + e.name,
                             machineText());
    });
    return outcome;
}

std::optional<Outcome> typeReferenceRefusal(Db& db, const TypeEntry& e)
{
    if (auto refusal = typeDeleteInputRefusal(e))
        return refusal;
    const QString kind = typeKindOfCaption(e.caption);
    // storedName also filters by kind, so a missing row or a key of another kind returns Vanished
    // before any guard runs.
    const auto stored = storedName(db, kind, e.key);
    if (!stored)
        return Outcome::vanished();
    // A unit is referred to by the name its row holds; the message names the name box's text.
    if (auto refusal = deleteRefusal(db, MasterRecord::LookupRow, e.key, kind, *stored))
        return Outcome::refused(e.caption + e.name + refusal->mid(e.caption.size() + stored->size()), QString());
    return std::nullopt;
}

Outcome deleteTypeEntry(Db& db, const TypeEntry& e)
{
    Outcome outcome;
    db.transaction([&] {
        if (auto refusal = typeReferenceRefusal(db, e)) {
            outcome = *refusal;
            return;
        }
        // The number of deleted rows is not checked, because typeReferenceRefusal already found
        // the row within this transaction.
        db.exec(QStringLiteral("DELETE FROM bdcombo WHERE xulie = ? AND bsbm = ?"),
                {e.key.toLongLong(), typeKindOfCaption(e.caption)});
        writeOperationLogRow(db, QStringLiteral("类型管理删除--") + e.caption + QStringLiteral("--") + e.name,
                             machineText());
    });
    return outcome;
}
