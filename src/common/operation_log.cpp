#include "common/operation_log.h"

#include "common/db.h"
#include "common/login_state.h"
#include "common/prompt.h"

void writeOperationLogRow(Db& db, const QString& action, const QString& machine)
{
    const LoginState& s = loginState();
    db.exec(QStringLiteral("INSERT INTO bdusjl (bsus, dowhy, ipus) VALUES (?, ?, ?)"),
            {s.CurrentUserCode + QLatin1Char(' ') + s.CurrentUserName, action, machine});
}

bool WriteOperationLog(const QString& action, const QString& machine)
{
    try {
        Db db;
        writeOperationLogRow(db, action, machine);
        return true;
    } catch (const DbError& e) {
        Prompt::failure(e.description());
        return false;
    }
}
