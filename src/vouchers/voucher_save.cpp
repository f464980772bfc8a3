/*
 * Carries out an entry window's save for receipts, issues and transfers. VoucherSave first runs
 * the checks that need no database: every form check for a transfer, only the date for the others.
 * Inside one transaction it then checks the stored voucher, generates a number if asked, finishes
 * the form checks, resolves names, goods and units to keys, and checks number uniqueness and,
 * optionally, stock. Last it writes the header, log row, lines and remembered texts. Each check
 * records its refusal in the result and returns false, which ends the transaction lambda early
 * before any write.
 */
#include "vouchers/voucher_save.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "common/stock_totals.h"
#include "masterdata/master_records.h"
#include "vouchers/stock_on_hand.h"
#include "vouchers/voucher_lookups.h"
#include "vouchers/voucher_numbering.h"
#include "vouchers/voucher_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// The controls a refusal sends the user to.
const QString kNumberBox = QStringLiteral("Text1(0)");
const QString kDateBox = QStringLiteral("Text1(4)");
const QString kTypeBox = QStringLiteral("Combo1(0)");
const QString kCounterpartBox = QStringLiteral("Combo1(3)");
const QString kWarehouseBox = QStringLiteral("Combo1(4)");
const QString kLineGrid = QStringLiteral("MSH1");

// Columns of the line grid.
constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kUnitColumn = 4;
constexpr int kQuantityColumn = 5;
constexpr int kPriceColumn = 6;

// Quantities and prices are shown with at most 15 significant digits; a value beyond that is
// a typing error and would not come back as typed.
constexpr double kLargestValue = 1e15;

// A parameter counts as on when its text reads as the number 1. fromLoginState instead compares
// NoNegativeStock to the exact text "1".
bool parameterIsOne(const QString& value) { return numericValue(value) == 1; }

std::optional<double> lineValue(const QString& text)
{
    const auto value = parseNumber(text);
    // A value that does not parse, or whose size is 1e15 or more, is refused. For example "2e15"
    // parses but is rejected, while "999999" passes.
    if (!value || std::fabs(*value) >= kLargestValue)
        return std::nullopt;
    return value;
}

// Whether two names are equal as the database compares text: ASCII letters without regard to case.
bool sameNameInDatabase(const QString& a, const QString& b)
{
    // Lengths are compared first, since folding only ASCII letters to lower case never changes a
    // length.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i];
        QChar y = b[i];
        // Characters from code 128 upward, Chinese names included, must match exactly. Only codes
        // below 128 are lowered.
        if (x.unicode() < 128)
            x = x.toLower();
        if (y.unicode() < 128)
            y = y.toLower();
        if (x != y)
            return false;
    }
    return true;
}

// One grid row kept by the cut at the first empty code. It holds its 1-based grid row, the texts
// as typed, the parsed quantity and price, and the goods key that resolveGoods fills in.
struct Line {
    int row = 0;
    QString code, name, unit;
    double quantity = 0;
    double price = 0;
    qint64 goodsKey = 0;
};

// One save attempt. r_ is filled as the checks run, and later steps read keys found by earlier
// ones (key_, typeKey_, counterpartKey_, warehouseKey_, and the goods keys in lines_), so the
// order of steps in run must be kept.
class VoucherSave {
public:
    VoucherSave(const VoucherSaveInput& input, const VoucherSaveContext& context)
        : in_(input), context_(context), kind_(voucherKindInfo(input.kind)), transfer_(input.kind == VoucherKind::Transfer)
    {
        r_.number = in_.number;
        r_.key = in_.key;
        // An empty key marks a new voucher. wasNew decides insert versus update, whether the
        // number and stock checks exclude this voucher's own rows, and which success message is
        // shown.
        r_.wasNew = in_.key.isEmpty();
    }

