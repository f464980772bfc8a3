#include "vouchers/voucher_kind.h"

namespace {

VoucherKindInfo receiptInfo()
{
    VoucherKindInfo k;
    k.kind = VoucherKind::Receipt;
    k.documentName = QStringLiteral("入库单");
    k.menuItem = QStringLiteral("ywrk");
    k.headerTable = QStringLiteral("rkzz");
    k.lineTable = QStringLiteral("rkmx");
    k.lineHeaderColumn = QStringLiteral("rkxulie");
    k.numberColumn = QStringLiteral("rkdjbm");
    k.remark1Column = QStringLiteral("rkbz1");
    k.remark2Column = QStringLiteral("rkbz2");
    k.remarkColumn = QStringLiteral("rkbz");
    k.dateColumn = QStringLiteral("rkdate");
    k.counterpartColumn = QStringLiteral("custbm");
    k.typeColumn = QStringLiteral("rklx");
    k.customType1Column = QStringLiteral("rklx1");
    k.customType2Column = QStringLiteral("rklx2");
    k.quantityColumn = QStringLiteral("rkshu");
    k.priceColumn = QStringLiteral("rkprice");
    k.numberRequiredParameter = QStringLiteral("check16");
    k.numberUniqueParameter = QStringLiteral("check12");
    k.captionParameters = {QStringLiteral("text20"), QStringLiteral("text21"), QStringLiteral("text22"),
                           QStringLiteral("text23")};
    k.defaultCaptions = {QStringLiteral("入库类型一"), QStringLiteral("入库类型二"), QStringLiteral("入库备注一"),
                         QStringLiteral("入库备注二")};
    k.dateLabel = QStringLiteral("入库日期");
    k.typeLabel = QStringLiteral("入库类型");
    k.counterpartLabel = QStringLiteral("客商名称");
    k.warehouseLabel = QStringLiteral("仓库名称");
    k.layoutCode = QStringLiteral("fywrk");
    k.titleNew = QStringLiteral("入库单--增加");
    k.titleSaved = QStringLiteral("入库单--修改");
    k.logNew = QStringLiteral("商品入库增加--");
    k.logSaved = QStringLiteral("商品入库修改--");
    k.modifyRightPath = QStringLiteral("pw/ywgl/ywrk/rkxg");
    k.deletedMessage = QStringLiteral("该入库单已经被删除！！");
    return k;
}

VoucherKindInfo issueInfo()
{
    VoucherKindInfo k;
    k.kind = VoucherKind::Issue;
    k.documentName = QStringLiteral("出库单");
    k.menuItem = QStringLiteral("ywck");
    k.headerTable = QStringLiteral("ckzz");
    k.lineTable = QStringLiteral("ckmx");
    k.lineHeaderColumn = QStringLiteral("ckxulie");
    k.numberColumn = QStringLiteral("ckdjbm");
    k.remark1Column = QStringLiteral("ckbz1");
    k.remark2Column = QStringLiteral("ckbz2");
    k.remarkColumn = QStringLiteral("ckbz");
    k.dateColumn = QStringLiteral("ckdate");
    k.counterpartColumn = QStringLiteral("custbm");
    k.typeColumn = QStringLiteral("cklx");
    k.customType1Column = QStringLiteral("cklx1");
    k.customType2Column = QStringLiteral("cklx2");
    k.quantityColumn = QStringLiteral("ckshu");
    k.priceColumn = QStringLiteral("ckprice");
    k.numberRequiredParameter = QStringLiteral("check17");
    k.numberUniqueParameter = QStringLiteral("check13");
    k.captionParameters = {QStringLiteral("text24"), QStringLiteral("text25"), QStringLiteral("text26"),
                           QStringLiteral("text27")};
    k.defaultCaptions = {QStringLiteral("出库类型一"), QStringLiteral("出库类型二"), QStringLiteral("出库备注一"),
                         QStringLiteral("出库备注二")};
    k.dateLabel = QStringLiteral("出库日期");
    k.typeLabel = QStringLiteral("出库类型");
    k.counterpartLabel = QStringLiteral("客商名称");
    k.warehouseLabel = QStringLiteral("仓库名称");
    k.layoutCode = QStringLiteral("fywck");
    k.titleNew = QStringLiteral("出库单--增加");
    k.titleSaved = QStringLiteral("出库单--修改");
    k.logNew = QStringLiteral("商品出库增加--");
    k.logSaved = QStringLiteral("商品出库修改--");
    k.modifyRightPath = QStringLiteral("pw/ywgl/ywck/ckxg");
    k.deletedMessage = QStringLiteral("该出库单已经被删除！！");
    return k;
}

VoucherKindInfo transferInfo()
{
    VoucherKindInfo k;
    k.kind = VoucherKind::Transfer;
    k.documentName = QStringLiteral("调拨单");
    k.menuItem = QStringLiteral("ywdb");
    k.headerTable = QStringLiteral("dbzz");
    k.lineTable = QStringLiteral("dbmx");
    k.lineHeaderColumn = QStringLiteral("dbxulie");
    k.numberColumn = QStringLiteral("dbdjbm");
    k.remark1Column = QStringLiteral("dbbz1");
    k.remark2Column = QStringLiteral("dbbz2");
    k.remarkColumn = QStringLiteral("dbbz");
    k.dateColumn = QStringLiteral("dbdate");
    k.counterpartColumn = QStringLiteral("rkmc");
    k.typeColumn = QStringLiteral("dblx");
    k.customType1Column = QStringLiteral("dblx1");
    k.customType2Column = QStringLiteral("dblx2");
    k.quantityColumn = QStringLiteral("dbshu");
    k.priceColumn = QStringLiteral("dbprice");
    k.numberRequiredParameter = QStringLiteral("check18");
    k.numberUniqueParameter = QStringLiteral("check14");
    k.captionParameters = {QStringLiteral("text28"), QStringLiteral("text29"), QStringLiteral("text210"),
                           QStringLiteral("text211")};
    k.defaultCaptions = {QStringLiteral("调拨类型一"), QStringLiteral("调拨类型二"), QStringLiteral("调拨备注一"),
                         QStringLiteral("调拨备注二")};
    k.dateLabel = QStringLiteral("调拨日期");
    k.typeLabel = QStringLiteral("调拨类型");
    k.counterpartLabel = QStringLiteral("调入名称");
    k.warehouseLabel = QStringLiteral("调出仓库");
    k.layoutCode = QStringLiteral("fywdb");
    k.titleNew = QStringLiteral("调拨单--增加");
    k.titleSaved = QStringLiteral("调拨单--修改");
    k.logNew = QStringLiteral("商品调拨增加--");
    k.logSaved = QStringLiteral("商品调拨修改--");
    k.modifyRightPath = QStringLiteral("pw/ywgl/ywdb/dbxg");
    k.deletedMessage = QStringLiteral("该调拨单已经被删除！！");
    return k;
}

} // namespace

const VoucherKindInfo& voucherKindInfo(VoucherKind kind)
{
    static const VoucherKindInfo receipt = receiptInfo();
    static const VoucherKindInfo issue = issueInfo();
    static const VoucherKindInfo transfer = transferInfo();
    switch (kind) {
    case VoucherKind::Receipt: return receipt;
    case VoucherKind::Issue: return issue;
    case VoucherKind::Transfer: return transfer;
    }
    return issue;
}
