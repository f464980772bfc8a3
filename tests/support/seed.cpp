#include "seed.h"

#include "database_fixture.h"

namespace seed {

qint64 lookup(TestDatabase& t, const QString& kind, const QString& name)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc, bsbz) VALUES (?, ?, '')"), {kind, name});
}

qint64 goods(TestDatabase& t, const QString& code, const QString& name, const QString& unit, double price,
             const QString& model)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, "
                                           "bz3, jldw, splx, lx1, lx2, lx3) VALUES (?, ?, ?, ?, 100000, 0, '', '', '', "
                                           "'', ?, 0, '', '', '')"),
                            {name, code, model, price, unit});
}

qint64 customer(TestDatabase& t, const QString& name, const QString& code, qint64 customerType)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdcust (csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3) "
                                           "VALUES (?, ?, '', '', '', '', ?, '', '', '')"),
                            {name, code.isEmpty() ? name : code, customerType});
}

qint64 warehouse(TestDatabase& t, const QString& name, bool disabled, bool notUsable)
{
    return t.open()->insert(QStringLiteral("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES (?, ?, ?, '')"),
                            {name, disabled ? 1 : 0, notUsable ? 1 : 0});
}

qint64 voucher(TestDatabase& t, const QString& kind, const QString& number, const QString& date, qint64 counterpart,
               qint64 type, qint64 warehouse, const std::vector<Line>& lines, const QString& status)
{
    const QString k = kind;
    const QString counterpartColumn = k == QLatin1String("db") ? QStringLiteral("rkmc") : QStringLiteral("custbm");
    auto db = t.open();
    qint64 key = 0;
    db->transaction([&] {
        double amount = 0;
        for (const Line& l : lines)
            amount += l.quantity * l.price;
        key = db->insert(QStringLiteral("INSERT INTO %1zz (%1djbm, %1bz1, %1bz2, %1bz, %1date, %2, %1lx, %1lx1, %1lx2, "
                                        "ckmc, jine, usbm, djzt) VALUES (?, '', '', '', ?, ?, ?, '', '', ?, ?, '管理员', ?)")
                             .arg(k, counterpartColumn),
                         {number, date, counterpart, type, warehouse, amount, status});
        int n = 0;
        for (const Line& l : lines)
            db->exec(QStringLiteral("INSERT INTO %1mx (%1xulie, xuhao, spbm, jldw, %1shu, %1price, djzt, %1date) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(k),
                     {key, ++n, l.goods, l.unit, l.quantity, l.price, status, date});
    });
    return key;
}

} // namespace seed
