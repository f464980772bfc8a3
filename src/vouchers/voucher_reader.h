#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A saved voucher as its entry window shows it.
struct StoredVoucher {
    QString key, number, remark1, remark2, remark, date;
    QString counterpart;   // customer name, or the receiving warehouse's name
    QString typeName, customType1, customType2;
    QString warehouse;     // warehouse name, or the sending warehouse's name
    QString status;        // "正常" or "作废"
    // Each line: 序号 编码 商品名称 规格型号 单位 数量 单价 金额, the last three "###0.00".
    std::vector<QStringList> lines;
};

// Reads the header joined to its counterpart, type and warehouse rows, and its lines joined to
// their goods, ordered by line number. nullopt when no such voucher can be shown.
std::optional<StoredVoucher> readVoucher(VoucherKind kind, const QString& key);
