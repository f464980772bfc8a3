#include "admin/password_change.h"

#include "common/db.h"
#include "common/password.h"

namespace {
const QString kTitle = QStringLiteral("提醒！");
} // namespace

Outcome changePassword(const QString& userCode, const QString& oldPassword,
                       const QString& newPassword, const QString& newAgain)
{
    if (newPassword.isEmpty())
        return Outcome::refused(QStringLiteral("新密码不能为空！"), QString(), kTitle);
    if (newPassword != newAgain)
        return Outcome::refused(QStringLiteral("两次输入的密码不一样！"), QString(), kTitle);

    // Hash before taking the write lock: the slow part need not hold other machines back.
    const QString stored = HashPassword(newPassword);
    bool oldMatches = false;
    Db db;
    db.transaction([&] {
        // Read the raw value: a NULL password must match nothing, not an empty text.
        QSqlQuery q = db.exec(QStringLiteral("SELECT pwd FROM bduser WHERE usbm = ? LIMIT 1"), {userCode});
        const bool found = q.next();
        const QVariant current = found ? q.value(0) : QVariant();
        q.finish();
        if (!found || !CheckPassword(oldPassword, current))
            return;
        oldMatches = true;
        db.exec(QStringLiteral("UPDATE bduser SET pwd = ? WHERE usbm = ?"), {stored, userCode});
    });
    if (!oldMatches)
        return Outcome::refused(QStringLiteral("原密码错误！"), QStringLiteral("Text1(0)"), kTitle);
    return {};
}

QString passwordChangeLogAction() { return QStringLiteral("修改密码----"); }