    VoucherSaveResult run()
    {
        priceRequired_ = context_.priceRequired;
        unitConversion_ = context_.unitConversion;

        // Transfers run every form check before the database is opened, since they never get a
        // generated number. Receipts and issues only check the date here, because their number
        // check must wait for automatic numbering inside the transaction.
        if (transfer_ ? !formChecksOfTransfer() : !dateIsValid())
            return r_;
        Db db(context_.connString, 300000);
        db.transaction([&] {
            // The voucher tables' triggers write the stock totals: a file without them gets them first.
            ensureStockTotalsInTransaction(db);
            // This runs before numbering, so editing a deleted or written-off voucher is refused
            // before anything else is done.
            if (!storedVoucherMayChange(db))
                return;
            if (!transfer_) {
                if (context_.autoNumber && r_.number.isEmpty())
                    r_.number = nextVoucherNumber(greatestNumberOfDate(db), in_.today);
                if (!formChecksOfReceiptOrIssue())
                    return;
            }
            // The short-circuit order matters: resolveGoods needs the lines that linesAreComplete
            // built, and numberIsFree uses the key_ set by storedVoucherMayChange.
            if (!resolveNames(db) || !resolveGoods(db) || !unitsExist(db) || !numberIsFree(db))
                return;
            // Transfers never get the stock check, and neither does any save while NoNegativeStock
            // is off.
            if (!transfer_ && context_.noNegativeStock && !stockStaysPositive(db))
                return;
            write(db, context_.machine);
        });
        return r_;
    }

private:
    // Always returns false, so a check can end with "return refuse(...)". Each call overwrites the
    // outcome.
    bool refuse(const QString& message, const QString& focus = QString())
    {
        r_.outcome = Outcome::refused(message, focus);
        return false;
    }
    bool refuseCell(const QString& message, int row, int col)
    {
        r_.outcome = Outcome::cellRefused(message, kLineGrid, row, col);
        return false;
    }

    // Sets date_, which numbering and write read later. Both paths call this before the
    // transaction, so date_ holds a value whenever those steps run.
    bool dateIsValid()
    {
        date_ = parseDate(in_.date);
        if (date_)
            return true;
        const QString message = in_.kind == VoucherKind::Issue ? QStringLiteral("出库日期格式不对！！")
                                : in_.kind == VoucherKind::Receipt ? QStringLiteral("日期格式不对！！")
                                                                   : QStringLiteral("调拨日期格式不对！！");
        return refuse(message, kDateBox);
    }

    bool numberPresent()
    {
        // An empty number passes only when neither flag is set.
        if (r_.number.isEmpty() && (in_.numberRequired || in_.numberUnique))
            return refuse(QStringLiteral("请输入单据号码！！"), kNumberBox);
        return true;
    }

    bool typeChosen()
    {
        if (in_.typeName.isEmpty())
            return refuse(QStringLiteral("请选择") + kind_.typeLabel + QStringLiteral("！！"), kTypeBox);
        return true;
    }

    // The receipt and issue checks on what the window shows, after the number was generated.
    bool formChecksOfReceiptOrIssue()
    {
        if (!numberPresent() || !typeChosen())
            return false;
        if (in_.counterpart.isEmpty())
            return refuse(QStringLiteral("请选择客商名称！！"), kCounterpartBox);
        if (in_.warehouse.isEmpty())
            return refuse(QStringLiteral("请选择仓库名称！！"), kWarehouseBox);
        return linesAreComplete();
    }

    // The transfer checks on what the window shows, before the database is opened.
    bool formChecksOfTransfer()
    {
        if (!numberPresent() || !typeChosen() || !dateIsValid())
            return false;
        if (in_.counterpart.isEmpty())
            return refuse(QStringLiteral("请选择仓库名称！！"), kCounterpartBox);
        if (in_.warehouse.isEmpty())
            return refuse(QStringLiteral("请选择仓库名称！！"), kWarehouseBox);
        // Names are compared as the database would compare them, so "Main" and "MAIN" count as the
        // same warehouse, but non-ASCII names must match exactly.
        if (sameNameInDatabase(in_.counterpart, in_.warehouse))
            return refuse(QStringLiteral("调入仓库不能等于调出仓库！！"), kWarehouseBox);
        return linesAreComplete();
    }

