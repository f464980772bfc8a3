#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>

// How the result grid lists vouchers: one row per voucher, or one row per line with a totals row.
enum class QueryMode { VoucherList, Lines };

// What the query window of one voucher kind needs beyond the kind's tables.
struct QueryKindInfo {
    VoucherKind kind;
    QString formName;         // "Fywchark"
    QString menuItem;         // "ywchark"
    QString title;            // "入库单查询"
    QString listLayoutCode;   // "fywcharkmx"
    QString lineLayoutCode;   // "fywcharkqd"
    int unsetWidth;           // width stored for a column left at the grid's default
    bool formatsMoney;        // money shown as "###0.00" (receipts and issues)
    QStringList listHeaders;  // captions of the voucher-list columns
    QStringList lineHeaders;  // captions of the line columns
    int listAmountColumn;     // 金额 in voucher-list mode
    int listDateColumn;       // the date in voucher-list mode
    int listCustomColumn;     // the first of 类型1, 类型2, 备注1, 备注2 in voucher-list mode
    int lineKeyColumn;        // 序列号 in line mode
    int lineQuantityColumn;   // 数量 in line mode
    int linePriceColumn;      // 单价 in line mode
    int lineAmountColumn;     // 金额 in line mode
    // Columns of codes (voucher number, customer code, goods code): exported as text.
    QList<int> listCodeColumns;
    QList<int> lineCodeColumns;

    const QString& layoutCode(QueryMode mode) const { return mode == QueryMode::Lines ? lineLayoutCode : listLayoutCode; }
};

const QueryKindInfo& queryKindInfo(VoucherKind kind);
