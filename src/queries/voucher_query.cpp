/*
 * Builds and runs the voucher query of a kind and mode, then writes the result into the grid in
 * display form. selectList and fromAndJoins put the SQL together from the kind's column names, and
 * voucherQueryStatement adds the filter text and the grouping or ordering. runVoucherQuery checks
 * the filters, executes the statement and formats each cell through shownMoney, numberText and
 * shownDate. In line mode it also sums quantity and amount into a totals row. After the grid is
 * filled, resultCustomCaption decides which custom-field columns show a caption and which are
 * hidden.
 */
#include "queries/voucher_query.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/grid/grid_model.h"
#include "common/numbers.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {
QString selectList(VoucherKind kind, QueryMode mode)
{
    const VoucherKindInfo& v = voucherKindInfo(kind);
    // This is the column prefix of the kind's remark and type fields: the menu item without its
    // first two characters.
    const QString p = v.menuItem.mid(2);
    const QString number = QStringLiteral("a.") + v.numberColumn;
    const QString date = QStringLiteral("a.") + v.dateColumn;
    QStringList cols;
    // In voucher-list mode max(a.jine) is the only aggregate, so voucherQueryStatement can group
    // by every other column here.
    if (mode == QueryMode::VoucherList) {
        cols << QStringLiteral("a.xulie") << number << date << QStringLiteral("h.ckmc");
        // For a transfer, d is a second bdck, the receiving warehouse, so its name takes the place
        // of the customer code and name.
        if (kind == VoucherKind::Transfer)
            cols << QStringLiteral("d.ckmc") << QStringLiteral("g.bsmc");
        else
            cols << QStringLiteral("g.bsmc") << QStringLiteral("d.csbm") << QStringLiteral("d.csmc");
        cols << QStringLiteral("a.djzt") << QStringLiteral("a.%1bz").arg(p) << QStringLiteral("a.%1lx1").arg(p)
             << QStringLiteral("a.%1lx2").arg(p) << QStringLiteral("a.%1bz1").arg(p) << QStringLiteral("a.%1bz2").arg(p)
             << QStringLiteral("max(a.jine)") << QStringLiteral("a.usbm");
        return cols.join(QStringLiteral(", "));
    }
    // In line mode the date comes first, so column 0 holds a date; voucherKeyOfRow relies on this
    // to tell line rows from list rows.
    cols << date << QStringLiteral("h.ckmc");
    if (kind == VoucherKind::Transfer)
        cols << QStringLiteral("d.ckmc") << QStringLiteral("a.xulie") << number << QStringLiteral("g.bsmc");
    else
        cols << QStringLiteral("a.xulie") << number << QStringLiteral("g.bsmc") << QStringLiteral("f.bsmc")
             << QStringLiteral("d.csbm") << QStringLiteral("d.csmc");
    const QString quantity = QStringLiteral("b.") + v.quantityColumn;
    const QString price = QStringLiteral("b.") + v.priceColumn;
    // The last column is the line amount, computed as quantity times price.
    cols << QStringLiteral("e.bsmc") << QStringLiteral("c.spbm") << QStringLiteral("c.spmc") << QStringLiteral("c.spgg")
         << QStringLiteral("c.jldw") << quantity << price << quantity + QStringLiteral(" * ") + price;
    return cols.join(QStringLiteral(", "));
}

// Line mode walks the headers first: the header date index then yields the lines already in the
// order asked for (date, then key), where lines first would need a sort of the whole result.
QString fromAndJoins(VoucherKind kind, QueryMode mode)
{
    const VoucherKindInfo& v = voucherKindInfo(kind);
    const bool transfer = kind == VoucherKind::Transfer;
    // Alias d is bdck for transfers and bdcust otherwise. It matches the d columns that selectList
    // chose for each case.
    QString sql = QStringLiteral(" from %1 a%2 %3 b, bdfoods c, %4 d, bdcombo e, ")
                      .arg(v.headerTable, mode == QueryMode::Lines ? QStringLiteral(" cross join") : QStringLiteral(","),
                           v.lineTable, transfer ? QStringLiteral("bdck") : QStringLiteral("bdcust"));
    // f gives the customer type through d.kslx. It is joined only when d is bdcust, just as
    // selectList adds f.bsmc only then.
    if (!transfer)
        sql += QStringLiteral("bdcombo f, ");
    sql += QStringLiteral("bdcombo g, bdck h where b.%1 = a.xulie and c.xulie = b.spbm and d.xulie = a.%2 "
                          "and e.xulie = c.splx")
               .arg(v.lineHeaderColumn, v.counterpartColumn);
    if (!transfer)
        sql += QStringLiteral(" and f.xulie = d.kslx");
    sql += QStringLiteral(" and g.xulie = a.%1 and h.xulie = a.ckmc").arg(v.typeColumn);
    return sql;
}