    bool linesAreComplete()
    {
        // State is reset first because this call rebuilds the lines and the amount from the grid.
        lines_.clear();
        amount_ = 0;
        r_.lineCount = 0;
        for (size_t i = 0; i < in_.gridRows.size(); ++i) {
            const QStringList& cells = in_.gridRows[i];
            // The first row without a code ends the lines, and later rows are ignored even if
            // filled. An empty first row leads to the refusal at row 1.
            if (cells.value(kCodeColumn).isEmpty())
                break;
            Line line;
            line.row = int(i) + 1;
            line.code = cells.value(kCodeColumn);
            line.name = cells.value(kNameColumn);
            line.unit = cells.value(kUnitColumn);
            lines_.push_back(line);
        }
        if (lines_.empty())
            return refuseCell(QStringLiteral("单据内容不能为空！！"), 1, kCodeColumn);

        for (Line& line : lines_) {
            // line.row is the grid index plus one, so row - 1 indexes the grid again.
            const QStringList& cells = in_.gridRows[size_t(line.row - 1)];
            const QString lineText = QStringLiteral("单据内容：第") + QString::number(line.row);
            const QString quantityText = cells.value(kQuantityColumn);
            if (quantityText.isEmpty())
                return refuseCell(lineText + QStringLiteral("行，数量不能为空！！"), line.row,
                              kQuantityColumn);
            const auto quantity = lineValue(quantityText);
            if (!quantity)
                return refuseCell(lineText + QStringLiteral("行，数量不是有效数字！！"),
                              line.row, kQuantityColumn);
            line.quantity = *quantity;
            // When prices are not required, the price stays 0 and the line adds nothing to the
            // amount.
            if (priceRequired_) {
                const QString priceText = cells.value(kPriceColumn);
                if (priceText.isEmpty())
                    return refuseCell(lineText + QStringLiteral("行，单价不能为空！！"), line.row,
                                  kPriceColumn);
                const auto price = lineValue(priceText);
                if (!price)
                    return refuseCell(lineText + QStringLiteral("行，单价不是有效数字！！"),
                                  line.row, kPriceColumn);
                line.price = *price;
            }
            // The header amount is the sum of quantity times price. For example, lines of 2 × 3.5
            // and 1 × 4 give 11.
            amount_ += line.price * line.quantity;
            ++r_.lineCount;
        }
        return true;
    }

