/*
 * Reads, saves and deletes warehouse rows in bdck. A save checks the name and its uniqueness, then
 * writes the row and its log row in one transaction; a delete goes through deleteMasterRow with
 * the warehouse guard.
 */
#include "masterdata/warehouse_records.h"

#include "common/db.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "masterdata/master_records.h"

namespace {
const QString kNameBox = QStringLiteral("Text1");
} // namespace

std::vector<QStringList> warehouseGridRows(Db& db)
{
    auto rows = db.rows(QStringLiteral("SELECT xulie, ckmc, yesno, jsyesno, bz FROM bdck"));
    // Columns 2 and 3 are yesno and jsyesno, rewritten to 是/否 for display.
    showYesNoColumn(rows, 2);
    showYesNoColumn(rows, 3);
    return rows;
}

std::optional<Outcome> warehouseEntryRefusal(const WarehouseEntry& e)
{
    if (e.name.isEmpty())
        return Outcome::refused(QStringLiteral("仓库名称不能为空！"), kNameBox);
    return std::nullopt;
}

Outcome saveWarehouse(Db& db, const WarehouseEntry& e)
{
    if (auto refusal = warehouseEntryRefusal(e))
        return *refusal;

    Outcome outcome;
    db.transaction([&] {
        if (valueTaken(db, UniqueField::WarehouseName, e.name, e.key)) {
            outcome = Outcome::refused(QStringLiteral("仓库名称不能重复！"), kNameBox);
            return;
        }
        // Stores both flags as 1 or 0. The update reuses these four values and appends the key for
        // its WHERE clause.
        const Binds values{e.name, e.disabled ? 1 : 0, e.notUsable ? 1 : 0, e.remark};
        if (e.key.isEmpty()) {
            db.insert(QStringLiteral("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES (?, ?, ?, ?)"), values);
        } else if (db.execAffected(QStringLiteral("UPDATE bdck SET ckmc = ?, yesno = ?, jsyesno = ?, bz = ? "
                                                  "WHERE xulie = ?"),
                                   Binds(values) << e.key.toLongLong())
                   == 0) {
            // No row updated means the key's row is gone, so nothing is logged.
            outcome = Outcome::vanished();
            return;
        }
        writeOperationLogRow(db, (e.key.isEmpty() ? QStringLiteral("仓库档案增加--") : QStringLiteral("仓库档案修改--")) + e.name,
                             machineText());
    });
    return outcome;
}

Outcome deleteWarehouse(Db& db, const QString& key, const QString& name)
{
    // The log text carries the name passed in, so it reads "仓库档案删除--" followed by that name.
    return deleteMasterRow(db, MasterRecord::Warehouse, key, QStringLiteral("仓库档案删除--") + name, machineText());
}
