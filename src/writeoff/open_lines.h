#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Db;

// The two open-line grids of the write-off window hold, per voucher line, these 13 text columns.
// The matching, the offset and the window address them by position.
namespace OpenLineColumn {
enum : int {
    Tick = 0,       // 选择: "1" ticked, empty otherwise
    Kind = 1,       // 单据名称
    Date = 2,       // 日期
    Key = 3,        // 序列号: the voucher header key
    Number = 4,     // 单据号码
    Type = 5,       // 出库类型 / 入库类型
    Reference = 6,  // 核销单号
    LineNo = 7,     // 序号
    GoodsCode = 8,  // 商品编码
    GoodsName = 9,  // 商品名称
    Loaded = 10,    // outstanding when the grid was filled
    WrittenOff = 11,// written off on this screen since then
    Remaining = 12, // 余数
    Count = 13
};
}

// The data rows of one open-line grid (its header row left out).
using OpenLineRows = std::vector<QStringList>;

// Issue lines (出库单, ckzz/ckmx) or receipt lines (入库单, rkzz/rkmx).
enum class LineSide { Issue, Receipt };

// "出库单" / "入库单".
QString sideName(LineSide side);
// The headers of an open-line grid.
QStringList openLineHeaders(LineSide side);

// The open lines of a customer, by name: lines of normal vouchers whose quantity differs from
// their written-off quantity, by voucher date. Each row as the grid holds it: no tick, 核销数
// "0", 余数 the outstanding quantity. Throws DbError.
OpenLineRows readOpenLines(Db& db, LineSide side, const QString& customerName);

// The rows whose 选择 cell holds any text.
int CountSelectedRows(const OpenLineRows& rows);
// Clears every tick and removes the rows whose 余数 reads as 0.
void DropExhaustedRows(OpenLineRows& rows);

// Quantities are kept to 9 decimals so that repeated additions leave no binary residue.
double roundQuantity(double value);
