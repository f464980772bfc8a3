/*
 * Builds the fixed statistics configurations of the receipt, issue and transfer kinds once, and
 * answers lookups into their dimension catalogues. makeKind fills a StatisticsKind from the
 * voucher kind's table info plus a table prefix. It puts that prefix into the window name, the
 * menu item, the FROM list, the join conditions and the sums. The receipt and issue catalogues
 * share voucherCatalogue; transfers use their own. statisticsKind hands out references into a
 * function-local static array, so every window of a kind shares one object for the program's life.
 */
#include "statistics/statistics_kind.h"

namespace {

using S = DimensionSource;

// The dimensions shared by the receipt and issue catalogues, after their own date, number and
// type captions. Every expression begins with a blank; the goods code with two.
std::vector<Dimension> voucherCatalogue(const QString& word, const QString& p)
{
    // With word "出库" and p "ck", the first entry is "出库年份" over " year(a.ckdate) " and the number
    // is " a.ckdjbm". The expressions go into the SQL text exactly as written, blanks included.
    return {
        {word + QStringLiteral("年份"), QStringLiteral(" year(a.%1date) ").arg(p), S::Header, false},
        {word + QStringLiteral("月份"), QStringLiteral(" month(a.%1date)").arg(p), S::Header, false},
        {QStringLiteral("序列号"), QStringLiteral(" a.xulie"), S::Header, false},
        {QStringLiteral("单据号码"), QStringLiteral(" a.%1djbm").arg(p), S::Header, true},
        {word + QStringLiteral("类型"), QStringLiteral(" g.bsmc"), S::VoucherType, false},
        {QStringLiteral("客商编码"), QStringLiteral(" d.csbm"), S::Counterpart, true},
        {QStringLiteral("客商名称"), QStringLiteral(" d.csmc"), S::Counterpart, false},
        {QStringLiteral("客商类型"), QStringLiteral(" j.bsmc"), S::CounterpartType, false},
        {QStringLiteral("商品编码"), QStringLiteral("  c.spbm"), S::Goods, true},
        {QStringLiteral("商品名称"), QStringLiteral(" c.spmc"), S::Goods, false},
        {QStringLiteral("商品类型"), QStringLiteral(" i.bsmc"), S::GoodsType, false},
        {QStringLiteral("仓库名称"), QStringLiteral(" h.ckmc"), S::Warehouse, false},
    };
}

std::vector<Dimension> transferCatalogue()
{
    // Transfers have no customer. The Counterpart dimension is the receiving warehouse, read
    // through d, and there is no CounterpartType entry, which matches hasCustomerType being false.
    // This gives ten captions against the other catalogues' twelve.
    return {
        {QStringLiteral("调拨年份"), QStringLiteral(" year(a.dbdate) "), S::Header, false},
        {QStringLiteral("调拨月份"), QStringLiteral(" month(a.dbdate)"), S::Header, false},
        {QStringLiteral("序列号"), QStringLiteral(" a.xulie"), S::Header, false},
        {QStringLiteral("单据号码"), QStringLiteral(" a.dbdjbm"), S::Header, true},
        {QStringLiteral("调拨类型"), QStringLiteral(" g.bsmc"), S::VoucherType, false},
        {QStringLiteral("入库名称"), QStringLiteral(" d.ckmc"), S::Counterpart, false},
        {QStringLiteral("商品编码"), QStringLiteral("  c.spbm"), S::Goods, true},
        {QStringLiteral("商品名称"), QStringLiteral(" c.spmc"), S::Goods, false},
        {QStringLiteral("商品类型"), QStringLiteral(" i.bsmc"), S::GoodsType, false},
        {QStringLiteral("出库名称"), QStringLiteral(" h.ckmc"), S::Warehouse, false},
    };
}

StatisticsKind makeKind(VoucherKind kind, const QString& p, const QString& caption, const QString& logPrefix,
                        std::vector<Dimension> catalogue)
{
    const bool transfer = kind == VoucherKind::Transfer;
    StatisticsKind k;
    k.kind = kind;
    k.window = QStringLiteral("Fywtj") + p;
    k.menuItem = QStringLiteral("ywtj") + p;
    k.caption = caption;
    // The caption doubles as the tjjl.tjlx value, so saved layouts are filed under the window
    // caption, e.g. "出库单统计", and the list query filters on that caption.
    k.layoutKind = caption;
    k.layoutListQuery = QStringLiteral("select tjmc from tjjl where tjlx='%1' order by tjmc").arg(caption);
    k.logPrefix = logPrefix;
    k.catalogue = std::move(catalogue);
    const VoucherKindInfo& v = voucherKindInfo(kind);
    k.headerTable = v.headerTable;
    k.lineTable = v.lineTable;
    k.lineHeaderColumn = v.lineHeaderColumn;
    k.dateColumn = v.dateColumn;
    k.quantityColumn = v.quantityColumn;
    k.priceColumn = v.priceColumn;
    k.typeColumn = v.typeColumn;
    k.counterpartColumn = v.counterpartColumn;
    k.counterpartTable = transfer ? QStringLiteral("bdck") : QStringLiteral("bdcust");
    k.hasCustomerType = !transfer;
    if (transfer) {
        // bdck appears twice here: d is the receiving warehouse, reached through a.rkmc, and h is
        // the sending one, reached through a.ckmc. There is no j alias.
        k.fromList = QStringLiteral("bdfoods as c , bdck as d , dbzz as a  ,dbmx as b ,  bdcombo as g , bdck as h ,"
                                    "bdcombo as i");
        k.joinConditions = QStringLiteral("c.splx=i.xulie and a.xulie=b.dbxulie and d.xulie=a.rkmc and "
                                          "c.xulie=b.spbm and g.xulie=a.dblx and h.xulie=a.ckmc");
    } else {
        // With p "rk", the headers are rkzz as a and the lines rkmx as b. They are joined on
        // b.rkxulie, and the voucher type is looked up through a.rklx.
        k.fromList = QStringLiteral("bdfoods as c , bdcust as d , %1zz as a  ,%1mx as b ,  bdcombo as g , bdck as h "
                                    ",bdcombo as i , bdcombo as j")
                         .arg(p);
        k.joinConditions = QStringLiteral("c.splx=i.xulie and d.kslx=j.xulie and a.xulie=b.%1xulie and "
                                          "d.xulie=a.custbm and c.xulie=b.spbm and g.xulie=a.%1lx and h.xulie=a.ckmc")
                               .arg(p);
    }
    // The sums are built from the prefix p, not from quantityColumn and priceColumn.
    k.quantitySum = QStringLiteral("sum(b.%1shu)").arg(p);
    k.amountSum = QStringLiteral("sum(b.%1shu*b.%1price)").arg(p);
    return k;
}

} // namespace

