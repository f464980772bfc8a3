/*
 * Reads the first worksheet of a workbook into rows of cell text, then saves those rows either as
 * goods records or as opening stock. rows[0] is the caption row, and data lines are rows 1 to n.
 * Each save first checks every line's cells in file order and stops at the first refusal. It then
 * runs its database checks and writes inside one db.transaction. A refusal there leaves the lambda
 * with only the outcome set, so written stays false. Opening stock is written as receipts, one per
 * warehouse, sorted by warehouse name.
 */
#include "vouchers/workbook_import.h"

#include "common/db.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "common/stock_totals.h"
#include "masterdata/master_records.h"
#include "vouchers/voucher_writer.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// Goods columns by position (A = 0).
constexpr int gName = 1, gCode = 2, gPrice = 4, gUpper = 5, gLower = 6, gUnit = 11, gType = 12;
// Opening-stock columns, then the working columns the save adds.
constexpr int sCode = 0, sWarehouse = 1, sQuantity = 2, sPrice = 3, sGoodsKey = 4, sWarehouseKey = 5, sUnit = 6;

// notice gives a refusal; finished gives a success titled with refusalTitle().
Outcome notice(const QString& text) { return Outcome::refused(text); }
Outcome finished(const QString& text) { return Outcome::success(text, refusalTitle()); }

QString row(int j) { return QString::number(j); }

// The database compares text ignoring the case of the letters A to Z only; so do the tests here.
QString asciiFolded(QString text)
{
    // Only A to Z change, by adding 32, so "ÄB" becomes "Äb" and other letters keep their case.
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

// The first pair of equal keys (k, i), k < i, in the order k = 1 … n − 1, i = k + 1 … n.
template <class Key>
std::optional<std::pair<int, int>> firstRepeat(const ImportRows& rows, Key key)
{
    // The pair is the one whose first row comes first among the keys that repeat, with that
    // key's second row; found in one pass instead of comparing every two rows.
    QHash<QString, std::pair<int, int>> seen; // key → its first two rows (0: none yet)
    std::optional<std::pair<int, int>> best;
    // Starting at 1 skips the caption row, so 0 can mark "no second row yet". Example: keys a, b,
    // b, a on rows 1 to 4 first give (2,3), then (1,4) replaces it because 1 < 2. A third
    // occurrence of a key is ignored.
    for (int j = 1; j < int(rows.size()); ++j) {
        const QString k = key(rows[size_t(j)]);
        auto it = seen.find(k);
        if (it == seen.end()) {
            seen.insert(k, {j, 0});
        } else if (it.value().second == 0) {
            it.value().second = j;
            if (!best || it.value().first < best->first)
                best = it.value();
        }
    }
    return best;
}

// Every row at least `columns` wide, so that the save can write into each column.
void widen(ImportRows& rows, int columns)
{
    for (QStringList& r : rows)
        while (r.size() < columns)
            r << QString();
}

// An empty cell passes here and takes its default later in fillDefaults.
bool emptyOrNumber(const QString& cell) { return cell.isEmpty() || readsAsNumber(cell); }

// A row's empty number cells take their defaults once every number cell of the row passed.
void fillDefaults(QStringList& r, const std::initializer_list<std::pair<int, const char*>> defaults)
{
    // The column index must lie inside the row, which widen ensures before any call.
    for (const auto& [column, fallback] : defaults)
        if (r[column].isEmpty())
            r[column] = QString::fromLatin1(fallback);
}

Outcome done() { return finished(QStringLiteral("导入完成！")); }

} // namespace

