#pragma once

#include "vouchers/voucher_kind.h"

#include <QStringList>

class Db;

// What a query window's load puts into its lists.
struct QueryWindowLists {
    QStringList types;         // Combo1(1): the kind's voucher types
    QStringList goodsTypes;    // Combo1(2)
    QStringList counterparts;  // Combo1(3): customer types; for transfers the warehouses in use
    QStringList warehouses;    // Combo1(0): warehouses in use
    QStringList customItems;   // Combo1(4): the captioned custom fields
    QStringList statuses{QStringLiteral("正常"), QStringLiteral("作废")}; // Combo1(5)
};

// Reads the lists in the load's order into lists. A failing statement throws DbError; the lists
// read before it stay filled.
void readQueryWindowLists(Db& db, VoucherKind kind, QueryWindowLists& lists);
