/*
 * Supplies the database work behind the main window's load. Empty core tables get their
 * autoincrement counter reset, all in one transaction. The hidden menu items follow RightsEnabled:
 * 0 hides syspw, and 1 hides each item the current user is refused, except for the user with the
 * lowest xulie. rightsGatedItems lists the entries that have a rights path.
 */
#include "app/main_window_load.h"

#include "app/menu_table.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/numbers.h"
#include "common/rights_tree.h"

void reseedEmptyCoreTables(Db& db)
{
    static const char* const tables[] = {"bdck", "bdcombo", "bdcust", "bdfoods", "ckzz", "rkzz", "dbzz"};
    db.transaction([&] {
        for (const char* t : tables) {
            const QString table = QString::fromLatin1(t);
            // A table with any row keeps its counter.
            if (db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)))
                continue;
            // Setting seq to 10000 makes the next autoincrement key 10001. A table with no
            // sqlite_sequence row yet gets one inserted.
            if (db.execAffected(QStringLiteral("UPDATE sqlite_sequence SET seq = 10000 WHERE name = ?"), {table}) == 0)
                db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, 10000)"), {table});
        }
    });
}

QSet<QString> hiddenMenuItems(Db& db)
{
    QSet<QString> hidden;
    const LoginState& s = loginState();
    // Any value other than 0 or 1 hides nothing.
    const double rights = numericValue(s.RightsEnabled);
    if (rights == 0)
        hidden.insert(QStringLiteral("syspw"));
    if (rights == 1) {
        // With an empty bduser the key is an empty string.
        const QString superKey = db.scalar(QStringLiteral("SELECT min(xulie) FROM bduser")).value_or(QString());
        if (superKey != s.CurrentUserKey) {
            for (const QString& path : refusedPaths(db, s.CurrentUserKey)) {
                const QString item = menuItemForPath(path);
                // Refused paths that match no menu item are skipped.
                if (!item.isEmpty())
                    hidden.insert(item);
            }
        }
    }
    return hidden;
}

QSet<QString> rightsGatedItems()
{
    QSet<QString> items;
    for (const MenuEntry& e : menuEntries())
        if (!e.rightsPath.isEmpty())
            items.insert(e.name);
    return items;
}
