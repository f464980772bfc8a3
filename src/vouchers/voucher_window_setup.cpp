/*
 * Gathers what a voucher entry window loads into its boxes, all on the caller's connection. It
 * reads the kind's two number parameters and the captions of the four custom fields. It also reads
 * the lists of remembered texts, types, units, warehouses in use and counterparts.
 */
#include "vouchers/voucher_window_setup.h"

#include "common/db.h"
#include "common/parameters.h"
#include "masterdata/master_records.h"

namespace {
// Collects the first column of every row returned. No rows give an empty list.
QStringList firstColumn(Db& db, const QString& sql)
{
    QStringList out;
    for (const TextRow& row : db.rows(sql))
        out << row.value(0);
    return out;
}
} // namespace

VoucherWindowSetup readVoucherWindowSetup(Db& db, VoucherKind kind)
{
    const VoucherKindInfo& info = voucherKindInfo(kind);
    VoucherWindowSetup s;
    s.numberUnique = ReadParameter(db, info.numberUniqueParameter, QStringLiteral("0"));
    s.numberRequired = ReadParameter(db, info.numberRequiredParameter, QStringLiteral("0"));
    for (int i = 0; i < 4; ++i)
        s.captions[size_t(i)] = customFieldCaption(db, info.captionParameters.at(i), info.defaultCaptions.at(i));
    s.customType1 = lookupNames(db, info.customType1Column);
    s.customType2 = lookupNames(db, info.customType2Column);
    s.types = lookupNames(db, info.typeColumn);
    s.units = lookupNames(db, QStringLiteral("jldw"));
    // Only warehouses with yesno = 0 are listed, ordered by key, while customers are ordered by
    // name.
    const QString warehousesInUse = QStringLiteral("SELECT ckmc FROM bdck WHERE yesno = 0 ORDER BY xulie");
    s.warehouses = firstColumn(db, warehousesInUse);
    // A transfer's counterpart is a receiving warehouse, so the warehouse list is reused without a
    // second query.
    s.counterparts = kind == VoucherKind::Transfer
                         ? s.warehouses
                         : firstColumn(db, QStringLiteral("SELECT csmc FROM bdcust WHERE yesno = 0 ORDER BY csmc"));
    return s;
}