// A stored date shown as "yyyy-mm-dd"; anything that is not a date stays as it is.
QString shownDate(const QString& cell)
{
    // Text already in the pattern of ten characters with '-' at positions 4 and 7 is returned
    // untouched, so dates are never parsed twice.
    const bool alreadyShown = cell.size() == 10 && cell.at(4) == QLatin1Char('-') && cell.at(7) == QLatin1Char('-');
    if (alreadyShown || cell.isEmpty())
        return cell;
    const auto d = parseDate(cell);
    return d ? dateText(*d) : cell;
}

QString shownMoney(const QString& cell)
{
    bool ok = false;
    const double v = cell.toDouble(&ok);
    if (ok)
        return formatMoney(v);
    const auto n = parseNumber(cell);
    return n ? formatMoney(*n) : cell;
}

// A number as the grids show it, integers (most quantities) written straight away.
QString numberText(double v)
{
    // Whole values below 1e15 fit qint64 exactly and print without decimals, e.g. 3.0 gives "3".
    // Fractional or larger values go to plainNumber.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return plainNumber(v);
}

// The whole cents of a "###0.00" text.
qint64 moneyCents(const QString& shown)
{
    // Every digit is taken in order and the point is skipped, so "12.34" gives 1234 and "-5.00"
    // gives -500. This is only right for texts with exactly two decimals.
    qint64 cents = 0;
    bool negative = false;
    for (const QChar ch : shown) {
        if (ch == QLatin1Char('-'))
            negative = true;
        else if (ch.isDigit())
            cents = cents * 10 + ch.digitValue();
    }
    return negative ? -cents : cents;
}

// A cell read as a number for the totals: empty or not a number counts 0.
double cellValue(const QString& cell)
{
    if (cell.isEmpty())
        return 0;
    bool ok = false;
    const double v = cell.toDouble(&ok);
    return ok ? v : numericValue(cell);
}
} // namespace

QString voucherQueryStatement(VoucherKind kind, QueryMode mode, const QString& filterText)
{
    const QString select = selectList(kind, mode);
    // filterText follows the last join condition directly, so it continues the where clause.
    QString sql = QStringLiteral("select ") + select + fromAndJoins(kind, mode) + filterText;
    if (mode == QueryMode::VoucherList) {
        QString grouped = select;
        // Taking out the aggregate leaves the group-by list with exactly the plain columns. The
        // pattern matches because a.usbm comes after max(a.jine), so ", " follows it.
        grouped.replace(QStringLiteral("max(a.jine), "), QString());
        sql += QStringLiteral(" group by ") + grouped + QStringLiteral(" order by a.xulie");
    } else {
        // The rows come out by header date and then by voucher key, the order the comment on
        // fromAndJoins describes.
        sql += QStringLiteral(" order by a.%1, a.xulie").arg(voucherKindInfo(kind).dateColumn);
    }
    return sql;
}

