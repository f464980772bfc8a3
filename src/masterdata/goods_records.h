#pragma once

#include "masterdata/master_records.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Db;

// The work of the goods window 商品档案, apart from its widgets.

// The boxes of the goods window. key empty = a new goods item (add mode).
struct GoodsEntry {
    QString key;     // Text1(0)
    QString name;    // Text1(1)
    QString code;    // Text1(2)
    QString model;    // Text1(3)
    QString price;   // Text1(4)
    QString upper;   // Text1(5)
    QString lower;   // Text1(6)
    QString remark;  // Text1(7)
    std::array<QString, 3> remarks; // Text1(8..10), the custom remarks
    QString unit;    // Combo1(0)
    QString type;    // Combo1(1)
    std::array<QString, 3> types;   // Combo1(2..4), the custom types
    bool disabled = false;          // 停用
    // The price text a double-click put into the box and the value the row held: while the box
    // still shows that text, the save writes the held value back, not the rounded text.
    QString loadedPrice;
    QString storedPrice;
};

// The grid's columns, in order: key, the fifteen columns of the edit controls, 停用.
constexpr int kGoodsColumns = 17;
constexpr int kGoodsPriceColumn = 4;
constexpr int kGoodsCodeColumn = 2;
constexpr int kGoodsDisabledColumn = 16;

// Grid rows with 停用 shown as "是"/"否"; storedPrices holds each row's price as stored.
struct GoodsRows {
    std::vector<QStringList> rows;
    std::vector<QString> storedPrices;
};
// Every goods item; the price rewritten "####0.00".
GoodsRows goodsGridRows(Db& db);
// 查 询: the name ends with nameEnd, the code begins with codeStart (both LIKE patterns, so
// their wildcards keep their meaning), the disabled flag set or not as the box says. The price
// stays as stored.
GoodsRows goodsQueryRows(Db& db, const QString& nameEnd, const QString& codeStart, bool disabled);

// The six custom fields in the order the window reads them: 类型一..三 (text10..text12), then
// 备注一..三 (text13..text15). nullopt = not in use.
std::vector<std::optional<QString>> goodsCustomCaptions(Db& db);

// The checks of 保 存 that need no database, in their order. An empty price, upper or lower
// limit is set to "0", "100000" or "0" in the entry as the checks pass it.
std::optional<Outcome> goodsEntryRefusal(GoodsEntry& entry);

struct GoodsSaved {
    Outcome outcome;
    QString unitKey;  // Label3(0)
    QString typeKey;  // Label3(1)
    // The custom-type texts newly remembered, per field; the window adds them to the lists.
    std::array<std::optional<QString>, 3> remembered;
};
// 保 存: every check in its order, then the insert or update, the remembered custom types and the
// log row, all in one transaction.
GoodsSaved saveGoods(Db& db, GoodsEntry& entry, const QString& machine);

// 删 除 after the user answered Yes: the delete guard, the delete and its log row (naming the key
// and the given name) in one transaction.
Outcome deleteGoods(Db& db, const QString& key, const QString& name, const QString& machine);
