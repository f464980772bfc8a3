#pragma once

#include "common/outcome.h"
#include "vouchers/voucher_kind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What an entry window hands to its 保 存: the text of its controls, as typed.
struct VoucherSaveInput {
    VoucherKind kind = VoucherKind::Issue;
    QString key;            // Label3: empty for a new voucher
    QString number;         // Text1(0)
    QString remark1;        // Text1(1)
    QString remark2;        // Text1(2)
    QString remark;         // Text1(3)
    QString date;           // Text1(4)
    QString typeName;       // Combo1(0)
    QString customType1;    // Combo1(1)
    QString customType2;    // Combo1(2)
    QString counterpart;    // Combo1(3): customer, or the receiving warehouse of a transfer
    QString warehouse;      // Combo1(4): warehouse, or the sending warehouse of a transfer
    // Grid rows 1 onward, each the eight cells 序号 编码 商品名称 规格型号 单位 数量 单价 金额.
    // The save itself cuts them at the first row without a goods code.
    std::vector<QStringList> gridRows;
    bool numberRequired = false; // the window's NumberRequired flag ("1")
    bool numberUnique = false;   // the window's NumberUnique flag ("1")
    QDate today = QDate::currentDate(); // the clock, for automatic numbering
};

struct VoucherSaveResult {
    // Done with "保存成功！！" / "修改成功！！" titled "提示！", or refused titled "提示！！". A refusal's
    // focus is a box (Text1(0) number, Text1(4) date, Combo1(0) type, Combo1(3) counterpart,
    // Combo1(4) warehouse), none (the stock refusal), or a cell of the line grid "MSH1" (row =
    // 1-based line) whose editor opens: the unit editor in the unit column, else the cell editor.
    Outcome outcome;
    QString number;         // Text1(0) after the save: a generated number stays even on refusal
    QString key;            // Label3 after the save (the new key of a new voucher)
    bool wasNew = false;
    int lineCount = 0;      // lines validated; when prices are not required their price cells read "0"
    QString typeKey, counterpartKey, warehouseKey; // Label4(0), Label4(1), Label4(2)
    // Texts newly remembered for the lists of Combo1(1) and Combo1(2).
    QStringList rememberedType1, rememberedType2;
};

// What a save needs besides the window's texts: the database, the maker (the current user's
// name), the machine text of the log row and the parameters that shape the checks.
struct VoucherSaveContext {
    QString connString;
    QString maker;
    QString machine;
    bool priceRequired = false;     // PriceRequired
    bool unitConversion = false;    // UnitConversion
    bool autoNumber = false;        // AutoVoucherNumber
    bool noNegativeStock = false;   // NoNegativeStock

    // The logged-in user's database, name, machine and parameters.
    static VoucherSaveContext fromLoginState();
};

// The whole 保 存 of an entry window, in the fixed order of its checks, for receipts, issues
// and transfers. Every check
// that decides the write and every write (header, log row, lines, remembered texts) run in one
// BEGIN IMMEDIATE transaction: a refusal or a failure writes nothing. (A file without the kept
// stock totals gets them at the start of that transaction, which a refusal keeps.) A database
// failure throws DbError (the window shows its description).
VoucherSaveResult saveVoucher(const VoucherSaveInput& input, const VoucherSaveContext& context);
// The same in the context of the login state.
VoucherSaveResult saveVoucher(const VoucherSaveInput& input);