QString StatisticsKind::saveLogAction(const QString& name) const
{
    return logPrefix + QStringLiteral("--新增名称") + QStringLiteral("--") + name;
}

QString StatisticsKind::deleteLogAction(const QString& name) const
{
    return logPrefix + QStringLiteral("--删除名称") + QStringLiteral("--") + name;
}

// Uses the caption, not logPrefix, e.g. "出库单统计--导出".
QString StatisticsKind::exportLogAction() const { return caption + QStringLiteral("--导出"); }

const StatisticsKind& statisticsKind(VoucherKind kind)
{
    // Built once, on the first call. The entries must stay in the order of VoucherKind's numeric
    // values, because the lookup indexes by int(kind).
    static const StatisticsKind kinds[] = {
        makeKind(VoucherKind::Receipt, QStringLiteral("rk"), QStringLiteral("入库单统计"), QStringLiteral("入库统计"),
                 voucherCatalogue(QStringLiteral("入库"), QStringLiteral("rk"))),
        makeKind(VoucherKind::Issue, QStringLiteral("ck"), QStringLiteral("出库单统计"), QStringLiteral("出库统计"),
                 voucherCatalogue(QStringLiteral("出库"), QStringLiteral("ck"))),
        makeKind(VoucherKind::Transfer, QStringLiteral("db"), QStringLiteral("调拨单统计"), QStringLiteral("调拨统计"),
                 transferCatalogue()),
    };
    return kinds[int(kind)];
}

QStringList FillDimensionList(const StatisticsKind& kind)
{
    QStringList captions;
    for (const Dimension& d : kind.catalogue)
        captions << d.caption;
    return captions;
}

const Dimension* findDimension(const StatisticsKind& kind, const QString& caption)
{
    // Exact comparison, first match wins. The pointer refers into the static catalogue, so it
    // stays valid for the program's life.
    for (const Dimension& d : kind.catalogue)
        if (d.caption == caption)
            return &d;
    return nullptr;
}

QString DimensionExpression(const StatisticsKind& kind, const QString& caption)
{
    const Dimension* d = findDimension(kind, caption);
    // An unknown caption gives a null QString.
    return d ? d->expression : QString();
}
