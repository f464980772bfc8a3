/*
 * Turns the default issue template and a saved issue voucher into pages of draw operations.
 * readLayout splits the template rows into lines, header texts and body texts, and collects each
 * non-fixed text's expression into a select list. composeIssuePrintout runs that list for the
 * voucher, giving one result row per voucher line with the line number in column 0. Every page
 * repeats the lines and header texts, filled from the first voucher line. Body texts step down
 * once per voucher line, up to rowsPerPage lines on a page.
 */
#include "printing/issue_printout.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/numbers.h"
#include "printing/print_items.h"
#include "printing/print_template.h"

#include <algorithm>
#include <cmath>

namespace {

Outcome refusal(const QString& text) { return Outcome::refused(text, QString()); }

// A text item of the template: where and how it prints, and where its value comes from.
struct TextItem {
    // Fixed items print fixedText; the others print result column `column` of the voucher row.
    bool fixed = false;
    QString fixedText;
    int column = -1; // result column of an expression item
    double x = 0;
    double y = 0;
    double step = 0; // body items: distance from one voucher line to the next
    QString fontName;
    double pointSize = 0;
    bool bold = false;
};

struct TemplateLayout {
    std::vector<DrawOp> lines;
    std::vector<TextItem> header;
    std::vector<TextItem> body;
    QStringList expressions; // select list, header items first
    int rowsPerPage = 0;
    // This is the result column of the first a.ckdate item, or -1 when the template prints no
    // date.
    int dateColumn = -1;
};

// Converts the numeric fields a row uses; the first that is no number refuses the print.
class NumberReader {
public:
    explicit NumberReader(const TextRow& row) : row_(row) {}
    // Non-numbers read as 0 so reading can go on; only the first failure is kept, and callers
    // check failure() after a batch of reads.
    double operator()(int column)
    {
        const QString& text = row_.at(column);
        const auto value = parseNumber(text);
        if (!value && !failure_)
            failure_ = QStringLiteral("打印模版中的数字不正确：“%1”！！").arg(text);
        return value.value_or(0);
    }
    const std::optional<QString>& failure() const { return failure_; }

private:
    const TextRow& row_;
    std::optional<QString> failure_;
};

// Any text but exactly "False" counts as true, an empty one included.
bool isTrue(const QString& flag) { return flag != QLatin1String("False"); }

// Reads the template into its layout; a refusal when a number or an expression cannot be used.
std::optional<Outcome> readLayout(const std::vector<TextRow>& rows, TemplateLayout& layout)
{
    using namespace bddy;
    {
        // The page's line count comes from the first template row; the caller has already refused
        // an empty template.
        NumberReader number(rows.front());
        const double rowsPerPage = number(btshu);
        if (number.failure())
            return refusal(*number.failure());
        // For example, 2.7 gives 2 lines a page and 0.5 is refused; anything above a million is
        // capped at 1000000, which keeps the int conversion in range.
        if (rowsPerPage < 1)
            return refusal(QStringLiteral("打印模版的表体行数必须大于或等于1！！"));
        // A fraction of a line does not print: a page takes the whole lines.
        layout.rowsPerPage = rowsPerPage > 1e6 ? 1000000 : int(std::floor(rowsPerPage));
    }
    std::vector<std::pair<const TextRow*, bool>> textRows; // row, body
    for (const TextRow& r : rows) {
        NumberReader number(r);
        const double gx = number(gdx1);
        const double gy = number(gdy1);
        // Rows flagged as lines become DrawOps at once and never reach the text items or the
        // select list.
        if (isTrue(r.at(ciryesno))) {
            DrawOp op;
            op.kind = DrawOp::Kind::Line;
            op.x = gx + number(dyx1);
            op.y = gy + number(dyy1);
            op.x2 = gx + number(dyx2);
            op.y2 = gy + number(dyy2);
            // Rounded to the nearest whole dot, halves to the even neighbour.
            op.penWidth = int(std::nearbyint(std::clamp(number(cirwith), 0.0, 10000.0)));
            if (number.failure())
                return refusal(*number.failure());
            layout.lines.push_back(op);
            continue;
        }
        TextItem item;
        item.x = gx + number(dyx1);
        item.y = gy + number(dyy1);
        const bool body = isTrue(r.at(ttyesno));
        // Only body items move down per voucher line, by dyy2; header items keep step 0.
        if (body)
            item.step = number(dyy2);
        item.pointSize = number(fronts);
        if (number.failure())
            return refusal(*number.failure());
        item.fontName = r.at(frontn);
        item.bold = r.at(frontb) != QStringLiteral("常规");
        if (r.at(nr) == fixedTextLabel()) {
            item.fixed = true;
            item.fixedText = r.at(neirong);
        } else {
            const QString expression = r.at(neirong).trimmed();
            // Expressions are pasted into the SQL select, so only the catalogue's own expressions
            // pass; the refusal names the item's label.
            if (!isCatalogueExpression(expression))
                return refusal(QStringLiteral("打印内容“%1”不是可以打印的项目，请在打印设置中重新选择！！").arg(r.at(nr)));
            // For example, the third expression collected lands in result column 3, with b.xuhao
            // in column 0.
            item.column = int(layout.expressions.size()) + 1; // column 0 is the line number
            if (layout.dateColumn < 0 && expression == QLatin1String("a.ckdate"))
                layout.dateColumn = item.column;
            layout.expressions << expression;
        }
        (body ? layout.body : layout.header).push_back(item);
    }
    if (layout.header.empty() && layout.body.empty())
        return refusal(QStringLiteral("打印模版没有需要打印的内容！！"));
    return std::nullopt;
}

DrawOp textOp(const TextItem& item, double y, const TextRow& values)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x = item.x;
    op.y = y;
    op.text = item.fixed ? item.fixedText : values.at(item.column);
    op.fontName = item.fontName;
    op.pointSize = item.pointSize;
    op.bold = item.bold;
    return op;
}

