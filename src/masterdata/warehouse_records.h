#pragma once

#include "masterdata/master_records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Db;

// The work of the warehouses window, apart from its widgets.

// The edit area. key empty = a new warehouse.
struct WarehouseEntry {
    QString key;
    QString name;
    bool disabled = false;  // 停用
    bool notUsable = false; // 不是有效库存
    QString remark;
};

// The grid's rows: key, name, 停用, 无效库存 ("是"/"否") and remark of every warehouse, as the
// table returns them.
std::vector<QStringList> warehouseGridRows(Db& db);

// A refusal's focus names the name box, "Text1". A Done save or delete has written its log row.

// The check of 保 存 that needs no database: the name box must not be empty (blanks count).
std::optional<Outcome> warehouseEntryRefusal(const WarehouseEntry& entry);

// 保 存: the name's presence and uniqueness (ignoring case), the insert or the update of the
// key and the log row, all in one transaction.
Outcome saveWarehouse(Db& db, const WarehouseEntry& entry);

// 删 除 after the user answered Yes: the reference guards, the delete of the key and the log row
// (naming the name box's text) in one transaction.
Outcome deleteWarehouse(Db& db, const QString& key, const QString& name);