    // A saved voucher must still exist, and one whose lines were written off keeps them.
    bool storedVoucherMayChange(Db& db)
    {
        if (r_.wasNew)
            return true;
        bool numeric = false;
        // A key that does not parse leaves numeric false and is treated like a deleted voucher.
        key_ = in_.key.toLongLong(&numeric);
        const bool exists =
            numeric && db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE xulie = ?").arg(kind_.headerTable), {key_});
        if (!exists)
            return refuse(kind_.deletedMessage);
        // Transfers skip this check. For receipts and issues, any line with a nonzero hxshu
        // refuses the save.
        if (!transfer_ && db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND hxshu <> 0 LIMIT 1")
                                        .arg(kind_.lineTable, kind_.lineHeaderColumn),
                                    {key_}))
            return refuse(QStringLiteral("该单据已经核销，请先反核销！！"));
        return true;
    }

    std::optional<QString> greatestNumberOfDate(Db& db)
    {
        // Numbers are compared as text, so "09032810" sorts below "0903289". With no voucher on
        // that date the result is nullopt, and numbering starts from in_.today rather than from
        // the voucher's date.
        const auto row = db.firstRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 DESC LIMIT 1")
                                         .arg(kind_.numberColumn, kind_.headerTable, kind_.dateColumn),
                                     {dateText(*date_)});
        if (!row)
            return std::nullopt;
        return row->value(0);
    }

    std::optional<qint64> keyByName(Db& db, const QString& table, const QString& column, const QString& name)
    {
        // ORDER BY xulie picks the lowest key when several rows share a name, so duplicate names
        // always resolve to the same row.
        const auto key = db.scalar(
            QStringLiteral("SELECT xulie FROM %1 WHERE %2 = ? ORDER BY xulie LIMIT 1").arg(table, column), {name});
        if (!key)
            return std::nullopt;
        return key->toLongLong();
    }

    bool resolveNames(Db& db)
    {
        const auto type = lookupKey(db, kind_.typeColumn, in_.typeName);
        if (!type)
            return refuse(kind_.typeLabel + QStringLiteral("不存在，请先进行类型管理增加！"), kTypeBox);
        typeKey_ = *type;
        r_.typeKey = QString::number(typeKey_);

        // A transfer's counterpart is the receiving warehouse, so it is looked up among the
        // warehouses, not the customers.
        const auto counterpart = transfer_ ? keyByName(db, QStringLiteral("bdck"), QStringLiteral("ckmc"), in_.counterpart)
                                           : keyByName(db, QStringLiteral("bdcust"), QStringLiteral("csmc"), in_.counterpart);
        if (!counterpart)
            return refuse(transfer_ ? QStringLiteral("调入仓库名称不存在，请先进行仓库名称增加！")
                                    : QStringLiteral("客商名称不存在，请先进行客商名称增加！"),
                          kCounterpartBox);
        counterpartKey_ = *counterpart;
        r_.counterpartKey = QString::number(counterpartKey_);

        const auto warehouse = keyByName(db, QStringLiteral("bdck"), QStringLiteral("ckmc"), in_.warehouse);
        if (!warehouse)
            return refuse(transfer_ ? QStringLiteral("调出仓库名称不存在，请先进行仓库名称增加！")
                                    : QStringLiteral("仓库名称不存在，请先进行仓库名称增加！"),
                          kWarehouseBox);
        warehouseKey_ = *warehouse;
        r_.warehouseKey = QString::number(warehouseKey_);
        return true;
    }

    // Every line must name a goods item: a line is never stored without a valid goods key.
    bool resolveGoods(Db& db)
    {
        for (Line& line : lines_) {
            // Goods are found by exact code through keyByName. There is no fallback to the code
            // text as in goodsKeyFromCode.
            const auto key = keyByName(db, QStringLiteral("bdfoods"), QStringLiteral("spbm"), line.code);
            if (!key)
                return refuseCell(QStringLiteral("单据内容：第") + QString::number(line.row) +
                                      QStringLiteral("行，商品编码不存在！！"),
                                  line.row, kCodeColumn);
            line.goodsKey = *key;
        }
        return true;
    }

    bool unitsExist(Db& db)
    {
        // Without unit conversion, the unit text is stored as typed and never checked.
        if (!unitConversion_)
            return true;
        for (Line& line : lines_) {
            const auto key = lookupKey(db, QStringLiteral("jldw"), line.unit);
            if (!key)
                return refuseCell(QStringLiteral("计量单位不存在，请先重新选择！"), line.row,
                              kUnitColumn);
            // Under unit conversion the line keeps the unit's key.
            line.unit = QString::number(*key);
        }
        return true;
    }

    bool numberIsFree(Db& db)
    {
        if (!in_.numberUnique)
            return true;
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(kind_.headerTable, kind_.numberColumn);
        Binds binds{r_.number};
        // An edited voucher leaves out its own header, so saving again with an unchanged number
        // passes. key_ was set by storedVoucherMayChange.
        if (!r_.wasNew) {
            sql += QStringLiteral(" AND xulie <> ?");
            binds << key_;
        }
        if (db.scalar(sql + QStringLiteral(" LIMIT 1"), binds))
            return refuse(QStringLiteral("单据号码不能重复！"), kNumberBox);
        return true;
    }

    // Each line alone against the stock as stored (this voucher's own lines left out).
    bool stockStaysPositive(Db& db)
    {
        std::optional<ExcludedVoucher> own;
        if (!r_.wasNew)
            own = ExcludedVoucher{in_.kind, key_};
        // A receipt adds to stock and an issue subtracts from it. A receipt therefore fails only
        // when the stored stock is already below minus its quantity.
        const double sign = in_.kind == VoucherKind::Receipt ? 1 : -1;
        for (const Line& line : lines_) {
            // Each line is checked alone, so lines of the same goods are not summed. With stock 5,
            // two issue lines of 3 each both pass.
            const double stock = stockOnHand(db, warehouseKey_, line.goodsKey, own);
            const double after = stock + sign * line.quantity;
            // Sums of decimal quantities carry binary rounding: an issue of exactly the stock
            // shown must pass.
            const double tolerance = 1e-9 * std::max({1.0, std::fabs(stock), std::fabs(line.quantity)});
            // For example, stock 10 and an issue of 10.5 give -0.5. That is below -1.05e-8, which
            // is 1e-9 times 10.5, so the save is refused.
            if (after < -tolerance)
                return refuse(line.code + QStringLiteral("--") + line.name + QStringLiteral("--") +
                                  QStringLiteral("库存不能为负数！"));
        }
        return true;
    }

    void write(Db& db, const QString& machine)
    {
        const QString date = dateText(*date_);
        VoucherWriter writer(db, in_.kind);
        // The status is nullopt, so an insert writes the normal status and an update leaves the
        // stored status as it is.
        const VoucherHeaderRow header{r_.number,       in_.remark1,     in_.remark2,    in_.remark,
                                      date,            counterpartKey_, typeKey_,       in_.customType1,
                                      in_.customType2, warehouseKey_,   amount_,        context_.maker,
                                      std::nullopt};
        // A new voucher takes its key from the insert. An edit keeps the key_ read by
        // storedVoucherMayChange.
        if (r_.wasNew)
            key_ = writer.insertHeader(header);
        else
            writer.updateHeader(key_, header);
        const QString key = QString::number(key_);
        // The log text is the kind's new or saved prefix, then the key, "--" and the number.
        writeOperationLogRow(db, (r_.wasNew ? kind_.logNew : kind_.logSaved) + key + QStringLiteral("--") + r_.number,
                             machine);

        // Lines are always deleted and inserted again, never updated, so their line numbers
        // restart at 1 on each save.
        writer.deleteLines(key_);
        std::vector<VoucherLineRow> rows;
        rows.reserve(lines_.size());
        for (const Line& line : lines_)
            rows.push_back({line.goodsKey, line.unit, line.quantity, line.price});
        // The lines take the header's status as read back on this connection, so an edited
        // voucher's lines keep the status it already has.
        writer.insertLines(key_, rows, voucherStatus(db, in_.kind, key), date);

        // Only the texts that RememberFreeText returns are handed back, for the window to add to
        // the lists of its boxes.
        if (const auto text = RememberFreeText(db, kind_.customType1Column, in_.customType1))
            r_.rememberedType1 << *text;
        if (const auto text = RememberFreeText(db, kind_.customType2Column, in_.customType2))
            r_.rememberedType2 << *text;

        // The key is set only on success. A refused edit keeps its original key, and a refused new
        // voucher stays keyless.
        r_.key = key;
        r_.outcome = Outcome::success(r_.wasNew ? QStringLiteral("保存成功！！") : QStringLiteral("修改成功！！"));
    }

    // These are references to the caller's input and context. saveVoucher builds and runs the
    // object within one expression, so both outlive it.
    const VoucherSaveInput& in_;
    const VoucherSaveContext& context_;
    const VoucherKindInfo& kind_;
    const bool transfer_;
    VoucherSaveResult r_;
    bool priceRequired_ = false;
    bool unitConversion_ = false;
    std::optional<QDate> date_;
    std::vector<Line> lines_;
    double amount_ = 0;
    qint64 key_ = 0;
    qint64 typeKey_ = 0, counterpartKey_ = 0, warehouseKey_ = 0;
};

} // namespace

VoucherSaveContext VoucherSaveContext::fromLoginState()
{
    const LoginState& s = loginState();
    // The values are listed in the order of VoucherSaveContext's members, which this brace
    // initialisation depends on.
    return {s.ConnString,
            s.CurrentUserName,
            machineText(),
            parameterIsOne(s.PriceRequired),
            parameterIsOne(s.UnitConversion),
            parameterIsOne(s.AutoVoucherNumber),
            s.NoNegativeStock == QLatin1String("1")};
}

VoucherSaveResult saveVoucher(const VoucherSaveInput& input, const VoucherSaveContext& context)
{
    return VoucherSave(input, context).run();
}

VoucherSaveResult saveVoucher(const VoucherSaveInput& input) { return saveVoucher(input, VoucherSaveContext::fromLoginState()); }
