/*
 * Inserts one operation-log row on the caller's connection, naming the current user as code,
 * space, name, together with the caller's action and machine texts.
 */
#include "common/operation_log.h"

#include "common/db.h"
#include "common/login_state.h"

void writeOperationLogRow(Db& db, const QString& action, const QString& machine)
{
    const LoginState& s = loginState();
    db.exec(QStringLiteral("INSERT INTO bdusjl (bsus, dowhy, ipus) VALUES (?, ?, ?)"),
            {s.CurrentUserCode + QLatin1Char(' ') + s.CurrentUserName, action, machine});
}
