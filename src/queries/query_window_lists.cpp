/*
 * Fills a query window's drop-down lists from the lookup tables: bdcombo rows picked by bsbm and
 * ordered by xulie, and the bdck warehouses whose yesno is 0.
 */
#include "queries/query_window_lists.h"

#include "common/db.h"
#include "queries/custom_field_column.h"

namespace {
QStringList lookupList(Db& db, const QString& kind)
{
    QStringList names;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie"), {kind}))
        names << r.value(0);
    return names;
}

QStringList warehousesInUse(Db& db)
{
    QStringList names;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT ckmc FROM bdck WHERE yesno = 0 ORDER BY xulie")))
        names << r.value(0);
    return names;
}
} // namespace

void readQueryWindowLists(Db& db, VoucherKind kind, QueryWindowLists& lists)
{
    lists.types = lookupList(db, voucherKindInfo(kind).typeColumn);
    lists.goodsTypes = lookupList(db, QStringLiteral("splx"));
    // A transfer's counterpart is another warehouse, so this list repeats the warehouses in use
    // instead of the kslx customer types.
    if (kind == VoucherKind::Transfer)
        lists.counterparts = warehousesInUse(db);
    else
        lists.counterparts = lookupList(db, QStringLiteral("kslx"));
    lists.warehouses = warehousesInUse(db);
    lists.customItems = customFieldItems(db, kind);
}
