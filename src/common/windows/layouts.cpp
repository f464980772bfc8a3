/*
 * Stores and restores per-user column widths of a grid in table bdxs. Each layout code and user
 * gets one row with up to twenty width columns, xs1 to xs20. LoadGridLayout reads that row and
 * sets each width it can parse. SaveGridLayout replaces the row inside one transaction by deleting
 * and then inserting it. Database errors in both are caught and shown, not passed on.
 */
#include "common/windows/layouts.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"

namespace {
constexpr int kWidthColumns = 20;
}

void LoadGridLayout(GridWidget& grid, const QString& layoutCode, int timeoutMs)
{
    try {
        Db db(loginState().ConnString, timeoutMs);
        QStringList cols;
        // Grid column c reads from xs(c+1).
        for (int k = 1; k <= kWidthColumns; ++k)
            cols << QStringLiteral("xs%1").arg(k);
        const auto row = db.firstRow(QStringLiteral("SELECT %1 FROM bdxs WHERE djmc = ? AND usbm = ? LIMIT 1")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     {layoutCode, loginState().CurrentUserKey});
        if (!row)
            return;
        // On a grid with more than twenty columns, the later columns keep their widths; saved
        // values past the grid's last column are ignored.
        const int n = std::min(grid.Cols(), kWidthColumns);
        for (int c = 0; c < n; ++c) {
            const QString v = row->at(c);
            if (v.isEmpty())
                continue;
            bool ok = false;
            // Values are parsed as double and truncated, so 1200.7 sets 1200; text that is not a
            // number leaves the column as it is.
            const int w = int(v.toDouble(&ok));
            if (ok)
                grid.setColWidth(c, w);
        }
    } catch (const DbError& e) {
        Prompt::failure(e.description());
    }
}

void SaveGridLayout(const GridWidget& grid, const QString& layoutCode, int unsetWidth)
{
    try {
        Db db(loginState().ConnString, 300000);
        const int n = std::min(grid.Cols(), kWidthColumns);
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < n; ++c) {
            names << QStringLiteral("xs%1").arg(c + 1);
            marks << QStringLiteral("?");
            const int w = grid.ColWidth(c);
            // Negative widths, such as the never-set -1, are stored as unsetWidth.
            values << (w < 0 ? unsetWidth : w);
        }
        names << QStringLiteral("usbm") << QStringLiteral("djmc");
        marks << QStringLiteral("?") << QStringLiteral("?");
        values << loginState().CurrentUserKey << layoutCode;
        // Deleting before inserting leaves one row per code and user, however often the layout is
        // saved.
        db.transaction([&] {
            db.exec(QStringLiteral("DELETE FROM bdxs WHERE djmc = ? AND usbm = ?"),
                    {layoutCode, loginState().CurrentUserKey});
            db.exec(QStringLiteral("INSERT INTO bdxs (%1) VALUES (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
        });
    } catch (const DbError& e) {
        Prompt::failure(e.description());
    }
}