ImportRead readImportWorkbook(const QString& path, ImportKind kind, const WorkbookLimits& limits)
{
    ImportRead result;
    // An empty path is refused before the workbook is touched.
    if (path.isEmpty()) {
        result.outcome = notice(QStringLiteral("请选择需要导入的文件！！"));
        return result;
    }
    const WorkbookRead book = readFirstWorksheet(path, limits);
    if (!book.ok()) {
        result.outcome = Outcome::failure(book.failure);
        return result;
    }
    const WorkbookSheet& sheet = book.sheet;
    // An empty second cell in the first row is read as a wrong format or an empty sheet. That cell
    // holds the goods name or the warehouse name.
    if (sheet.text(0, 1).isEmpty()) {
        result.outcome = notice(QStringLiteral("导入的文件格式不对或者为内容为空！！"));
        return result;
    }
    const bool goods = kind == ImportKind::Goods;
    const int columns = goods ? kGoodsImportColumns : kStockImportColumns;
    const int key1 = goods ? gName : sCode;
    const int key2 = goods ? gCode : sWarehouse;
    ImportRows rows;
    // Reading stops at the first row whose two key columns (goods name and code, or goods code and
    // warehouse) are not both filled. Rows after such a gap are never read.
    for (int r = 0; !sheet.text(r, key1).isEmpty() && !sheet.text(r, key2).isEmpty(); ++r) {
        // r counts the caption row, so the refusal comes at data row kMaxImportRows + 1. With a
        // limit of 3, rows 0 to 3 are read and a filled row 4 refuses.
        if (r > kMaxImportRows) {
            result.outcome = notice(QStringLiteral("导入的文件超过%1行数据，请分成几个文件导入！！").arg(kMaxImportRows));
            return result;
        }
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const WorkbookCell& cell = sheet.cell(r, c);
            // An error value, or a formula with no cached result, refuses the whole file and names
            // the cell.
            if (cell.isError()) {
                const QString at = cellReference(r, c);
                result.outcome = Outcome::failure(
                    cell.kind == WorkbookCell::Kind::Error
                        ? QStringLiteral("导入的文件中单元格%1是错误值%2，不能导入！！").arg(at, cell.text)
                        : QStringLiteral("导入的文件中单元格%1是没有计算结果的公式，不能导入！！").arg(at));
                return result;
            }
            cells << cell.text;
        }
        rows.push_back(std::move(cells));
    }
    // read becomes true only here, once every row was taken.
    result.read = true;
    result.rows = std::move(rows);
    result.outcome = finished(QStringLiteral("导入完成！！"));
    return result;
}

QString GoodsTypeKeyFromName(Db& db, const QString& name)
{
    const auto key = lookupKey(db, QStringLiteral("splx"), name);
    return key ? QString::number(*key) : name;
}

ImportSaved saveGoodsImport(Db& db, ImportRows& rows, const QString& machine)
{
    ImportSaved saved;
    widen(rows, kGoodsImportColumns);
    // n is the number of data lines. It is 0 when rows is empty or holds only the caption row.
    const int n = std::max(0, int(rows.size()) - 1);

    // A code may stand once in the file; codes differing only in letter case are the same code.
    if (const auto repeat = firstRepeat(rows, [](const QStringList& r) { return asciiFolded(r[gCode]); })) {
        saved.outcome = notice(QStringLiteral("商品编码重复！！第%1行与第%2行！").arg(repeat->first).arg(repeat->second));
        return saved;
    }
    // A line is checked for name, code, price, upper stock and lower stock, in that order, and
    // only the first failure is reported. The defaults price 0, upper 100000 and lower 0 are
    // written into the caller's rows. On a refusal, the lines before it keep their defaults.
    for (int j = 1; j <= n; ++j) {
        QStringList& r = rows[size_t(j)];
        QString refusal;
        if (r[gName].isEmpty())
            refusal = QStringLiteral("商品全称不能为空！！第") + row(j) + QStringLiteral("行");
        else if (r[gCode].isEmpty())
            refusal = QStringLiteral("商品编码不能为空！！第") + row(j) + QStringLiteral("行");
        else if (!emptyOrNumber(r[gPrice]))
            refusal = QStringLiteral("第") + row(j) + QStringLiteral("行,标准价格不是数字！！");
        else if (!emptyOrNumber(r[gUpper]))
            refusal = QStringLiteral("第") + row(j) + QStringLiteral("行,最高库存不是数字！！");
        else if (!emptyOrNumber(r[gLower]))
            refusal = QStringLiteral("第") + row(j) + QStringLiteral("行,最低库存不是数字！！");
        if (!refusal.isEmpty()) {
            saved.outcome = notice(refusal);
            return saved;
        }
        fillDefaults(r, {{gPrice, "0"}, {gUpper, "100000"}, {gLower, "0"}});
    }

    // Every line is checked against the database before any insert, so one taken code, unknown
    // unit or unknown type writes no goods at all.
    db.transaction([&] {
        for (int j = 1; j <= n; ++j) {
            const QStringList& r = rows[size_t(j)];
            const QString& code = r[gCode];
            QString refusal;
            if (valueTaken(db, UniqueField::GoodsCode, code))
                refusal = QStringLiteral("商品编码,第") + row(j) + QStringLiteral("行") + code + QStringLiteral("已经存在！");
            else if (!lookupKey(db, QStringLiteral("jldw"), r[gUnit]))
                refusal = QStringLiteral("计量单位,第") + row(j) + QStringLiteral("行商品编码为") + code
                    + QStringLiteral("的计量单位不存在，请先进行计量单位增加！");
            else if (!lookupKey(db, QStringLiteral("splx"), r[gType]))
                refusal = QStringLiteral("商品类型,第") + row(j) + QStringLiteral("行商品编码为") + code
                    + QStringLiteral("的商品类型不存在，请先进行商品类型增加！");
            if (!refusal.isEmpty()) {
                saved.outcome = notice(refusal);
                return;
            }
        }
        for (int j = 1; j <= n; ++j) {
            const QStringList& r = rows[size_t(j)];
            // Columns 3, 7 to 10 and 13 to 15 go in as read. The type was found just above, so
            // GoodsTypeKeyFromName yields its key, not the name.
            db.exec(QStringLiteral("INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, "
                                   "splx, lx1, lx2, lx3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r[gName], r[gCode], r[3], numericValue(r[gPrice]), numericValue(r[gUpper]), numericValue(r[gLower]),
                     r[7], r[8], r[9], r[10], r[gUnit], GoodsTypeKeyFromName(db, r[gType]).toLongLong(), r[13], r[14], r[15]});
        }
        // Log rows are written only after all goods were inserted, one per line in file order.
        for (int j = 1; j <= n; ++j)
            writeOperationLogRow(db, QStringLiteral("商品档案导入--") + rows[size_t(j)][gName] + QStringLiteral("--")
                                         + rows[size_t(j)][gCode],
                                 machine);
        saved.written = true;
        saved.outcome = done();
    });
    return saved;
}

