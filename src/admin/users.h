#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Db;

// The work of the users window, apart from its widgets.

// Which box of the users window gets the focus after a refusal.
enum class UserFocus { None, Code, Name };

// What a users action came to. Done: the write happened. Refused: a check stopped it before
// anything was written. Vanished: the user's row was gone (deleted on another machine), nothing
// was written. text/title are the message to show for Refused and Vanished.
struct UserOutcome {
    enum class Kind { Done, Refused, Vanished };
    Kind kind = Kind::Done;
    QString text;
    QString title;
    UserFocus focus = UserFocus::None;
    QString storedCode; // a delete: the code the deleted row held
};

// The boxes of the users window. key empty = a new user (add state).
struct UserEntry {
    QString key;
    QString code;
    QString name;
    QString remark;
    bool disabled = false;
};

// The grid's rows: key, code, name, remark and 停用 ("是"/"否") of every user.
std::vector<QStringList> userGridRows(Db& db);

// The checks of 保 存 and of the password panel that need no database, in their order.
std::optional<UserOutcome> userEntryRefusal(const UserEntry& entry);
std::optional<UserOutcome> passwordRefusal(const QString& key, const QString& code, const QString& name,
                                           const QString& password, const QString& again);

// 保 存: the empty-box checks, the code's uniqueness (ignoring case) and the insert or update,
// the check and the write in one transaction.
UserOutcome saveUser(Db& db, const UserEntry& entry);

// 删 除 after the user answered Yes: refuses the superuser (the smallest key), else deletes the
// row of the key; the code it held comes back in storedCode.
UserOutcome deleteUser(Db& db, const QString& key);

// 确 定 of the password panel: the checks, then the user's password set to its hashed form.
UserOutcome resetPassword(Db& db, const QString& key, const QString& code, const QString& name,
                          const QString& password, const QString& again);
