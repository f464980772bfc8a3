/*
 * Does the users window's database work and reports through Outcome: the grid rows, the checks
 * that need no database, saving and deleting a user, and resetting a password. saveUser and
 * deleteUser do their checks and writes inside one db.transaction. Each fills a local Outcome that
 * is returned afterwards, and a default Outcome means the action was done. Refusals of the entry
 * boxes pass only a focus box, while those of the password panel pass the title 提醒！ and no focus.
 */
#include "admin/user_records.h"

#include "common/db.h"
#include "common/password.h"

namespace {
const QString kPanelTitle = QStringLiteral("提醒！");
const QString kCodeBox = QStringLiteral("Text1(1)");
const QString kNameBox = QStringLiteral("Text1(2)");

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

std::optional<Outcome> userEntryRefusal(const UserEntry& e)
{
    // The code is checked before the name, so with both empty only the code box is reported.
    if (e.code.isEmpty())
        return Outcome::refused(QStringLiteral("用户编码不能为空！"), kCodeBox);
    if (e.name.isEmpty())
        return Outcome::refused(QStringLiteral("用户名称不能为空！"), kNameBox);
    return std::nullopt;
}

std::optional<Outcome> passwordRefusal(const QString& key, const QString& code, const QString& name,
                                           const QString& password, const QString& again)
{
    // A panel with no chosen user is refused before the passwords are looked at.
    if (key.isEmpty() || code.isEmpty() || name.isEmpty())
        return Outcome::refused(QStringLiteral("请选择具体的用户！"), QString(), kPanelTitle);
    if (password.isEmpty())
        return Outcome::refused(QStringLiteral("密码不能为空！"), QString(), kPanelTitle);
    if (password != again)
        return Outcome::refused(QStringLiteral("两次输入的密码不一样！"), QString(), kPanelTitle);
    return std::nullopt;
}

Outcome saveUser(Db& db, const UserEntry& e)
{
    if (auto refusal = userEntryRefusal(e))
        return *refusal;

    Outcome outcome;
    db.transaction([&] {
        // usbm compares ignoring case (the column's collation).
        const bool clash = e.key.isEmpty()
            ? db.scalar(QStringLiteral("SELECT 1 FROM bduser WHERE usbm = ? LIMIT 1"), {e.code}).has_value()
            : db.scalar(QStringLiteral("SELECT 1 FROM bduser WHERE usbm = ? AND xulie <> ? LIMIT 1"),
                        {e.code, keyValue(e.key)})
                  .has_value();
        // For an edit, the user's own row is left out of the check, so saving him with his own
        // code is no clash. With key 5 and code A, only another row holding A (or a) clashes.
        if (clash) {
            outcome = Outcome::refused(QStringLiteral("用户编码不能重复！"), kCodeBox);
            return;
        }
        // yesno is stored as 1 for a disabled user and 0 otherwise.
        const int disabled = e.disabled ? 1 : 0;
        if (e.key.isEmpty()) {
            // pwd is left to the column's default: the initial password of every new user.
            db.insert(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, yesno) VALUES (?, ?, ?, ?)"),
                      {e.code, e.name, e.remark, disabled});
        } else if (db.execAffected(QStringLiteral("UPDATE bduser SET usbm = ?, usmc = ?, bz = ?, yesno = ? "
                                                  "WHERE xulie = ?"),
                                   {e.code, e.name, e.remark, disabled, keyValue(e.key)})
                   == 0) {
            // Zero rows updated means no row has that key any more, so nothing was written and the
            // result is vanished.
            outcome = Outcome::vanished();
        }
    });
    return outcome;
}

UserDeleted deleteUser(Db& db, const QString& key)
{
    UserDeleted deleted;
    Outcome& outcome = deleted.outcome;
    db.transaction([&] {
        // min(xulie) gives the superuser's key. A missing or empty result, as on an empty table,
        // skips this refusal.
        const auto superKey = db.scalar(QStringLiteral("SELECT min(xulie) FROM bduser"));
        // Both sides go through toLongLong, so "07" and "7" count as the same key.
        if (superKey && !superKey->isEmpty() && superKey->toLongLong() == key.toLongLong()) {
            outcome = Outcome::refused(QStringLiteral("超级用户，不得删除，可以修改密码！"), kCodeBox);
            return;
        }
        const auto code = db.scalar(QStringLiteral("SELECT usbm FROM bduser WHERE xulie = ?"), {keyValue(key)});
        // No code for the key means the row is already gone, and nothing is deleted.
        if (!code) {
            outcome = Outcome::vanished();
            return;
        }
        // Only the user's row: its rights and saved layouts stay.
        db.exec(QStringLiteral("DELETE FROM bduser WHERE xulie = ?"), {keyValue(key)});
        // storedCode is set only after the delete, so it stays empty on a refusal or a vanished
        // row.
        deleted.storedCode = *code;
    });
    return deleted;
}

Outcome resetPassword(Db& db, const QString& key, const QString& code, const QString& name,
                          const QString& password, const QString& again)
{
    // The checks run before the hash, so a refused panel costs no hashing.
    if (auto refusal = passwordRefusal(key, code, name, password, again))
        return *refusal;
    // Zero rows affected means the key names no user now, so the result is vanished and nothing is
    // written.
    if (db.execAffected(QStringLiteral("UPDATE bduser SET pwd = ? WHERE xulie = ?"),
                        {HashPassword(password), keyValue(key)})
        == 0)
        return Outcome::vanished();
    return {};
}
