#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Db;

// What a voucher entry window reads at its load: the two number flags, the captions of its
// four custom fields and the lists of its boxes.
struct VoucherWindowSetup {
    QString numberUnique = QStringLiteral("0");   // the kind's numbers-may-not-repeat parameter
    QString numberRequired = QStringLiteral("0"); // the kind's number-required parameter
    // 类型一, 类型二, 备注一, 备注二: the caption to show, or nullopt when the field is not in use
    // (no caption row, or the caption equals its default).
    std::array<std::optional<QString>, 4> captions;
    QStringList customType1, customType2; // remembered texts, in stored order
    QStringList types;                     // the kind's voucher types, by key
    QStringList units;                     // unit names, in stored order
    QStringList warehouses;                // warehouses in use, by key
    // Customers and suppliers in use by name; for a transfer the warehouses in use again.
    QStringList counterparts;
};

// Reads the setup on the caller's connection. Throws DbError.
VoucherWindowSetup readVoucherWindowSetup(Db& db, VoucherKind kind);
