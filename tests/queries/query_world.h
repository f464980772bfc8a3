#pragma once

// A small firm for the query tests: two warehouses, goods and customer types, three vouchers of
// each kind (one void) and, for receipts and issues, one whose customer has no customer type.
//
//   V1  N-001  2024-01-10  甲公司 (KH01, 客户, 老客户)  T1  一号仓库  A001 5 × 2, B001 1 × 2.5
//   V2  N-002  2024-02-15  乙'商行 (KH02, 供应商)      T2  二号仓库  X_1 1 × 10         void
//   V3  M-003  2024-03-20  甲公司                      T1  二号仓库  XA1 7 × 1          类型一 车号A
//   V4  N-004  2024-01-12  丙公司 (no customer type)   T1  一号仓库  A001 3 × 1
// Transfers have no customers: V1 goes from 一号仓库 to 二号仓库, V2 and V3 to 一号仓库.

#include "common/db.h"
#include "fixture.h"
#include "seed.h"

#include <QMap>

struct QueryWorld {
    TestDb t;
    qint64 w1 = 0, w2 = 0;
    QMap<QString, QString> keyOf;  // "V1" → key, per the kind built
    QMap<QString, QString> nameOf; // key → "V1"

    explicit QueryWorld(const QString& kind)
    {
        w1 = seed::warehouse(t, QStringLiteral("一号仓库"));
        w2 = seed::warehouse(t, QStringLiteral("二号仓库"));
        seed::warehouse(t, QStringLiteral("停用仓库"), true);
        const qint64 hardware = seed::lookup(t, QStringLiteral("splx"), QStringLiteral("五金"));
        const qint64 electric = seed::lookup(t, QStringLiteral("splx"), QStringLiteral("电器"));
        const qint64 client = seed::lookup(t, QStringLiteral("kslx"), QStringLiteral("客户"));
        const qint64 supplier = seed::lookup(t, QStringLiteral("kslx"), QStringLiteral("供应商"));
        const QString typeKind = kind + QStringLiteral("lx");
        const qint64 t1 = seed::lookup(t, typeKind, kind == "db" ? QStringLiteral("移库") : QStringLiteral("甲类"));
        const qint64 t2 = seed::lookup(t, typeKind, kind == "db" ? QStringLiteral("补货") : QStringLiteral("乙类"));
        const qint64 alpha = seed::customer(t, QStringLiteral("甲公司"), QStringLiteral("KH01"), client);
        const qint64 beta = seed::customer(t, QStringLiteral("乙'商行"), QStringLiteral("KH02"), supplier);
        const qint64 gamma = seed::customer(t, QStringLiteral("丙公司"), QStringLiteral("KH03"), 0);
        auto db = t.open();
        db->exec(QStringLiteral("UPDATE bdcust SET bz = '老客户' WHERE xulie = ?"), {alpha});
        const qint64 a001 = seed::goods(t, QStringLiteral("A001"), QStringLiteral("螺丝钉"), QStringLiteral("个"), 2,
                                        QStringLiteral("M3"));
        const qint64 b001 = seed::goods(t, QStringLiteral("B001"), QStringLiteral("垫片"), QStringLiteral("片"));
        const qint64 x1 = seed::goods(t, QStringLiteral("X_1"), QStringLiteral("胶带"));
        const qint64 xa1 = seed::goods(t, QStringLiteral("XA1"), QStringLiteral("手套"));
        db->exec(QStringLiteral("UPDATE bdfoods SET splx = ?"), {hardware});
        db->exec(QStringLiteral("UPDATE bdfoods SET splx = ?, bz = '' WHERE xulie = ?"), {electric, b001});
        db->exec(QStringLiteral("UPDATE bdfoods SET bz = '常用' WHERE xulie = ?"), {a001});
        const bool transfer = kind == "db";
        add("V1", seed::voucher(t, kind, "N-001", "2024-01-10", transfer ? w2 : alpha, t1, w1,
                                {{a001, 5, 2}, {b001, 1, 2.5}}));
        add("V2", seed::voucher(t, kind, "N-002", "2024-02-15", transfer ? w1 : beta, t2, w2, {{x1, 1, 10}},
                                QStringLiteral("作废")));
        add("V3", seed::voucher(t, kind, "M-003", "2024-03-20", transfer ? w1 : alpha, t1, w2, {{xa1, 7, 1}}));
        db->exec(QStringLiteral("UPDATE %1zz SET %1lx1 = '车号A' WHERE xulie = ?").arg(kind), {keyOf["V3"]});
        if (!transfer)
            add("V4", seed::voucher(t, kind, "N-004", "2024-01-12", gamma, t1, w1, {{a001, 3, 1}}));
    }

    void add(const QString& name, qint64 key)
    {
        keyOf[name] = QString::number(key);
        nameOf[QString::number(key)] = name;
    }

    void setParameter(const QString& key, const QVariant& value)
    {
        auto db = t.open();
        db->exec(QStringLiteral("DELETE FROM bdcombo WHERE bsbm = ?"), {key});
        db->exec(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc, bsbz) VALUES (?, ?, '')"), {key, value});
    }
};
