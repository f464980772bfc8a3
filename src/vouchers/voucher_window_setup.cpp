#include "vouchers/voucher_window_setup.h"

#include "common/db.h"
#include "common/parameters.h"

namespace {
QStringList firstColumn(Db& db, const QString& sql, const Binds& binds = {})
{
    QStringList out;
    for (const TextRow& row : db.rows(sql, binds))
        out << row.value(0);
    return out;
}

QStringList lookupNames(Db& db, const QString& kind)
{
    return firstColumn(db, QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie"), {kind});
}
} // namespace

VoucherWindowSetup readVoucherWindowSetup(Db& db, VoucherKind kind)
{
    const VoucherKindInfo& info = voucherKindInfo(kind);
    VoucherWindowSetup s;
    s.numberUnique = ReadParameter(db, info.numberUniqueParameter, QStringLiteral("0"));
    s.numberRequired = ReadParameter(db, info.numberRequiredParameter, QStringLiteral("0"));
    for (int i = 0; i < 4; ++i) {
        // A missing row reads as the default caption, which marks the field as not in use.
        const QString caption = ReadParameter(db, info.captionParameters.at(i), info.defaultCaptions.at(i));
        if (caption != info.defaultCaptions.at(i))
            s.captions[size_t(i)] = caption;
    }
    s.customType1 = lookupNames(db, info.customType1Column);
    s.customType2 = lookupNames(db, info.customType2Column);
    s.types = lookupNames(db, info.typeColumn);
    s.units = lookupNames(db, QStringLiteral("jldw"));
    s.warehouses = firstColumn(db, QStringLiteral("SELECT ckmc FROM bdck WHERE yesno = 0 ORDER BY xulie"));
    s.counterparts = kind == VoucherKind::Transfer
                         ? firstColumn(db, QStringLiteral("SELECT ckmc FROM bdck WHERE yesno = 0 ORDER BY xulie"))
                         : firstColumn(db, QStringLiteral("SELECT csmc FROM bdcust WHERE yesno = 0 ORDER BY csmc"));
    return s;
}
