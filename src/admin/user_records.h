#pragma once

#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Db;

// The work of the users window, apart from its widgets.

// A refusal's focus names the code box "Text1(1)" or the name box "Text1(2)".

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
std::optional<Outcome> userEntryRefusal(const UserEntry& entry);
std::optional<Outcome> passwordRefusal(const QString& key, const QString& code, const QString& name,
                                           const QString& password, const QString& again);

// 保 存: the empty-box checks, the code's uniqueness (ignoring case) and the insert or update,
// the check and the write in one transaction.
Outcome saveUser(Db& db, const UserEntry& entry);

// 删 除 after the user answered Yes: refuses the superuser (the smallest key), else deletes the
// row of the key; the code it held comes back in storedCode.
struct UserDeleted {
    Outcome outcome;
    QString storedCode;
};
UserDeleted deleteUser(Db& db, const QString& key);

// 确 定 of the password panel: the checks, then the user's password set to its hashed form.
Outcome resetPassword(Db& db, const QString& key, const QString& code, const QString& name,
                          const QString& password, const QString& again);
