/*
 * Maps each voucher kind to the tables, columns, parameter keys and texts its windows and
 * statements use. makeKind derives most fields from the kind's prefix and verb; voucherKindInfo
 * builds the three records once as function-local statics and returns references that stay valid
 * for the program's life.
 */
#include "vouchers/voucher_kind.h"

namespace {

// The three kinds share one record design: their tables and columns carry the kind's prefix
// (rk, ck, db) and their texts the kind's verb (入库, 出库, 调拨).
VoucherKindInfo makeKind(VoucherKind kind, const QString& p, const QString& verb, const QString& counterpartColumn,
                         const QString& counterpartLabel, const QString& warehouseLabel,
                         const QString& numberRequiredParameter, const QString& numberUniqueParameter,
                         const QStringList& captionParameters)
{
    VoucherKindInfo k;
    k.kind = kind;
    k.documentName = verb + QStringLiteral("单");
    k.menuItem = QStringLiteral("yw") + p;
    k.headerTable = p + QStringLiteral("zz");
    k.lineTable = p + QStringLiteral("mx");
    // Line rows point to their header through this column, for example rkxulie for receipts;
    // deleting or voiding lines filters on it.
    k.lineHeaderColumn = p + QStringLiteral("xulie");
    k.numberColumn = p + QStringLiteral("djbm");
    k.remark1Column = p + QStringLiteral("bz1");
    k.remark2Column = p + QStringLiteral("bz2");
    k.remarkColumn = p + QStringLiteral("bz");
    k.dateColumn = p + QStringLiteral("date");
    k.counterpartColumn = counterpartColumn;
    k.typeColumn = p + QStringLiteral("lx");
    k.customType1Column = p + QStringLiteral("lx1");
    k.customType2Column = p + QStringLiteral("lx2");
    k.quantityColumn = p + QStringLiteral("shu");
    k.priceColumn = p + QStringLiteral("price");
    k.numberRequiredParameter = numberRequiredParameter;
    k.numberUniqueParameter = numberUniqueParameter;
    k.captionParameters = captionParameters;
    // Default captions follow the verb: for issues they are 出库类型一, 出库类型二, 出库备注一 and 出库备注二.
    k.defaultCaptions = {verb + QStringLiteral("类型一"), verb + QStringLiteral("类型二"), verb + QStringLiteral("备注一"),
                         verb + QStringLiteral("备注二")};
    k.dateLabel = verb + QStringLiteral("日期");
    k.typeLabel = verb + QStringLiteral("类型");
    k.counterpartLabel = counterpartLabel;
    k.warehouseLabel = warehouseLabel;
    k.layoutCode = QStringLiteral("fyw") + p;
    k.titleNew = k.documentName + QStringLiteral("--增加");
    k.titleSaved = k.documentName + QStringLiteral("--修改");
    k.logNew = QStringLiteral("商品") + verb + QStringLiteral("增加--");
    k.logSaved = QStringLiteral("商品") + verb + QStringLiteral("修改--");
    // The prefix is substituted twice, so for issues the path is pw/ywgl/ywck/ckxg.
    k.modifyRightPath = QStringLiteral("pw/ywgl/yw%1/%1xg").arg(p);
    // For transfers this reads 该调拨单已经被删除！！; actOnVoucher refuses with it when the header row no
    // longer exists.
    k.deletedMessage = QStringLiteral("该") + k.documentName + QStringLiteral("已经被删除！！");
    return k;
}

} // namespace

const VoucherKindInfo& voucherKindInfo(VoucherKind kind)
{
    // All three statics are declared before the switch, so the first call builds all of them
    // whatever kind it asks for; C++11 makes this initialisation thread-safe.
    static const VoucherKindInfo receipt =
        makeKind(VoucherKind::Receipt, QStringLiteral("rk"), QStringLiteral("入库"), QStringLiteral("custbm"),
                 QStringLiteral("客商名称"), QStringLiteral("仓库名称"), QStringLiteral("check16"),
                 QStringLiteral("check12"),
                 {QStringLiteral("text20"), QStringLiteral("text21"), QStringLiteral("text22"), QStringLiteral("text23")});
    static const VoucherKindInfo issue =
        makeKind(VoucherKind::Issue, QStringLiteral("ck"), QStringLiteral("出库"), QStringLiteral("custbm"),
                 QStringLiteral("客商名称"), QStringLiteral("仓库名称"), QStringLiteral("check17"),
                 QStringLiteral("check13"),
                 {QStringLiteral("text24"), QStringLiteral("text25"), QStringLiteral("text26"), QStringLiteral("text27")});
    // Transfers differ in the counterpart column rkmc and the labels 调入名称 and 调出仓库; their caption
    // parameters are text28, text29, text210 and text211.
    static const VoucherKindInfo transfer =
        makeKind(VoucherKind::Transfer, QStringLiteral("db"), QStringLiteral("调拨"), QStringLiteral("rkmc"),
                 QStringLiteral("调入名称"), QStringLiteral("调出仓库"), QStringLiteral("check18"),
                 QStringLiteral("check14"),
                 {QStringLiteral("text28"), QStringLiteral("text29"), QStringLiteral("text210"),
                  QStringLiteral("text211")});
    switch (kind) {
    case VoucherKind::Receipt: return receipt;
    case VoucherKind::Issue: return issue;
    case VoucherKind::Transfer: return transfer;
    }
    // Reached only for a value outside the three enumerators, which then gets the issue record.
    return issue;
}