PrintedPage pageFrame(const TemplateLayout& layout, int number, int count, const TextRow& firstRow)
{
    PrintedPage page;
    page.number = number;
    page.count = count;
    DrawOp label;
    label.kind = DrawOp::Kind::Text;
    label.x = 5;
    label.y = 5;
    // This is the page label, for example "2/3", in the top-left corner of every page.
    label.text = QStringLiteral("%1/%2").arg(number).arg(count);
    label.fontName = QStringLiteral("黑体");
    label.pointSize = 15;
    label.bold = true;
    page.ops.push_back(label);
    page.ops.insert(page.ops.end(), layout.lines.begin(), layout.lines.end());
    for (const TextItem& item : layout.header)
        page.ops.push_back(textOp(item, item.y, firstRow));
    return page;
}

} // namespace

QString printedMessage() { return QStringLiteral("打印完成！！"); }

IssuePrintout composeIssuePrintout(Db& db, const QString& voucherKey)
{
    IssuePrintout out;
    if (voucherKey.isEmpty()) {
        out.refusal = refusal(QStringLiteral("请选择需要打印的单据！！"));
        return out;
    }
    const std::vector<TextRow> rows = defaultTemplateRows(db, issueKind());
    if (rows.empty()) {
        out.refusal = refusal(QStringLiteral("请先设置打印模版！！"));
        return out;
    }
    TemplateLayout layout;
    if (auto refused = readLayout(rows, layout)) {
        out.refusal = refused;
        return out;
    }

    // Putting b.xuhao first makes the line number result column 0, matching the +1 offset in
    // readLayout.
    QStringList select{QStringLiteral("b.xuhao")};
    select += layout.expressions;
    // The key is bound as a number; text that does not convert becomes 0 and finds no rows.
    std::vector<TextRow> values = db.rows(
        QStringLiteral("SELECT %1 FROM ckzz a, ckmx b, bdfoods c, bdcust d, bdcombo e, bdcombo f, bdcombo g, bdck h "
                       "WHERE a.xulie = ? AND a.xulie=b.ckxulie AND c.xulie=b.spbm AND d.xulie=a.custbm "
                       "AND e.xulie=c.splx AND f.xulie=d.kslx AND g.xulie=a.cklx AND h.xulie=a.ckmc ORDER BY b.xuhao")
            .arg(select.join(QStringLiteral(", "))),
        {voucherKey.toLongLong()});
    if (values.empty()) {
        out.refusal = refusal(QStringLiteral("该单据没有可以打印的明细！！"));
        return out;
    }
    // Dates that parse print as yyyy-MM-dd; the others print as stored.
    if (layout.dateColumn >= 0) {
        for (TextRow& r : values)
            if (const auto date = parseDate(r.at(layout.dateColumn)))
                r[layout.dateColumn] = date->toString(QStringLiteral("yyyy-MM-dd"));
    }

    const int perPage = layout.rowsPerPage;
    // This is a rounded-up division: 23 lines at 10 a page give (23 + 9) / 10 = 3 pages holding
    // 10, 10 and 3 lines. values is non-empty here, so count is at least 1.
    const int count = int((values.size() + size_t(perPage) - 1) / size_t(perPage));
    out.pages.reserve(size_t(count));
    out.pages.push_back(pageFrame(layout, 1, count, values.front()));
    int r = 1;
    for (const TextRow& row : values) {
        // r counts lines on the current page from 1; with 10 a page, the 11th line opens a new
        // page and r restarts at 1.
        if (r > perPage) {
            out.pages.push_back(pageFrame(layout, int(out.pages.size()) + 1, count, values.front()));
            r = 1;
        }
        // Body y steps per line: y 40 and step 6 put the third line of a page at 40 + 6 × 2 = 52.
        for (const TextItem& item : layout.body)
            out.pages.back().ops.push_back(textOp(item, item.y + item.step * (r - 1), row));
        ++r;
    }
    return out;
}
