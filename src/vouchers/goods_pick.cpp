/*
 * Looks up goods for a voucher line's pick list, with captions matching the returned columns;
 * transfers search by code alone and get no price column.
 */
#include "vouchers/goods_pick.h"

#include "common/db.h"

bool pickMatchesName(VoucherKind kind) { return kind != VoucherKind::Transfer; }

QStringList goodsPickCaptions(VoucherKind kind)
{
    QStringList captions{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("单位")};
    if (pickMatchesName(kind))
        captions << QStringLiteral("价格");
    return captions;
}

std::vector<QStringList> findGoodsForPick(Db& db, VoucherKind kind, const QString& text)
{
    const QString pattern = likePattern(QLatin1Char('%') + text + QLatin1Char('%'));
    if (pickMatchesName(kind))
        return db.rows(QStringLiteral("SELECT a.spbm, a.spmc, a.spgg, a.jldw, a.bbprice FROM bdfoods a "
                                      "WHERE a.spmc LIKE ? OR a.spbm LIKE ?"),
                       {pattern, pattern});
    // For transfers only the code is matched, and four columns come back, matching
    // goodsPickCaptions without 价格.
    return db.rows(QStringLiteral("SELECT a.spbm, a.spmc, a.spgg, a.jldw FROM bdfoods a WHERE a.spbm LIKE ?"),
                   {pattern});
}
