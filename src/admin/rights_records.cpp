/*
 * Does the rights window's database work through Db. It lists the enabled user codes and loads a
 * chosen user's key, name and ticks. It also runs the checks and the write of 保 存.
 */
#include "admin/rights_records.h"

#include "common/db.h"
#include "common/rights_tree.h"

namespace {
const QString kTitle = QStringLiteral("提示！");
const QString kCodeBox = QStringLiteral("Text3");
const QString kNameBox = QStringLiteral("Text1");
} // namespace

QStringList activeUserCodes(Db& db)
{
    QStringList codes;
    // yesno = 0 keeps just the users not marked disabled.
    for (const TextRow& r : db.rows(QStringLiteral("SELECT usbm FROM bduser WHERE yesno = 0")))
        codes << r.at(0);
    return codes;
}

std::optional<ChosenRightsUser> chooseRightsUser(Db& db, const QString& code)
{
    const auto row = db.firstRow(QStringLiteral("SELECT xulie, usmc FROM bduser WHERE usbm = ? LIMIT 1"), {code});
    if (!row)
        return std::nullopt;
    // The key is the row's xulie. His stored rights rows are laid over the all-ticked tree by
    // ticksFromRows.
    return ChosenRightsUser{row->at(0), row->at(1), ticksFromRows(readUserRights(db, row->at(0)))};
}

std::optional<Outcome> rightsBoxRefusal(const QString& code, const QString& name)
{
    if (code.isEmpty())
        return Outcome::refused(QStringLiteral("用户编码不能为空！"), kCodeBox, kTitle);
    if (name.isEmpty())
        return Outcome::refused(QStringLiteral("用户名称不能为空！"), kNameBox, kTitle);
    return std::nullopt;
}

std::optional<Outcome> saveRights(Db& db, const QString& code, const QString& name, const QString& key,
                                        const RightsTicks& ticks)
{
    // The box checks come first, so an empty box is reported before the key is looked at.
    if (auto refusal = rightsBoxRefusal(code, name))
        return refusal;
    // An empty key, or a false result from replaceUserRights, gives 用户编码不存在！ with the focus on the
    // name box.
    if (key.isEmpty() || !replaceUserRights(db, key, ticks))
        return Outcome::refused(QStringLiteral("用户编码不存在！"), kNameBox, kTitle);
    return std::nullopt;
}