std::optional<QString> resultCustomCaption(Db& db, const QString& key, const QString& defaultCaption)
{
    // Only the first row for the key is read.
    QSqlQuery q = db.exec(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? LIMIT 1"), {key});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    const QString caption = q.value(0).toString();
    // A caption equal to the default counts as no caption, so that column is hidden.
    if (caption == defaultCaption)
        return std::nullopt;
    return caption;
}

QueryOutcome runVoucherQuery(Db& db, const VoucherQuery& query, GridModel& grid)
{
    QueryOutcome outcome;
    // The check runs before any statement. A refusal returns with the grid untouched.
    outcome.check = checkQueryFilters(query.kind, query.filters);
    if (!outcome.check.done())
        return outcome;
    const QueryKindInfo& k = queryKindInfo(query.kind);
    const bool lines = query.mode == QueryMode::Lines;
    const QueryFilter filter = buildQueryFilter(query.kind, query.filters);
    QSqlQuery q = db.exec(voucherQueryStatement(query.kind, query.mode, filter.text), filter.binds);
    // Cells are read only up to the smaller of the header count and the result's column count.
    const auto types = columnTypes(q);
    const QStringList& headers = lines ? k.lineHeaders : k.listHeaders;
    const int cols = int(headers.size());
    // In line mode the date is column 0 (see selectList). In list mode the kind says which column
    // holds it.
    const int dateColumn = lines ? 0 : k.listDateColumn;
    QList<int> moneyColumns;
    // Money formatting applies only to kinds that ask for it. Other kinds get every number through
    // numberText.
    if (k.formatsMoney) {
        if (lines)
            moneyColumns = {k.linePriceColumn, k.lineAmountColumn};
        else
            moneyColumns = {k.listAmountColumn};
    }
    double totalQuantity = 0;
    double totalAmount = 0;
    {
        // The braces end the batch before the captions are written with setTextMatrix further
        // down.
        GridModel::Batch batch(grid, headers);
        QStringList row;
        // One row buffer is reused for every record. Cells from read up to cols are never
        // assigned, so they stay empty.
        row.resize(cols);
        std::vector<bool> money(size_t(cols), false);
        for (int c : moneyColumns)
            money[size_t(c)] = true;
        const int read = std::min(cols, int(types.size()));
        // The totals add the cells as shown: money as whole cents, other numbers as read.
        qint64 amountCents = 0;
        while (q.next()) {
            double shownQuantity = 0;
            bool quantityRead = false;
            for (int c = 0; c < read; ++c) {
                const QVariant value = q.value(c);
                if (value.typeId() == QMetaType::Double && !value.isNull()) {
                    const double v = value.toDouble();
                    if (money[size_t(c)]) {
                        row[c] = formatMoney(v);
                        if (lines && c == k.lineAmountColumn) {
                            // A text of at most 16 characters has at most 16 digits, so its cents
                            // fit qint64 with room for many additions. Longer texts are added as
                            // doubles.
                            if (row[c].size() <= 16)
                                amountCents += moneyCents(row[c]);
                            else
                                totalAmount += cellValue(row[c]);
                        }
                    } else {
                        row[c] = numberText(v);
                        // A whole quantity is kept as read. Any other quantity is summed from its
                        // shown text at the totals step below.
                        if (lines && c == k.lineQuantityColumn && v == std::trunc(v)) {
                            shownQuantity = v;
                            quantityRead = true;
                        } else if (lines && c == k.lineAmountColumn) {
                            totalAmount += cellValue(row[c]);
                        }
                    }
                } else {
                    // Values that are not doubles are turned into text first. In a money column
                    // that text is then re-formatted as money.
                    row[c] = cellText(value, types[size_t(c)]);
                    if (money[size_t(c)])
                        row[c] = shownMoney(row[c]);
                    if (lines && c == k.lineAmountColumn)
                        totalAmount += cellValue(row[c]);
                }
            }
            // The date cell is rewritten only after all its columns have been read, whatever its
            // type.
            row[dateColumn] = shownDate(row[dateColumn]);
            if (lines)
                totalQuantity += quantityRead ? shownQuantity : cellValue(row[k.lineQuantityColumn]);
            batch.append(row);
        }
        // Cents are turned into money once at the end. For example, 1234 and 566 cents give 1800
        // cents, which adds 18 to totalAmount.
        totalAmount += double(amountCents) / 100;
        if (lines) {
            QStringList totals;
            totals.resize(cols);
            // Only the quantity and amount cells are filled, so column 0 stays empty.
            // voucherKeyOfRow then returns empty and the totals row never reopens anything.
            totals[k.lineQuantityColumn] = plainNumber(totalQuantity);
            totals[k.lineAmountColumn] = plainNumber(totalAmount);
            batch.append(totals);
        }
    }

    // Without the price right, the price and amount columns of line mode, or the amount column of
    // list mode, are hidden.
    if (!query.priceRequired) {
        if (lines)
            outcome.hiddenColumns = {k.linePriceColumn, k.lineAmountColumn};
        else
            outcome.hiddenColumns = {k.listAmountColumn};
    }
    if (!lines) {
        const VoucherKindInfo& v = voucherKindInfo(query.kind);
        // Each of the four custom header fields takes its caption in header row 0, or is hidden.
        // This costs one lookup per field.
        for (int i = 0; i < 4; ++i) {
            const auto caption = resultCustomCaption(db, v.captionParameters.at(i), v.defaultCaptions.at(i));
            if (caption)
                grid.setTextMatrix(0, k.listCustomColumn + i, *caption);
            else
                outcome.hiddenColumns.push_back(k.listCustomColumn + i);
        }
    }
    // The window uses these to mark text columns for the export and to load saved widths.
    outcome.codeColumns = lines ? k.lineCodeColumns : k.listCodeColumns;
    outcome.layoutCode = k.layoutCode(query.mode);
    return outcome;
}
