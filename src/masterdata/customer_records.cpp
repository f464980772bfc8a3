/*
 * Reads, saves and deletes rows of the bdcust table for the customers and suppliers window. The
 * grid query and the save use the same column order. saveCustomer runs its database checks, the
 * write, the remembered custom types and the log row inside one db.transaction call, and any
 * refusal returns from the lambda before the write.
 */
#include "masterdata/customer_records.h"

#include "common/db.h"
#include "common/operation_log.h"
#include "masterdata/master_records.h"

std::vector<QStringList> customerGridRows(Db& db)
{
    // The type column comes from a subquery that turns the stored kslx key into its bdcombo name,
    // so an unmatched key gives a NULL cell rather than dropping the row.
    auto rows = db.rows(QStringLiteral("SELECT c.xulie, c.csmc, c.csbm, c.bz, c.bz1, c.bz2, c.bz3, "
                                       "(SELECT t.bsmc FROM bdcombo t WHERE t.xulie = c.kslx), c.lx1, c.lx2, c.lx3, "
                                       "c.yesno FROM bdcust c ORDER BY c.xulie"));
    showYesNoColumn(rows, kCustomerDisabledColumn);
    return rows;
}

std::vector<std::optional<QString>> customerCustomCaptions(Db& db)
{
    // Keys and default captions pair by position, so both lists must follow the window's order of
    // the six fields.
    return customFieldCaptions(db, {"text16", "text17", "text18", "text19", "text110", "text111"},
                               {"客商类型一", "客商类型二", "客商类型三", "客商备注一", "客商备注二", "客商备注三"});
}

CustomerSaved saveCustomer(Db& db, const CustomerEntry& e, const QString& machine)
{
    CustomerSaved saved;
    if (e.name.isEmpty()) {
        saved.outcome = Outcome::refused(QStringLiteral("客商名称不能为空！"), QStringLiteral("Text1(1)"));
        return saved;
    }
    if (e.code.isEmpty()) {
        saved.outcome = Outcome::refused(QStringLiteral("客商编码不能为空！"), QStringLiteral("Text1(2)"));
        return saved;
    }
    // A non-empty key means the entry was loaded from an existing row, so the save updates that
    // row instead of inserting.
    const bool modify = !e.key.isEmpty();
    db.transaction([&] {
        // The type box holds a name, and lookupKey turns it into the bdcombo key written to kslx;
        // an unknown name refuses the save.
        const auto typeKey = lookupKey(db, QStringLiteral("kslx"), e.type);
        if (!typeKey) {
            saved.outcome = Outcome::refused(QStringLiteral("客商类型不存在，请先进行类型管理增加！"),
                                                   QStringLiteral("Combo1(0)"));
            return;
        }
        saved.typeKey = QString::number(*typeKey);
        // The code is checked before the name, so an entry that clashes on both reports the code
        // and focuses its box.
        if (valueTaken(db, UniqueField::CustomerCode, e.code, e.key)) {
            saved.outcome = Outcome::refused(QStringLiteral("客商编码不能重复！"), QStringLiteral("Text1(2)"));
            return;
        }
        if (valueTaken(db, UniqueField::CustomerName, e.name, e.key)) {
            saved.outcome = Outcome::refused(QStringLiteral("客商名称不能重复！"), QStringLiteral("Text1(1)"));
            return;
        }

        // This bind order matches both the UPDATE SET list and the INSERT column list; the update
        // appends the key for its WHERE.
        const Binds values{e.name,  e.code,     e.remark,   e.remarks[0], e.remarks[1],         e.remarks[2],
                           *typeKey, e.types[0], e.types[1], e.types[2],   e.disabled ? 1 : 0};
        if (modify) {
            Binds binds = values;
            binds << e.key.toLongLong();
            if (db.execAffected(QStringLiteral("UPDATE bdcust SET csmc = ?, csbm = ?, bz = ?, bz1 = ?, bz2 = ?, bz3 = ?, "
                                               "kslx = ?, lx1 = ?, lx2 = ?, lx3 = ?, yesno = ? WHERE xulie = ?"),
                                binds)
                == 0) {
                // Zero affected rows means no row has this key, so no custom types are remembered
                // and no log row is written.
                saved.outcome = Outcome::vanished();
                return;
            }
        } else {
            db.insert(QStringLiteral("INSERT INTO bdcust (csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3, yesno) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values);
        }
        // Custom type box i is remembered under kslx1..kslx3, and each result goes back at the
        // same index.
        static const char* const kinds[3] = {"kslx1", "kslx2", "kslx3"};
        for (size_t i = 0; i < 3; ++i)
            saved.remembered[i] = RememberFreeText(db, QLatin1String(kinds[i]), e.types[i]);
        writeOperationLogRow(db,
                             modify ? QStringLiteral("客商档案修改--") + e.key + QStringLiteral("--") + e.name
                                    : QStringLiteral("客商档案增加--") + e.name + QStringLiteral("--") + e.code,
                             machine);
    });
    return saved;
}

Outcome deleteCustomer(Db& db, const QString& key, const QString& name, const QString& machine)
{
    return deleteMasterRow(db, MasterRecord::Customer, key,
                           QStringLiteral("客商档案删除--") + key + QStringLiteral("--") + name, machine);
}