ImportSaved saveOpeningStockImport(Db& db, ImportRows& rows, const QString& machine, const QDate& today)
{
    ImportSaved saved;
    widen(rows, kStockImportColumns);
    // n counts data lines as in saveGoodsImport.
    const int n = std::max(0, int(rows.size()) - 1);

    // A goods code and warehouse pair may stand once; the database finds both ignoring letter
    // case, so a pair in other letter case names the same stock.
    const QChar separator(0x1F); // cannot stand in a cell read from a workbook cell by accident
    // The separator keeps the parts apart, so "ab"+"c" and "a"+"bc" stay distinct. "A1"+"Main" and
    // "a1"+"MAIN" fold to the same key.
    if (const auto repeat = firstRepeat(
            rows, [&](const QStringList& r) { return asciiFolded(r[sCode] + separator + r[sWarehouse]); })) {
        saved.outcome = notice(QStringLiteral("商品编码+仓库名称！！第%1行与第%2行重复！").arg(repeat->first).arg(repeat->second));
        return saved;
    }
    // The checks run in the order warehouse, code, quantity, price, and an empty quantity or price
    // becomes "0".
    for (int j = 1; j <= n; ++j) {
        QStringList& r = rows[size_t(j)];
        QString refusal;
        if (r[sWarehouse].isEmpty())
            refusal = QStringLiteral("仓库名称不能为空！！第") + row(j) + QStringLiteral("行");
        else if (r[sCode].isEmpty())
            refusal = QStringLiteral("商品编码不能为空！！第") + row(j) + QStringLiteral("行");
        else if (!emptyOrNumber(r[sQuantity]))
            refusal = QStringLiteral("第") + row(j) + QStringLiteral("行,数量不是数字！！");
        else if (!emptyOrNumber(r[sPrice]))
            refusal = QStringLiteral("第") + row(j) + QStringLiteral("行,单价不是数字！！");
        if (!refusal.isEmpty()) {
            saved.outcome = notice(refusal);
            return saved;
        }
        fillDefaults(r, {{sQuantity, "0"}, {sPrice, "0"}});
    }

    db.transaction([&] {
        ensureStockTotalsInTransaction(db); // the receipts' triggers write the stock totals
        // This adds the working columns for the goods key, the warehouse key and the unit, filled
        // by the lookups below.
        widen(rows, kStockWorkingColumns);
        for (int j = 1; j <= n; ++j) {
            QStringList& r = rows[size_t(j)];
            // When several goods share the code, the one with the lowest key is taken. The unit
            // comes from that goods record, never from the file.
            const auto goods = db.firstRow(QStringLiteral("SELECT xulie, jldw FROM bdfoods WHERE spbm = ? ORDER BY xulie LIMIT 1"),
                                           {r[sCode]});
            if (!goods) {
                // The lookups run before the sort, so line numbers in these messages follow the
                // workbook.
                saved.outcome = notice(QStringLiteral("商品编码,第") + row(j) + QStringLiteral("行") + r[sCode] + QStringLiteral("不存在！"));
                return;
            }
            r[sGoodsKey] = goods->at(0);
            r[sUnit] = goods->at(1);
            // When several warehouses share the name, the one with the lowest key is taken.
            const auto warehouse = db.scalar(QStringLiteral("SELECT xulie FROM bdck WHERE ckmc = ? ORDER BY xulie LIMIT 1"),
                                             {r[sWarehouse]});
            if (!warehouse) {
                saved.outcome = notice(QStringLiteral(",第") + row(j) + QStringLiteral("行 仓库名称不存在，请先进行仓库名称增加！"));
                return;
            }
            r[sWarehouseKey] = *warehouse;
        }
        // Every receipt uses the lowest-keyed receipt type and the lowest-keyed customer, and both
        // must exist.
        const auto receiptType = db.scalar(QStringLiteral("SELECT xulie FROM bdcombo WHERE bsbm = 'rklx' ORDER BY xulie LIMIT 1"));
        if (!receiptType) {
            saved.outcome = notice(QStringLiteral(" 入库类型档案不能为空，请先进行入库类型增加！"));
            return;
        }
        const auto customer = db.scalar(QStringLiteral("SELECT xulie FROM bdcust ORDER BY xulie LIMIT 1"));
        if (!customer) {
            saved.outcome = notice(QStringLiteral(" 客商档案不能为空，请先进行客商档案增加！"));
            return;
        }

        // One receipt per warehouse: the rows sorted by warehouse name as the database compares
        // it, so that names differing only in letter case (one warehouse) stand together, workbook
        // order kept within; a receipt begins wherever the warehouse changes.
        if (n > 1)
            std::stable_sort(rows.begin() + 1, rows.end(), [](const QStringList& a, const QStringList& b) {
                return asciiFolded(a[sWarehouse]) < asciiFolded(b[sWarehouse]);
            });
        const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
        const QString dateDigits = today.toString(QStringLiteral("yyMMdd"));
        VoucherWriter writer(db, VoucherKind::Receipt);
        for (int first = 1; first <= n;) {
            const QStringList& head = rows[size_t(first)];
            std::vector<VoucherLineRow> lines;
            int j = first;
            for (; j <= n && rows[size_t(j)][sWarehouseKey] == head[sWarehouseKey]; ++j) {
                const QStringList& r = rows[size_t(j)];
                lines.push_back({r[sGoodsKey].toLongLong(), r[sUnit], numericValue(r[sQuantity]), numericValue(r[sPrice])});
            }
            VoucherHeaderRow header;
            // The voucher number is the warehouse name as written in the group's first row,
            // followed by today's date as six digits, yyMMdd.
            header.number = head[sWarehouse] + dateDigits;
            header.remark = QStringLiteral("期初");
            header.date = date;
            header.counterpart = customer->toLongLong();
            header.type = receiptType->toLongLong();
            header.warehouse = head[sWarehouseKey].toLongLong();
            // The current login user is recorded as maker.
            header.maker = loginState().CurrentUserName;
            writer.insertVoucher(header, lines);
            first = j;
        }
        // The rows are now sorted, so log rows follow warehouse order rather than workbook order.
        for (int j = 1; j <= n; ++j) {
            const QStringList& r = rows[size_t(j)];
            writeOperationLogRow(db, QStringLiteral("期初库存导入--") + r[sCode] + QStringLiteral("--") + r[sWarehouse]
                                         + QStringLiteral("--") + r[sQuantity],
                                 machine);
        }
        saved.written = true;
        saved.outcome = done();
    });
    return saved;
}
