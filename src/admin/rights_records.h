#pragma once

#include "admin/rights_cascade.h"
#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

class Db;

// The work of the rights window, apart from its widgets.

// The codes of every user who is not disabled, in the database's order.
QStringList activeUserCodes(Db& db);

struct ChosenRightsUser {
    QString key;
    QString name;
    RightsTicks ticks; // his rows over a tree of every right granted
};

// The user of a code chosen from the list; nullopt when no user has that code any more.
std::optional<ChosenRightsUser> chooseRightsUser(Db& db, const QString& code);

// A refusal of 保 存 is titled "提示！" and puts the focus on the code box "Text3" or the name
// box "Text1".
// The checks of 保 存 that need no database: the code box, then the name box.
std::optional<Outcome> rightsBoxRefusal(const QString& code, const QString& name);

// 保 存: refuses empty boxes and a key that names no user, else writes all 34 rows of the key.
std::optional<Outcome> saveRights(Db& db, const QString& code, const QString& name, const QString& key,
                                        const RightsTicks& ticks);
