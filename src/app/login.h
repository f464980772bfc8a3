#pragma once

#include <QString>

// Start-up: DbPath and ConnString of the login state from app.txt in the given folder.
void initConnectionFromAppFile(const QString& folder);

enum class LoginOutcome { Ok, WrongCodeOrPassword, Disabled, NotProgramDatabase };

struct LoginUser {
    QString key;
    QString code;
    QString name;
};

// Checks a code (already lower-cased) and password against bduser. Throws DbError when the
// database cannot be read.
LoginOutcome checkLogin(const QString& code, const QString& password, LoginUser* user);

// Text of a refused login, shown titled "提醒！".
QString loginRefusalText(LoginOutcome outcome);
