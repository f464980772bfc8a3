/*
 * Does the same users window work as the Outcome-based record functions, but reports through
 * UserOutcome, whose kind, text, title and UserFocus the window shows. Local helpers build the
 * Refused and Vanished results. Box refusals and the vanished message carry the title 提示！！, and
 * those of the password panel carry 提醒！. saveUser and deleteUser check and write inside one
 * db.transaction and fill a local UserOutcome, which stays Done when nothing stops them.
 */
#include "admin/users.h"

#include "common/db.h"
#include "common/password.h"

namespace {
const QString kRefusalTitle = QStringLiteral("提示！！");
const QString kPanelTitle = QStringLiteral("提醒！");

// Builds a Refused result with an empty storedCode. The focus defaults to None, as the password
// panel's refusals use.
UserOutcome refused(const QString& text, const QString& title, UserFocus focus = UserFocus::None)
{
    return {UserOutcome::Kind::Refused, text, title, focus, QString()};
}

// The single message for a row deleted on another machine, with no focus.
UserOutcome vanished()
{
    return {UserOutcome::Kind::Vanished, QStringLiteral("该记录已经被删除！！"), kRefusalTitle, UserFocus::None, QString()};
}

// Keys arrive as text and are bound as integers for xulie. A text that is not a number converts to
// 0.
QVariant keyValue(const QString& key) { return key.toLongLong(); }
} // namespace

std::vector<QStringList> userGridRows(Db& db)
{
    auto rows = db.rows(QStringLiteral("SELECT xulie, usbm, usmc, bz, yesno FROM bduser"));
    for (QStringList& r : rows)
        r[4] = r.at(4) == QLatin1String("False") ? QStringLiteral("否") : QStringLiteral("是");
    return rows;
}

std::optional<UserOutcome> userEntryRefusal(const UserEntry& e)
{
    // The code is checked before the name, so with both empty only the code box gets the focus.
    if (e.code.isEmpty())
        return refused(QStringLiteral("用户编码不能为空！"), kRefusalTitle, UserFocus::Code);
    if (e.name.isEmpty())
        return refused(QStringLiteral("用户名称不能为空！"), kRefusalTitle, UserFocus::Name);
    return std::nullopt;
}

std::optional<UserOutcome> passwordRefusal(const QString& key, const QString& code, const QString& name,
                                           const QString& password, const QString& again)
{
    // A panel with no chosen user is refused before the passwords are looked at.
    if (key.isEmpty() || code.isEmpty() || name.isEmpty())
        return refused(QStringLiteral("请选择具体的用户！"), kPanelTitle);
    if (password.isEmpty())
        return refused(QStringLiteral("密码不能为空！"), kPanelTitle);
    if (password != again)
        return refused(QStringLiteral("两次输入的密码不一样！"), kPanelTitle);
    return std::nullopt;
}

UserOutcome saveUser(Db& db, const UserEntry& e)
{
    if (auto refusal = userEntryRefusal(e))
        return *refusal;

    UserOutcome outcome;
    db.transaction([&] {
        // usbm compares ignoring case (the column's collation).
        const bool clash = e.key.isEmpty()
            ? db.scalar(QStringLiteral("SELECT 1 FROM bduser WHERE usbm = ? LIMIT 1"), {e.code}).has_value()
            : db.scalar(QStringLiteral("SELECT 1 FROM bduser WHERE usbm = ? AND xulie <> ? LIMIT 1"),
                        {e.code, keyValue(e.key)})
                  .has_value();
        // For an edit, the user's own row is left out of the check, so keeping one's own code is
        // no clash. With key 5 and code A, only another row holding A (or a) clashes.
        if (clash) {
            outcome = refused(QStringLiteral("用户编码不能重复！"), kRefusalTitle, UserFocus::Code);
            return;
        }
        const int disabled = e.disabled ? 1 : 0;
        if (e.key.isEmpty()) {
            // pwd is left to the column's default: the initial password of every new user.
            db.insert(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, yesno) VALUES (?, ?, ?, ?)"),
                      {e.code, e.name, e.remark, disabled});
        } else if (db.execAffected(QStringLiteral("UPDATE bduser SET usbm = ?, usmc = ?, bz = ?, yesno = ? "
                                                  "WHERE xulie = ?"),
                                   {e.code, e.name, e.remark, disabled, keyValue(e.key)})
                   == 0) {
            // Zero rows updated means the key's row is gone, so nothing was written and the result
            // is Vanished instead of Done.
            outcome = vanished();
        }
    });
    return outcome;
}

UserOutcome deleteUser(Db& db, const QString& key)
{
    UserOutcome outcome;
    db.transaction([&] {
        // min(xulie) gives the superuser's key. A missing or empty result, as on an empty table,
        // skips this refusal.
        const auto superKey = db.scalar(QStringLiteral("SELECT min(xulie) FROM bduser"));
        // Both sides go through toLongLong, so "07" and "7" count as the same key.
        if (superKey && !superKey->isEmpty() && superKey->toLongLong() == key.toLongLong()) {
            outcome = refused(QStringLiteral("超级用户，不得删除，可以修改密码！"), kRefusalTitle, UserFocus::Code);
            return;
        }
        const auto code = db.scalar(QStringLiteral("SELECT usbm FROM bduser WHERE xulie = ?"), {keyValue(key)});
        // No code for the key means the row is already gone, and nothing is deleted.
        if (!code) {
            outcome = vanished();
            return;
        }
        // Only the user's row: its rights and saved layouts stay.
        db.exec(QStringLiteral("DELETE FROM bduser WHERE xulie = ?"), {keyValue(key)});
        // storedCode is filled only after the delete, so it stays empty for Refused and Vanished.
        outcome.storedCode = *code;
    });
    return outcome;
}

UserOutcome resetPassword(Db& db, const QString& key, const QString& code, const QString& name,
                          const QString& password, const QString& again)
{
    // The checks run before the hash, so a refused panel costs no hashing.
    if (auto refusal = passwordRefusal(key, code, name, password, again))
        return *refusal;
    // Zero rows affected means the key names no user now, so the result is Vanished.
    if (db.execAffected(QStringLiteral("UPDATE bduser SET pwd = ? WHERE xulie = ?"),
                        {HashPassword(password), keyValue(key)})
        == 0)
        return vanished();
    // A default UserOutcome is Done, with empty text, title and storedCode.
    return {};
}
