/*
 * Connects the custom-field items a query window offers to the database columns they filter on.
 * customFieldItemDefs lists the candidate fields for a voucher kind. customFieldItems keeps those
 * whose caption has been changed from the default and prefixes each with its source.
 * CustomFieldColumn later turns such a chosen item back into a column name by matching its prefix
 * against a fixed table.
 */
#include "queries/custom_field_column.h"

#include "common/db.h"

#include <QSqlQuery>
#include <utility>

namespace {
// Item prefixes (without their "--") and the columns they name, in the order they are tested.
const std::pair<const char*, const char*> kColumnMap[] = {
    {"出库单类型一", "a.cklx1"},   {"出库单类型二", "a.cklx2"},   {"出库单备注一", "a.ckbz1"},
    {"出库单备注二", "a.ckbz2"},   {"调拨单类型一", "a.dblx1"},   {"调拨单类型二", "a.dblx2"},
    {"调拨单备注一", "a.dbbz1"},   {"调拨单备注二", "a.dbbz2"},   {"入库单类型一", "a.rklx1"},
    {"入库单类型二", "a.rklx2"},   {"入库单备注一", "a.rkbz1"},   {"入库单备注二", "a.rkbz2"},
    {"商品档案类型一", "c.lx1"}, {"商品档案类型二", "c.lx2"}, {"商品档案类型三", "c.lx3"},
    {"商品档案备注一", "c.bz1"}, {"商品档案备注二", "c.bz2"}, {"商品档案备注三", "c.bz3"},
    {"客商档案类型一", "d.lx1"}, {"客商档案类型二", "d.lx2"}, {"客商档案类型三", "d.lx3"},
    {"客商档案备注一", "d.bz1"}, {"客商档案备注二", "d.bz2"}, {"客商档案备注三", "d.bz3"},
};
} // namespace

QString CustomFieldColumn(const QString& item)
{
    QString column;
    // The loop does not stop at a match. No prefix in the table begins another, so at most one
    // entry can match, and the result is that entry's column or empty.
    for (const auto& [prefix, name] : kColumnMap)
        if (item.startsWith(QString::fromUtf8(prefix)))
            column = QString::fromUtf8(name);
    return column;
}

QList<CustomFieldItemDef> customFieldItemDefs(VoucherKind kind)
{
    const VoucherKindInfo& info = voucherKindInfo(kind);
    QList<CustomFieldItemDef> defs;
    const QString fieldNames[4] = {QStringLiteral("类型一"), QStringLiteral("类型二"), QStringLiteral("备注一"),
                                   QStringLiteral("备注二")};
    for (int i = 0; i < 4; ++i)
        defs.append({info.captionParameters.at(i), info.defaultCaptions.at(i),
                     info.documentName + fieldNames[i] + QStringLiteral("--")});
    const QString masterFields[6] = {QStringLiteral("类型一"), QStringLiteral("类型二"), QStringLiteral("类型三"),
                                     QStringLiteral("备注一"), QStringLiteral("备注二"), QStringLiteral("备注三")};
    const QString goodsKeys[6] = {QStringLiteral("text10"), QStringLiteral("text11"), QStringLiteral("text12"),
                                  QStringLiteral("text13"), QStringLiteral("text14"), QStringLiteral("text15")};
    const QString customerKeys[6] = {QStringLiteral("text16"), QStringLiteral("text17"), QStringLiteral("text18"),
                                     QStringLiteral("text19"), QStringLiteral("text110"), QStringLiteral("text111")};
    for (int i = 0; i < 6; ++i)
        defs.append({goodsKeys[i], QStringLiteral("商品") + masterFields[i],
                     QStringLiteral("商品档案") + masterFields[i] + QStringLiteral("--")});
    // Transfers get only the header and goods fields, 10 defs; the other kinds get 16.
    if (kind != VoucherKind::Transfer)
        for (int i = 0; i < 6; ++i)
            defs.append({customerKeys[i], QStringLiteral("客商") + masterFields[i],
                         QStringLiteral("客商档案") + masterFields[i] + QStringLiteral("--")});
    return defs;
}

QStringList customFieldItems(Db& db, VoucherKind kind)
{
    QStringList items;
    for (const CustomFieldItemDef& def : customFieldItemDefs(kind)) {
        // One query runs per def. Only the first caption row of the key is read.
        QSqlQuery q = db.exec(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? LIMIT 1"), {def.key});
        // A missing row or a null caption leaves the field out of the list.
        if (!q.next() || q.value(0).isNull())
            continue;
        const QString caption = q.value(0).toString();
        // A caption equal to its default marks the field as unused. Otherwise an item such as
        // "商品档案类型一--" plus the caption is added.
        if (caption != def.defaultCaption)
            items << def.prefix + caption;
    }
    return items;
}
