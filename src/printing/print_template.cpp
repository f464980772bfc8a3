/*
 * Reads and writes the bddy print-template table, one statement per function, with every value
 * bound as a parameter. A template is found by kind and name, and a single row by those plus xh.
 * kColumns fixes the stored order that insertTemplateRow binds and defaultTemplateRows returns.
 * The grid functions use their own column order, which is paired with templateGridCaptions.
 */
#include "printing/print_template.h"

namespace {
// The twenty stored columns in the order of bddy::Column. The placeholders and bound values of
// insertTemplateRow follow this order one for one.
const QString kColumns = QStringLiteral(
    "djmc, dymc, moren, ttyesno, nr, neirong, frontn, frontb, fronts, numyesno, ciryesno, "
    "gdx1, gdy1, dyx1, dyy1, dyx2, dyy2, cirwith, xh, btshu");
}

QString receiptKind() { return QStringLiteral("入库单"); }
QString issueKind() { return QStringLiteral("出库单"); }
QString transferKind() { return QStringLiteral("调拨单"); }
QString fixedTextLabel() { return QStringLiteral("固定字符"); }

const QStringList& templateKinds()
{
    static const QStringList kinds{receiptKind(), issueKind(), transferKind()};
    return kinds;
}

std::vector<TemplateId> listTemplates(Db& db)
{
    std::vector<TemplateId> out;
    // DISTINCT keeps one pair per template however many rows it has, so a template with no rows
    // left is not listed.
    for (const TextRow& r : db.rows(QStringLiteral("SELECT DISTINCT djmc, dymc FROM bddy ORDER BY djmc, dymc")))
        out.push_back({r.at(0), r.at(1)});
    return out;
}

const QStringList& templateGridCaptions()
{
    // Each caption names the column at the same position in the SELECT of templateGridRows. For
    // example, position 5, 表体行数, is btshu.
    static const QStringList captions{
        QStringLiteral("单据名称"), QStringLiteral("打印名称"), QStringLiteral("默认"),  QStringLiteral("整体X"),
        QStringLiteral("整体Y"),    QStringLiteral("表体行数"), QStringLiteral("序号"),  QStringLiteral("表体"),
        QStringLiteral("内容"),     QStringLiteral("打印内容"), QStringLiteral("字体"),  QStringLiteral("字型"),
        QStringLiteral("字号"),     QStringLiteral("数字"),     QStringLiteral("直线"),  QStringLiteral("开始X"),
        QStringLiteral("开始Y"),    QStringLiteral("结束X"),    QStringLiteral("结束Y"), QStringLiteral("线宽")};
    return captions;
}

const std::vector<int>& templateGridYesNoColumns()
{
    static const std::vector<int> columns{2, 7, 13, 14};
    return columns;
}

std::vector<QStringList> templateGridRows(Db& db, const TemplateId& id)
{
    return db.rows(QStringLiteral("SELECT djmc, dymc, moren, gdx1, gdy1, btshu, xh, ttyesno, nr, neirong, frontn, "
                                  "frontb, fronts, numyesno, ciryesno, dyx1, dyy1, dyx2, dyy2, cirwith FROM bddy "
                                  "WHERE djmc = ? AND dymc = ? ORDER BY xh"),
                   {id.kind, id.name});
}

bool templateRowExists(Db& db, const TemplateId& id, double number)
{
    // LIMIT 1 stops at the first match; only whether any value came back matters.
    return db.scalar(QStringLiteral("SELECT 1 FROM bddy WHERE djmc = ? AND dymc = ? AND xh = ? LIMIT 1"),
                     {id.kind, id.name, number})
        .has_value();
}

bool otherDefaultExists(Db& db, const TemplateId& id)
{
    // dymc <> ? leaves the template itself out, so saving the current default again is not taken
    // as a second default.
    return db.scalar(QStringLiteral("SELECT 1 FROM bddy WHERE djmc = ? AND dymc <> ? AND moren = 1 LIMIT 1"),
                     {id.kind, id.name})
        .has_value();
}

int removeTemplateRow(Db& db, const TemplateId& id, double number)
{
    // The count is 0 when the row is already gone, and deleteTemplateRow reports that as vanished.
    return db.execAffected(QStringLiteral("DELETE FROM bddy WHERE djmc = ? AND dymc = ? AND xh = ?"),
                           {id.kind, id.name, number});
}

void insertTemplateRow(Db& db, const TemplateRow& r)
{
    db.exec(QStringLiteral("INSERT INTO bddy (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(kColumns),
            {r.kind, r.name, r.isDefault ? 1 : 0, r.body ? 1 : 0, r.item, r.content, r.fontName, r.fontStyle,
             r.fontSize, r.numeric ? 1 : 0, r.line ? 1 : 0, r.offsetX, r.offsetY, r.startX, r.startY, r.endX, r.endY,
             r.lineWidth, r.number, r.rowsPerPage});
}

void stampTemplate(Db& db, const TemplateId& id, bool isDefault, double offsetX, double offsetY, double rowsPerPage)
{
    // Every row of the template is touched, so the values of the row saved last become those of
    // all its rows.
    db.exec(QStringLiteral("UPDATE bddy SET moren = ?, gdx1 = ?, gdy1 = ?, btshu = ? WHERE djmc = ? AND dymc = ?"),
            {isDefault ? 1 : 0, offsetX, offsetY, rowsPerPage, id.kind, id.name});
}

// moren = 1 picks the kind's default template. Lines come first (ciryesno 1 before 0), then header
// items before body items (ttyesno 0 before 1). Within each group, rowid keeps the table's row
// order.
std::vector<TextRow> defaultTemplateRows(Db& db, const QString& kind)
{
    // Yes/No columns sort as numbers: true (1) first in a descending sort.
    return db.rows(QStringLiteral("SELECT %1 FROM bddy WHERE djmc = ? AND moren = 1 ORDER BY ciryesno DESC, ttyesno, rowid")
                       .arg(kColumns),
                   {kind});
}
