/*
 * Keeps named cross-tab layouts in table tjjl, keyed by the kind's layoutKind and the name:
 * listing, saving, loading and deleting them. Saving and loading check every caption against the
 * kind's catalogue through unknownCaption before anything is written or returned. Save and delete
 * each run inside one transaction that also writes an operation log row. checkLayoutDelete is the
 * gate the window applies before deleteLayout.
 */
#include "statistics/saved_layouts.h"

#include "common/db.h"
#include "common/operation_log.h"
#include "common/text_clean.h"

namespace {

// The first caption the catalogue does not know, or nullopt.
std::optional<QString> unknownCaption(const StatisticsKind& kind, const QStringList& captions)
{
    // Captions are tested in list order, so the horizontal caption, placed first by both callers,
    // is the one reported when several are unknown; an empty list gives nullopt.
    for (const QString& caption : captions)
        if (!findDimension(kind, caption))
            return caption;
    return std::nullopt;
}

} // namespace

QStringList savedLayoutNames(Db& db, const StatisticsKind& kind)
{
    QStringList names;
    for (const TextRow& row : db.rows(kind.layoutListQuery))
        names << row.value(0);
    return names;
}

Outcome saveLayout(Db& db, const StatisticsKind& kind, const LayoutSaveInput& input, const QString& machine)
{
    if (input.horizontal.isEmpty())
        return Outcome::refused(QStringLiteral("报表横向参数必须选择！！"));
    if (input.verticals.isEmpty())
        return Outcome::refused(QStringLiteral("报表纵向参数必须选择！！"));
    if (input.name.isEmpty())
        return Outcome::refused(QStringLiteral("名称必须填写！！"), QStringLiteral("Text2"));
    // Only the first horizontal caption is saved; any further ones are ignored.
    const QString horizontal = input.horizontal.first();
    if (const auto unknown = unknownCaption(kind, QStringList{horizontal} + input.verticals))
        return Outcome::refused(QStringLiteral("统计参数“%1”不是本统计的参数！！").arg(*unknown));
    QStringList expressions;
    for (const QString& caption : input.verticals)
        expressions << DimensionExpression(kind, caption);

    Outcome outcome = Outcome::success();
    // The duplicate test, the insert and the log row share one transaction; a duplicate name
    // returns from the lambda before any write, leaving outcome refused.
    db.transaction([&] {
        // A missing scalar counts as "0", so the name is then treated as unused.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM tjjl WHERE tjlx = ? AND tjmc = ?"),
                      {kind.layoutKind, input.name})
                .value_or(QStringLiteral("0")) != QLatin1String("0")) {
            outcome = Outcome::refused(QStringLiteral("名称重复！！"), QStringLiteral("Text2"));
            return;
        }
        // Both forms are stored: the SQL expressions (eheng, ezong) and the captions (cheng,
        // czong), the vertical ones joined with kListSeparator.
        db.exec(QStringLiteral("INSERT INTO tjjl (tjlx, tjmc, eheng, ezong, cheng, czong) VALUES (?, ?, ?, ?, ?, ?)"),
                {kind.layoutKind, input.name, DimensionExpression(kind, horizontal), expressions.join(kListSeparator),
                 horizontal, input.verticals.join(kListSeparator)});
        writeOperationLogRow(db, kind.saveLogAction(input.name), machine);
    });
    return outcome;
}

QStringList availableDimensions(const StatisticsKind& kind, const QString& horizontal, const QStringList& verticals)
{
    QStringList available = FillDimensionList(kind);
    available.removeOne(horizontal);
    for (const QString& caption : verticals)
        available.removeOne(caption);
    return available;
}

LayoutLoadOutcome loadLayout(Db& db, const StatisticsKind& kind, const QString& name)
{
    LayoutLoadOutcome outcome;
    // The row is read by column position: 2 the condition, 5 and 6 the captions.
    const auto row = db.firstRow(QStringLiteral("SELECT * FROM tjjl WHERE tjlx = ? AND tjmc = ?"),
                                 {kind.layoutKind, name});
    // A row with fewer than 7 columns cannot supply positions 2, 5 and 6, so it is reported like a
    // missing row.
    if (!row || row->size() < 7) {
        outcome.outcome = Outcome::failure(QStringLiteral("找不到名称为“%1”的统计格式，它可能已经被删除。").arg(name));
        return outcome;
    }
    LoadedLayout layout;
    layout.condition = row->at(2);
    layout.horizontal = StripBlanks(row->at(5));
    // Stored vertical captions are split on ',' and each piece has its blanks stripped.
    for (const QString& piece : row->at(6).split(QLatin1Char(',')))
        layout.verticals << StripBlanks(piece);
    // Stored captions are taken again through the catalogue: one it does not know is refused
    // before anything changes.
    if (const auto unknown = unknownCaption(kind, QStringList{layout.horizontal} + layout.verticals)) {
        outcome.outcome =
            Outcome::refused(QStringLiteral("统计格式“%1”中的统计参数“%2”不是本统计的参数，不能调出！！").arg(name, *unknown));
        return outcome;
    }
    // The captions not already chosen, e.g. a catalogue of A,B,C,D with horizontal B and verticals
    // D leaves A,C.
    layout.available = availableDimensions(kind, layout.horizontal, layout.verticals);
    outcome.layout = std::move(layout);
    return outcome;
}

Outcome checkLayoutDelete(const QString& name, const QString& heldCondition)
{
    if (name.isEmpty())
        return Outcome::refused(QStringLiteral("必须选择要删除的名称！！"), QStringLiteral("Text2"));
    // Any held condition of two or more characters blocks deletion; an empty or one-character
    // condition lets it through.
    if (heldCondition.size() >= 2)
        return Outcome::refused(QStringLiteral("不能删除！需要系统管理员操作！！"), QStringLiteral("Text2"));
    return Outcome::success();
}

Outcome deleteLayout(Db& db, const StatisticsKind& kind, const QString& name, const QString& machine)
{
    Outcome outcome = Outcome::success();
    db.transaction([&] {
        // No row deleted means the layout is already gone: the outcome is vanished and no log row
        // is written.
        if (db.execAffected(QStringLiteral("DELETE FROM tjjl WHERE tjlx = ? AND tjmc = ?"), {kind.layoutKind, name}) ==
            0) {
            outcome = Outcome::vanished();
            outcome.focus = QStringLiteral("Text2");
            return;
        }
        writeOperationLogRow(db, kind.deleteLogAction(name), machine);
    });
    return outcome;
}
