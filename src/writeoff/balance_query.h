#pragma once

#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class Db;

// The filter boxes of the balance query, as typed.
struct BalanceInput {
    bool receipts = false;       // 入库 chosen, else 出库
    bool includeSettled = false; // 包含已核销
    QString dateFrom, dateTo;    // 单据日期 … 至
    QString docType;             // 类型, contained
    QString customer;            // 客商名称, contained
    QString goodsType;           // 商品类型, whole
    QString customerType;        // 客商类型, whole
};

struct BalanceSearch {
    // Done when the query may run; else "日期格式不对！！" with the focus on "Text1(0)" or "Text1(1)".
    Outcome outcome;
    QString sql;
    QVariantList binds;
};

// "出库" / "入库".
QString balanceKindText(bool receipts);
// The twelve headers; column 2 reads "出库类型" or "入库类型".
QStringList balanceHeaders(const QString& kindText);

BalanceSearch buildBalanceSearch(const BalanceInput& input);

// The grid rows of a search: columns 0..8 as read, price and outstanding amount as "###0.00"
// (empty without a price), the line quantity last. Throws DbError.
std::vector<QStringList> balanceRows(Db& db, const BalanceSearch& search);

// The voucher types of a kind ("cklx"/"rklx" rows) by key.
QStringList balanceDocTypes(Db& db, bool receipts);
