#pragma once

#include <QString>
#include <QStringList>

// The three voucher kinds. The numbers are the kind arguments the stock computation takes.
enum class VoucherKind { Receipt = 0, Issue = 1, Transfer = 2 };

// Everything that maps a kind to its tables, columns, parameters and texts.
struct VoucherKindInfo {
    VoucherKind kind;
    QString documentName;       // "入库单"
    QString menuItem;           // "ywrk"
    QString headerTable;        // "rkzz"
    QString lineTable;          // "rkmx"
    QString lineHeaderColumn;   // "rkxulie"
    QString numberColumn;       // "rkdjbm"
    QString remark1Column;      // "rkbz1"
    QString remark2Column;      // "rkbz2"
    QString remarkColumn;       // "rkbz"
    QString dateColumn;         // "rkdate"
    QString counterpartColumn;  // "custbm" ("rkmc" for transfers)
    QString typeColumn;         // "rklx" (also the type's lookup kind)
    QString customType1Column;  // "rklx1" (also the kind of its remembered texts)
    QString customType2Column;  // "rklx2"
    QString quantityColumn;     // "rkshu"
    QString priceColumn;        // "rkprice"
    QString numberRequiredParameter; // "check16"
    QString numberUniqueParameter;   // "check12"
    QStringList captionParameters;   // 类型一, 类型二, 备注一, 备注二: "text20" … "text23"
    QStringList defaultCaptions;     // "入库类型一", "入库类型二", "入库备注一", "入库备注二"
    QString dateLabel;          // "入库日期"
    QString typeLabel;          // "入库类型"
    QString counterpartLabel;   // "客商名称" ("调入名称")
    QString warehouseLabel;     // "仓库名称" ("调出仓库")
    QString layoutCode;         // "fywrk"
    QString titleNew;           // "入库单--增加"
    QString titleSaved;         // "入库单--修改"
    QString logNew;             // "商品入库增加--"
    QString logSaved;           // "商品入库修改--"
    QString modifyRightPath;    // "pw/ywgl/ywrk/rkxg"
    QString deletedMessage;     // "该入库单已经被删除！！"
};

const VoucherKindInfo& voucherKindInfo(VoucherKind kind);
