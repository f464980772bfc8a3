/*
 * Builds the goods grid and query rows from bdfoods, and saves and deletes goods. goodsRows serves
 * both grid queries: it turns the yesno column into 是/否 and keeps each row's price as stored
 * before any rounding, so priceToWrite can later write the unrounded value back. saveGoods runs
 * the checks that need no database first, then the lookups, the code check and the write in one
 * transaction. A unique-index error on the code becomes the same refusal as the check.
 */
#include "masterdata/goods_form.h"

#include "common/db.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "masterdata/master_records.h"

namespace {
// Only the type column is resolved, through a bdcombo subquery on splx; every caller appends its
// own WHERE and ORDER BY.
const QString kGridSelect = QStringLiteral(
    "SELECT f.xulie, f.spmc, f.spbm, f.spgg, f.bbprice, f.upp, f.downp, f.bz, f.bz1, f.bz2, f.bz3, f.jldw, "
    "(SELECT t.bsmc FROM bdcombo t WHERE t.xulie = f.splx), f.lx1, f.lx2, f.lx3, f.yesno FROM bdfoods f");

GoodsRows goodsRows(Db& db, const QString& sql, const Binds& binds, bool formatPrice)
{
    GoodsRows out;
    out.rows = db.rows(sql, binds);
    showYesNoColumn(out.rows, kGoodsDisabledColumn);
    out.storedPrices.reserve(out.rows.size());
    for (QStringList& r : out.rows) {
        // The price is taken before formatting, so storedPrices[i] keeps every digit and stays
        // aligned with rows[i]; a price that does not parse is left unformatted.
        out.storedPrices.push_back(r.at(kGoodsPriceColumn));
        if (formatPrice)
            if (auto price = parseNumber(r.at(kGoodsPriceColumn)))
                r[kGoodsPriceColumn] = formatMoney(*price);
    }
    return out;
}

// An empty number box takes its default; any other text must read as a number.
bool numberOrDefault(QString& text, const char* defaultValue)
{
    // The default is written into the entry itself; for example, an empty upper limit becomes
    // "100000" before the save reads it.
    if (text.isEmpty()) {
        text = QLatin1String(defaultValue);
        return true;
    }
    return readsAsNumber(text);
}

double priceToWrite(const GoodsEntry& e)
{
    // Example: the row held 12.3456 and the grid showed 12.35. While the box still reads 12.35,
    // 12.3456 is written; once it is edited to 12.36, the typed text is parsed instead.
    if (!e.storedPrice.isEmpty() && e.price == e.loadedPrice)
        if (auto stored = parseNumber(e.storedPrice))
            return *stored;
    // Unparsable text falls back to 0, though goodsEntryRefusal has already required a number
    // here.
    return parseNumber(e.price).value_or(0);
}

Outcome codeTaken() { return Outcome::refused(QStringLiteral("商品编码不能重复！"), QStringLiteral("Text1(2)")); }
} // namespace

GoodsRows goodsGridRows(Db& db) { return goodsRows(db, kGridSelect + QStringLiteral(" ORDER BY f.xulie"), {}, true); }

GoodsRows goodsQueryRows(Db& db, const QString& nameEnd, const QString& codeStart, bool disabled)
{
    // The disabled filter reads yesno: a ticked box matches any nonzero value, an unticked one
    // matches exactly 0.
    const QString sql = kGridSelect + QStringLiteral(" WHERE f.spmc LIKE ? AND f.spbm LIKE ? AND ")
        + (disabled ? QStringLiteral("f.yesno <> 0") : QStringLiteral("f.yesno = 0")) + QStringLiteral(" ORDER BY f.xulie");
    // The leading % matches names ending in nameEnd and the trailing % matches codes starting with
    // codeStart; false keeps prices as stored.
    return goodsRows(db, sql, {likePattern(QStringLiteral("%") + nameEnd), likePattern(codeStart + QStringLiteral("%"))},
                     false);
}

std::vector<std::optional<QString>> goodsCustomCaptions(Db& db)
{
    return customFieldCaptions(db, {"Text10", "Text11", "Text12", "Text13", "Text14", "Text15"},
                               {"商品类型一", "商品类型二", "商品类型三", "商品备注一", "商品备注二", "商品备注三"});
}

