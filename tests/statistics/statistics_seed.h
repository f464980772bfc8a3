#pragma once

// A small firm for the statistics tests: two goods types, goods with and without a type,
// customers with and without a customer type, two warehouses, and vouchers of one kind whose
// lines hit every join and period edge the statistics care about.
#include "fixture.h"
#include "seed.h"

#include <QMap>
#include <QString>

namespace statseed {

inline qint64 typedGoods(TestDb& t, const QString& code, const QString& name, qint64 type)
{
    const qint64 key = seed::goods(t, code, name);
    t.open()->exec(QStringLiteral("UPDATE bdfoods SET splx = ? WHERE xulie = ?"), {type, key});
    return key;
}

// Keys by name. kind: "rk", "ck" or "db". For transfers the counterpart of every voucher is a
// receiving warehouse: 2号仓库, or 1号仓库 for vouchers sent from 2号仓库.
inline QMap<QString, qint64> firm(TestDb& t, const QString& kind)
{
    QMap<QString, qint64> k;
    const bool transfer = kind == QLatin1String("db");
    k["五金"] = seed::lookup(t, "splx", "五金");
    k["电器"] = seed::lookup(t, "splx", "电器");
    k["客户"] = seed::lookup(t, "kslx", "客户");
    k["类型"] = seed::lookup(t, kind + QStringLiteral("lx"), QStringLiteral("常规"));
    k["螺丝"] = typedGoods(t, "A01", "螺丝", k["五金"]);
    k["螺母"] = typedGoods(t, "A02", "螺母", k["五金"]);
    k["灯泡"] = typedGoods(t, "B01", "灯泡", k["电器"]);
    k["无类"] = seed::goods(t, "Z01", "无类商品"); // no goods type
    k["甲"] = seed::customer(t, "甲公司", "C1", k["客户"]);
    k["乙"] = seed::customer(t, "乙公司", "C2", 0); // no customer type
    k["1号"] = seed::warehouse(t, "1号仓库");
    k["2号"] = seed::warehouse(t, "2号仓库");
    const qint64 to = transfer ? k["2号"] : k["甲"];
    const qint64 type = k["类型"];
    // Two vouchers share the number 0001.
    k["V1"] = seed::voucher(t, kind, "0001", "2009-01-15", to, type, k["1号"], {{k["螺丝"], 5, 10}, {k["灯泡"], 2, 4}});
    k["V2"] = seed::voucher(t, kind, "0001", "2009-02-10", transfer ? k["1号"] : to, type, k["2号"],
                            {{k["螺丝"], 3, 10}, {k["螺母"], 3, 1.1}});
    k["V3"] = seed::voucher(t, kind, "0003", "2009-03-31", to, type, k["1号"], {{k["螺母"], 4, 3}}, "作废");
    k["V4"] = seed::voucher(t, kind, "0004", "2010-01-20", to, type, k["1号"], {{k["螺丝"], 1, 1}});
    // Lines that the joins drop: goods without a type, a voucher type that is gone, a
    // warehouse that is gone, and (receipts and issues) a customer without a customer type.
    seed::voucher(t, kind, "0005", "2009-02-01", to, type, k["1号"], {{k["无类"], 7, 1}});
    seed::voucher(t, kind, "0006", "2009-02-02", to, 999999, k["1号"], {{k["螺丝"], 70, 1}});
    seed::voucher(t, kind, "0007", "2009-02-03", to, type, 999999, {{k["螺丝"], 700, 1}});
    if (transfer)
        seed::voucher(t, kind, "0008", "2009-02-04", 999999, type, k["1号"], {{k["螺丝"], 7000, 1}});
    else
        seed::voucher(t, kind, "0008", "2009-02-04", k["乙"], type, k["1号"], {{k["螺丝"], 7000, 1}});
    return k;
}

} // namespace statseed
