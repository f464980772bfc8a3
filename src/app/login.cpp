/*
 * Reads the connection settings at start-up, checks a login against bduser and turns a refused
 * outcome into its message. checkLogin works in a fixed order: it confirms that the file is the
 * program's database, fetches the user by code, tests the password and then the disabled flag,
 * fills the caller's user, and only then ensures the stock totals.
 */
#include "app/login.h"

#include "common/app_file.h"
#include "common/database_setup.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/password.h"
#include "common/stock_totals.h"

#include <QSqlQuery>

void initConnectionFromAppFile(const QString& folder)
{
    LoginState& s = loginState();
    // The connection string is derived from the path, so both always come from the same line of
    // the file.
    s.DbPath = readDbLine(folder);
    s.ConnString = Db::connStringForPath(s.DbPath);
}

LoginOutcome checkLogin(const QString& code, const QString& password, LoginUser* user)
{
    Db db;
    if (!isProgramDatabase(db))
        return LoginOutcome::NotProgramDatabase;
    // If several rows share a code, only the one with the lowest xulie is checked.
    QSqlQuery q = db.exec(QStringLiteral("SELECT xulie, usbm, usmc, pwd, yesno FROM bduser WHERE usbm = ? "
                                         "ORDER BY xulie LIMIT 1"),
                          {code});
    // An unknown code and a wrong password give the same outcome, so the message does not tell
    // which one failed.
    if (!q.next() || !CheckPassword(password, q.value(3)))
        return LoginOutcome::WrongCodeOrPassword;
    // The disabled flag is looked at only after the password has matched; any non-zero yesno
    // refuses the login.
    if (q.value(4).toLongLong() != 0)
        return LoginOutcome::Disabled;
    if (user) {
        user->key = q.value(0).toString();
        user->code = q.value(1).toString();
        user->name = q.value(2).toString();
    }
    // A file written before the stock totals were kept (an older backup) gets them now, before
    // any report reads them.
    q.finish();
    ensureStockTotals(db);
    return LoginOutcome::Ok;
}

QString loginRefusalText(LoginOutcome outcome)
{
    switch (outcome) {
    case LoginOutcome::WrongCodeOrPassword: return QStringLiteral("用户不存在或者密码错误！");
    case LoginOutcome::Disabled: return QStringLiteral("该用户已经被停用！");
    case LoginOutcome::NotProgramDatabase:
        return notProgramDatabaseText(Db::pathFromConnString(loginState().ConnString));
    // Ok has no refusal text and falls through to the empty string.
    case LoginOutcome::Ok: break;
    }
    return QString();
}