// Checks stop at the first failure, so a later empty limit is only defaulted when every check
// before it passed.
std::optional<Outcome> goodsEntryRefusal(GoodsEntry& e)
{
    if (e.name.isEmpty())
        return Outcome::refused(QStringLiteral("商品名称不能为空！"), QStringLiteral("Text1(1)"));
    if (e.code.isEmpty())
        return Outcome::refused(QStringLiteral("商品编码不能为空！"), QStringLiteral("Text1(2)"));
    if (e.unit.isEmpty())
        return Outcome::refused(QStringLiteral("计量单位不能为空！"), QStringLiteral("Combo1(0)"));
    if (!numberOrDefault(e.price, "0"))
        return Outcome::refused(QStringLiteral("标准价格必须为数字！"), QStringLiteral("Text1(4)"));
    if (!numberOrDefault(e.upper, "100000"))
        return Outcome::refused(QStringLiteral("最高库存必须为数字！"), QStringLiteral("Text1(5)"));
    if (!numberOrDefault(e.lower, "0"))
        return Outcome::refused(QStringLiteral("最低库存必须为数字！"), QStringLiteral("Text1(6)"));
    return std::nullopt;
}

GoodsSaved saveGoods(Db& db, GoodsEntry& e, const QString& machine)
{
    GoodsSaved saved;
    if (auto refusal = goodsEntryRefusal(e)) {
        saved.outcome = *refusal;
        return saved;
    }
    const bool modify = !e.key.isEmpty();
    try {
        db.transaction([&] {
            // The unit is checked before the type, and each key is stored in saved as soon as it
            // is found; a refusal on the type still carries the unit key.
            const auto unitKey = lookupKey(db, QStringLiteral("jldw"), e.unit);
            if (!unitKey) {
                saved.outcome = Outcome::refused(QStringLiteral("计量单位不存在，请先进行类型管理增加！"),
                                                       QStringLiteral("Combo1(0)"));
                return;
            }
            saved.unitKey = QString::number(*unitKey);
            const auto typeKey = lookupKey(db, QStringLiteral("splx"), e.type);
            if (!typeKey) {
                saved.outcome = Outcome::refused(QStringLiteral("商品类型不存在，请先进行类型管理增加！"),
                                                       QStringLiteral("Combo1(1)"));
                return;
            }
            saved.typeKey = QString::number(*typeKey);
            // The code is the only value checked for a clash here.
            if (valueTaken(db, UniqueField::GoodsCode, e.code, e.key)) {
                saved.outcome = codeTaken();
                return;
            }

            // Bind order follows both the UPDATE SET list and the INSERT column list; the unit is
            // written as its text, while the type is written as its looked-up key.
            const Binds values{e.name, e.code, e.model, priceToWrite(e), parseNumber(e.upper).value_or(0),
                               parseNumber(e.lower).value_or(0), e.remark, e.remarks[0], e.remarks[1], e.remarks[2],
                               e.unit, *typeKey, e.types[0], e.types[1], e.types[2], e.disabled ? 1 : 0};
            if (modify) {
                Binds binds = values;
                binds << e.key.toLongLong();
                if (db.execAffected(QStringLiteral("UPDATE bdfoods SET spmc = ?, spbm = ?, spgg = ?, bbprice = ?, upp = ?, "
                                                   "downp = ?, bz = ?, bz1 = ?, bz2 = ?, bz3 = ?, jldw = ?, splx = ?, "
                                                   "lx1 = ?, lx2 = ?, lx3 = ?, yesno = ? WHERE xulie = ?"),
                                    binds)
                    == 0) {
                    // No row has this key any more, so the remembered types and the log row are
                    // skipped.
                    saved.outcome = Outcome::vanished();
                    return;
                }
            } else {
                db.insert(QStringLiteral("INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, "
                                         "jldw, splx, lx1, lx2, lx3, yesno) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
            }
            static const char* const kinds[3] = {"splx1", "splx2", "splx3"};
            for (size_t i = 0; i < 3; ++i)
                saved.remembered[i] = RememberFreeText(db, QLatin1String(kinds[i]), e.types[i]);
            writeOperationLogRow(db,
                                 modify ? QStringLiteral("商品档案修改--") + e.key + QStringLiteral("--") + e.name
                                        : QStringLiteral("商品档案增加--") + e.name + QStringLiteral("--") + e.code,
                                 machine);
        });
    } catch (const DbError& error) {
        // The unique index on the code holds even where the check above could not see a clash.
        if (!breaksUniqueIndex(error, QStringLiteral("bdfoods.spbm")))
            throw;
        // The whole result is reset, so keys found before the failing write are not returned with
        // the refusal.
        saved = GoodsSaved();
        saved.outcome = codeTaken();
    }
    // Remembered texts are kept only when the outcome is done, so the window adds nothing to its
    // lists after a refusal or a vanished row.
    if (!saved.outcome.done())
        saved.remembered = {};
    return saved;
}

Outcome deleteGoods(Db& db, const QString& key, const QString& name, const QString& machine)
{
    return deleteMasterRow(db, MasterRecord::Goods, key, QStringLiteral("商品档案删除--") + key + QStringLiteral("--") + name,
                           machine);
}
