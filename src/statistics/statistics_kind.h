#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>
#include <vector>

// Where a dimension's value comes from. The fast statement groups the lines first by what the
// chosen dimensions need (the goods key, header values, the keys of header lookups) and looks
// the names up afterwards; the source says which of these a dimension needs.
enum class DimensionSource {
    Header,           // an expression over the voucher header a alone (date parts, key, number)
    Goods,            // c: the line's goods
    GoodsType,        // i: the goods' type
    VoucherType,      // g: the header's voucher type
    Counterpart,      // d: the customer, or a transfer's receiving warehouse
    CounterpartType,  // j: the customer's type
    Warehouse,        // h: the header's (sending) warehouse
};

struct Dimension {
    QString caption;    // what the user picks, e.g. "出库月份"
    QString expression; // its SQL text over the aliases a, c, d, g, h, i, j, blanks included
    DimensionSource source;
    bool codeLike;      // a code or number: exported as text
};

// The constant configuration of one statistics window.
struct StatisticsKind {
    VoucherKind kind;
    QString window;           // "Fywtjck"
    QString menuItem;         // "ywtjck"
    QString caption;          // window caption, title, export preset, export log head
    QString layoutKind;       // tjjl.tjlx
    QString layoutListQuery;  // lists the kind's saved layouts by name
    QString logPrefix;        // "出库统计": "出库统计--新增名称--X", "出库统计--删除名称--X"
    std::vector<Dimension> catalogue;

    // The statistics source.
    QString headerTable;      // "ckzz", alias a
    QString lineTable;        // "ckmx", alias b
    QString lineHeaderColumn; // "ckxulie"
    QString dateColumn;       // "ckdate"
    QString quantityColumn;   // "ckshu"
    QString priceColumn;      // "ckprice"
    QString typeColumn;       // "cklx"
    QString counterpartColumn; // "custbm"; "rkmc" for transfers
    QString counterpartTable;  // "bdcust"; "bdck" for transfers
    bool hasCustomerType;      // alias j
    QString fromList;          // the FROM list of the plain statements
    QString joinConditions;    // the join conditions that open their WHERE clause
    QString quantitySum;       // "sum(b.ckshu)"
    QString amountSum;         // "sum(b.ckshu*b.ckprice)"

    QString saveLogAction(const QString& name) const;
    QString deleteLogAction(const QString& name) const;
    QString exportLogAction() const;
};

const StatisticsKind& statisticsKind(VoucherKind kind);

// The kind's captions in catalogue order: what the list of available dimensions holds after the
// window's load or a layout's load.
QStringList FillDimensionList(const StatisticsKind& kind);
// The expression of the catalogue entry whose caption equals the text exactly (case and blanks
// count); empty text when there is none.
QString DimensionExpression(const StatisticsKind& kind, const QString& caption);
// The catalogue entry of a caption, or null.
const Dimension* findDimension(const StatisticsKind& kind, const QString& caption);

// The separator of joined expressions and captions: a blank, a comma and two blanks.
inline const QString kListSeparator = QStringLiteral(" ,  ");
