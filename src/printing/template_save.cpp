/*
 * Turns the designer's typed entry into checks, a stored row, and the save or delete of that row.
 * templateSaveRefusal must pass first, because templateRowOf converts the number boxes without
 * checking them. saveTemplateRow checks the one-default rule, asks before modifying, and then
 * removes, inserts, stamps and logs in one transaction. Deleting pairs templateDeleteRefusal with
 * deleteTemplateRow in the same way.
 */
#include "printing/template_save.h"

#include "common/db.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "printing/print_items.h"

namespace {
// Names of the designer's controls, returned with a refusal as the place the focus should go.
const QString kKindBox = QStringLiteral("Combo1(0)");
const QString kNameBox = QStringLiteral("Text1(0)");
const QString kLineBox = QStringLiteral("Check1(3)");

QString box(int index) { return QStringLiteral("Text1(%1)").arg(index); }

} // namespace

std::optional<Outcome> templateSaveRefusal(const TemplateRowEntry& e)
{
    if (!templateKinds().contains(e.kind))
        return Outcome::refused(QStringLiteral("请选择单据类型！"), kKindBox);
    if (e.name.isEmpty())
        return Outcome::refused(QStringLiteral("请选择或者填写打印名称！"), kNameBox);
    if (!readsAsNumber(e.fontSize))
        return Outcome::refused(QStringLiteral("字号必须为数字！"), QStringLiteral("Combo1(3)"));
    // Each distance text is paired with the Text1 index of its box. They are checked in this
    // order, so the first one that is not a number decides the focus.
    const std::pair<const QString*, int> distances[] = {{&e.offsetX, 1}, {&e.offsetY, 2}, {&e.startX, 3},
                                                        {&e.startY, 4},  {&e.endX, 5},    {&e.endY, 6}};
    for (const auto& [text, index] : distances) {
        if (!readsAsNumber(*text)) {
            // Indices 5 and 6 are the end-point boxes, which are hidden while 直线 is unchecked. For
            // example, endX "abc" with the line off sends the focus to Check1(3).
            const bool hidden = index >= 5 && !e.line;
            return Outcome::refused(QStringLiteral("距离必须为数字！"), hidden ? kLineBox : box(index));
        }
    }
    if (!readsAsNumber(e.lineWidth))
        return Outcome::refused(QStringLiteral("直线宽度必须为数字！"), e.line ? box(8) : kLineBox);
    if (!readsAsNumber(e.rowsPerPage))
        return Outcome::refused(QStringLiteral("表体行数必须为数字！"), box(9));
    if (!readsAsNumber(e.number))
        return Outcome::refused(QStringLiteral("序号必须为数字！"), box(10));
    // A line needs no item. Any other row needs a label that yields an expression, so 固定字符 with
    // empty fixed text is refused too.
    if (PrintItemExpression(e.item, e.fixedText).isEmpty() && !e.line)
        return Outcome::refused(QStringLiteral("请选择需要打印的内容！"), QStringLiteral("Combo2"));
    return std::nullopt;
}

TemplateRow templateRowOf(const TemplateRowEntry& e)
{
    TemplateRow r;
    r.kind = e.kind;
    r.name = e.name;
    r.isDefault = e.isDefault;
    r.body = e.body;
    r.item = e.item;
    // The stored content is the catalogue expression or the fixed text; nr keeps the label itself.
    r.content = PrintItemExpression(e.item, e.fixedText);
    r.fontName = e.fontName;
    r.fontStyle = e.fontStyle;
    r.fontSize = e.fontSize;
    r.numeric = e.numeric;
    r.line = e.line;
    r.offsetX = numericValue(e.offsetX);
    r.offsetY = numericValue(e.offsetY);
    r.startX = numericValue(e.startX);
    r.startY = numericValue(e.startY);
    r.endX = numericValue(e.endX);
    r.endY = numericValue(e.endY);
    r.lineWidth = numericValue(e.lineWidth);
    r.number = numericValue(e.number);
    r.rowsPerPage = numericValue(e.rowsPerPage);
    return r;
}

QString templateLogDetails(const TemplateRowEntry& e)
{
    // Uses 序号 exactly as typed, not the converted xh.
    return e.name + QStringLiteral("--") + e.kind + QStringLiteral("--") + e.number;
}

TemplateSaveResult saveTemplateRow(Db& db, const TemplateRowEntry& entry,
                                   const std::function<bool(const QString& question)>& confirmModify,
                                   const QString& machine)
{
    TemplateSaveResult result;
    const TemplateRow row = templateRowOf(entry);
    const TemplateId id{row.kind, row.name};
    const Outcome oneDefault = Outcome::refused(
        QStringLiteral("单据名称：") + row.kind + QStringLiteral(" 只能有一个默认！"), QString());
    // Checked before the question, so a save that will be refused never asks the user anything.
    if (row.isDefault && otherDefaultExists(db, id)) {
        result.outcome = oneDefault;
        return result;
    }
    // The question is asked before the transaction, so that no lock is held while it is open.
    result.modified = templateRowExists(db, id, row.number);
    // A No answer writes nothing. The outcome is a refusal with empty text and focus, and
    // cancelled tells it apart from a real refusal.
    if (result.modified
        && !confirmModify(QStringLiteral("真的修改：") + row.name + QStringLiteral("--") + row.kind + QStringLiteral("--")
                          + entry.number + QStringLiteral("！"))) {
        result.cancelled = true;
        result.outcome = Outcome::refused(QString(), QString());
        return result;
    }
    db.transaction([&] {
        // Checked again because another default may have been saved while the question was open;
        // returning here writes nothing.
        if (row.isDefault && otherDefaultExists(db, id)) {
            result.outcome = oneDefault;
            return;
        }
        // Removing first turns a modification into a fresh insert. For a new row, this removes
        // nothing.
        removeTemplateRow(db, id, row.number);
        insertTemplateRow(db, row);
        // Runs after the insert, so the new row gets the template-wide values too. Every other row
        // takes this row's default flag, offsets and 表体行数.
        stampTemplate(db, id, row.isDefault, row.offsetX, row.offsetY, row.rowsPerPage);
        writeOperationLogRow(db,
                             (result.modified ? QStringLiteral("单据打印修改--") : QStringLiteral("单据打印增加--"))
                                 + templateLogDetails(entry),
                             machine);
        result.outcome = Outcome::success(result.modified ? QStringLiteral("修改成功！！") : QStringLiteral("保存成功！！"));
    });
    return result;
}

std::optional<Outcome> templateDeleteRefusal(const TemplateRowEntry& e)
{
    if (!templateKinds().contains(e.kind))
        return Outcome::refused(QStringLiteral("请选择需要删除的单据类型！"), kKindBox);
    if (e.name.isEmpty())
        return Outcome::refused(QStringLiteral("请选择需要删除的打印名称！"), kNameBox);
    if (!readsAsNumber(e.number))
        return Outcome::refused(QStringLiteral("请选择需要删除的序号！"), box(10));
    return std::nullopt;
}

Outcome deleteTemplateRow(Db& db, const TemplateRowEntry& entry, const QString& machine)
{
    Outcome outcome;
    db.transaction([&] {
        // Zero rows removed means the row was already gone, and no log row is written then.
        if (removeTemplateRow(db, {entry.kind, entry.name}, numericValue(entry.number)) == 0) {
            outcome = Outcome::vanished();
            return;
        }
        writeOperationLogRow(db, QStringLiteral("单据打印删除--") + templateLogDetails(entry), machine);
        outcome = Outcome::success(QStringLiteral("删除成功！！"));
    });
    return outcome;
}
