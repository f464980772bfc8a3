/*
 * Reads and writes the parameter rows of bdcombo, with the key in bsbm and the value in bsmc. It
 * lists the keys the parameter window shows with their defaults, and copies chosen switches into
 * loginState(). Every read goes through ReadParameter. saveParameters replaces the whole set at
 * once inside one transaction.
 */
#include "common/parameters.h"

#include "common/db.h"
#include "common/login_state.h"

QString ReadParameter(Db& db, const QString& key, const QString& defaultValue)
{
    // When a key is stored more than once, LIMIT 1 returns whichever row SQLite gives first.
    const auto value = db.scalar(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? LIMIT 1"), {key});
    return value ? *value : defaultValue;
}

QString ReadParameter(const QString& key, const QString& defaultValue)
{
    // A temporary connection, opened for this one read only.
    Db db;
    return ReadParameter(db, key, defaultValue);
}

const std::vector<ParameterDef>& parameterDefs()
{
    // The list is built once, on the first call, and every later call returns that same vector.
    static const std::vector<ParameterDef> defs = [] {
        std::vector<ParameterDef> d;
        const char* switches[] = {"启用权限管理", "启用计量单位换算", "入库单号不允许重复", "出库单号不允许重复",
                                  "调拨单号不允许重复", "单据需要填写价格", "入库单号码必须填写", "出库单号码必须填写",
                                  "调拨单号码必须填写", "显示操作要点或解释", "单据号码自动生成", "库存不支持负数"};
        // arg appends the number to "check1", so i = 0 gives "check10" and i = 11 gives
        // "check111".
        for (int i = 0; i < 12; ++i)
            d.push_back({QStringLiteral("check1%1").arg(i), QString::fromUtf8(switches[i]), QStringLiteral("0")});
        const char* masters[] = {"商品类型一", "商品类型二", "商品类型三", "商品备注一", "商品备注二", "商品备注三",
                                 "客商类型一", "客商类型二", "客商类型三", "客商备注一", "客商备注二", "客商备注三"};
        for (int i = 0; i < 12; ++i) {
            const QString caption = QString::fromUtf8(masters[i]);
            d.push_back({QStringLiteral("text1%1").arg(i), caption, caption});
        }
        const char* vouchers[] = {"入库类型一", "入库类型二", "入库备注一", "入库备注二", "出库类型一", "出库类型二",
                                  "出库备注一", "出库备注二", "调拨类型一", "调拨类型二", "调拨备注一", "调拨备注二",
                                  "入库单序列号前缀", "入库单号码前缀", "出库单序列号前缀", "出库单号码前缀",
                                  "出库单序列号前缀", "出库单号码前缀"};
        for (int i = 0; i < 18; ++i) {
            const QString caption = QString::fromUtf8(vouchers[i]);
            // The first twelve keys (text20..text211) default to their own caption. The six prefix
            // keys (text212..text217) default to a single space.
            d.push_back({QStringLiteral("text2%1").arg(i), caption, i < 12 ? caption : QStringLiteral(" ")});
        }
        // The three keys that come last are text30, text4 and text31, in that order.
        d.push_back({QStringLiteral("text30"), QStringLiteral("商品编码位数"), QStringLiteral("3")});
        d.push_back({QStringLiteral("text4"), QStringLiteral("单位名称"), QStringLiteral("青禾库存管理")});
        d.push_back({QStringLiteral("text31"), QStringLiteral("商品默认数量"), QStringLiteral("1")});
        return d;
    }();
    return defs;
}

void loadLoginParameters(Db& db)
{
    LoginState& s = loginState();
    const QString zero = QStringLiteral("0");
    // Each key and default here matches its entry in parameterDefs. check11 is the unit-conversion
    // switch, check19 is show-tips, and text30 and text31 default to "3" and "1".
    s.UnitConversion = ReadParameter(db, QStringLiteral("check11"), zero);
    s.ShowTips = ReadParameter(db, QStringLiteral("check19"), zero);
    s.AutoVoucherNumber = ReadParameter(db, QStringLiteral("check110"), zero);
    s.NoNegativeStock = ReadParameter(db, QStringLiteral("check111"), zero);
    s.RightsEnabled = ReadParameter(db, QStringLiteral("check10"), zero);
    s.PriceRequired = ReadParameter(db, QStringLiteral("check15"), zero);
    s.GoodsCodeDigits = ReadParameter(db, QStringLiteral("text30"), QStringLiteral("3"));
    s.DefaultQuantity = ReadParameter(db, QStringLiteral("text31"), QStringLiteral("1"));
}

void saveParameters(Db& db, const std::vector<ParameterValue>& values)
{
    db.transaction([&] {
        // LIKE with % covers every key in each family, for example "text3%" covers text30 and
        // text31. Rows whose keys start with none of these five prefixes are kept. Deleting before
        // inserting means a saved key never sits beside its old row.
        for (const char* prefix : {"check1%", "text1%", "text2%", "text4%", "text3%"})
            db.exec(QStringLiteral("DELETE FROM bdcombo WHERE bsbm LIKE ?"), {QString::fromLatin1(prefix)});
        for (const ParameterValue& v : values)
            db.exec(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc) VALUES (?, ?)"), {v.key, v.value});
    });
}
