/*
 * Holds the catalogue of printable items. It pairs fixed labels with the SQL expressions they
 * stand for, and holds custom fields whose labels are built from captions stored in bdcombo under
 * keys such as text10. For a template kind, fixedPrintItems and customPrintFields pick the goods,
 * customer and voucher parts that apply, and printItemLabels turns them into labels.
 * PrintItemExpression maps a label back to its expression, and isCatalogueExpression lets printing
 * accept only expressions found here. The whole-catalogue lists behind these two are built once,
 * on first use.
 */
#include "printing/print_items.h"

#include "printing/print_template.h"

namespace {

// Goods fields use alias c; the expressions keep their surrounding spaces, and
// isCatalogueExpression compares them trimmed.
std::vector<PrintItem> goodsItems()
{
    return {{QStringLiteral("商品档案--商品编码"), QStringLiteral(" c.spbm ")},
            {QStringLiteral("商品档案--商品名称"), QStringLiteral(" c.spmc ")},
            {QStringLiteral("商品档案--规格型号"), QStringLiteral(" c.spgg ")},
            {QStringLiteral("商品档案--标准价格"), QStringLiteral(" c.bbprice ")},
            {QStringLiteral("商品档案--最高库存"), QStringLiteral(" c.upp ")},
            {QStringLiteral("商品档案--最低库存"), QStringLiteral(" c.downp ")},
            {QStringLiteral("商品档案--备注"), QStringLiteral(" c.bz ")},
            {QStringLiteral("商品档案--计量单位"), QStringLiteral(" c.jldw ")},
            {QStringLiteral("商品档案--商品类型"), QStringLiteral(" c.splx ")}};
}

std::vector<PrintItem> customerItems()
{
    return {{QStringLiteral("客商档案--客商编码"), QStringLiteral(" d.csbm ")},
            {QStringLiteral("客商档案--客商全称"), QStringLiteral(" d.csmc ")},
            {QStringLiteral("客商档案--备注"), QStringLiteral(" d.bz ")},
            {QStringLiteral("客商档案--客商类型"), QStringLiteral(" d.kslx  ")}};
}

// The header and line items of a receipt or an issue: prefix "rk" or "ck", date caption.
std::vector<PrintItem> voucherItems(const QString& kind, const QString& p, const QString& dateCaption)
{
    // Labels read kind--field, and the prefix p names the kind's columns: with p "ck" the quantity
    // is " b.ckshu  " and the line amount " b.ckshu*b.ckprice  ".
    auto item = [&](const QString& field, const QString& expression) {
        return PrintItem{kind + QStringLiteral("--") + field, expression};
    };
    // The date item is the only one whose caption differs between receipt and issue.
    return {item(QStringLiteral("序列号"), QStringLiteral(" a.xulie  ")),
            item(QStringLiteral("单据号码"), QStringLiteral(" a.%1djbm  ").arg(p)),
            item(QStringLiteral("备注"), QStringLiteral(" a.%1bz  ").arg(p)),
            item(QStringLiteral("仓库名称"), QStringLiteral(" h.ckmc  ")),
            item(dateCaption, QStringLiteral(" a.%1date  ").arg(p)),
            item(QStringLiteral("金额"), QStringLiteral(" a.jine  ")),
            item(QStringLiteral("制单人"), QStringLiteral(" a.usbm  ")),
            item(QStringLiteral("单据状态"), QStringLiteral(" a.djzt  ")),
            item(QStringLiteral("表体--序号"), QStringLiteral(" b.xuhao  ")),
            item(QStringLiteral("表体--数量"), QStringLiteral(" b.%1shu  ").arg(p)),
            item(QStringLiteral("表体--价格"), QStringLiteral(" b.%1price  ").arg(p)),
            item(QStringLiteral("表体--金额"), QStringLiteral(" b.%1shu*b.%1price  ").arg(p))};
}

std::vector<PrintItem> transferItems()
{
    // Transfers have their own fixed list with two warehouse names: the sending one from h, and
    // the receiving one from alias d, the letter the customer items use for customers.
    const QString k = transferKind() + QStringLiteral("--");
    return {{k + QStringLiteral("序列号"), QStringLiteral(" a.xulie  ")},
            {k + QStringLiteral("单据号码"), QStringLiteral(" a.dbdjbm  ")},
            {k + QStringLiteral("备注"), QStringLiteral(" a.dbbz  ")},
            {k + QStringLiteral("出库名称"), QStringLiteral(" h.ckmc  ")},
            {k + QStringLiteral("入库名称"), QStringLiteral(" d.ckmc  ")},
            {k + QStringLiteral("调拨日期"), QStringLiteral(" a.dbdate  ")},
            {k + QStringLiteral("金额"), QStringLiteral(" a.jine  ")},
            {k + QStringLiteral("制单人"), QStringLiteral(" a.usbm  ")},
            {k + QStringLiteral("单据状态"), QStringLiteral(" a.djzt  ")},
            {k + QStringLiteral("表体--序号"), QStringLiteral(" b.xuhao  ")},
            {k + QStringLiteral("表体--数量"), QStringLiteral(" b.dbshu  ")},
            {k + QStringLiteral("表体--价格"), QStringLiteral(" b.dbprice  ")},
            {k + QStringLiteral("表体--金额"), QStringLiteral(" b.dbshu*b.dbprice  ")}};
}

void append(std::vector<PrintItem>& to, const std::vector<PrintItem>& items) { to.insert(to.end(), items.begin(), items.end()); }

// The four header fields of a kind: keys text<first>.., default captions and prefixes.
std::vector<CustomPrintField> voucherFields(const QString& kind, const QString& shortName, const QString& p,
                                            const QStringList& keys)
{
    // Each field gets a key, a default caption, a label prefix and an expression. For issues,
    // field 0 gets key text24, caption 出库类型一, prefix issueKind() + 类型一-- and expression a.cklx1.
    // keys needs at least four entries.
    const QString fields[4] = {QStringLiteral("类型一"), QStringLiteral("类型二"), QStringLiteral("备注一"),
                               QStringLiteral("备注二")};
    const QString columns[4] = {QStringLiteral("lx1"), QStringLiteral("lx2"), QStringLiteral("bz1"), QStringLiteral("bz2")};
    std::vector<CustomPrintField> out;
    for (int i = 0; i < 4; ++i)
        out.push_back({keys.at(i), shortName + fields[i], kind + fields[i] + QStringLiteral("--"),
                       QStringLiteral("a.") + p + columns[i]});
    return out;
}

// The six custom fields of goods (alias c) or customers (alias d).
std::vector<CustomPrintField> masterFields(const QString& area, const QString& group, const QString& alias,
                                           const QStringList& keys)
{
    // Goods field 0, for example, gets key text10, caption 商品类型一, label prefix 商品档案类型一-- and
    // expression c.lx1.
    const QString fields[6] = {QStringLiteral("类型一"), QStringLiteral("类型二"), QStringLiteral("类型三"),
                               QStringLiteral("备注一"), QStringLiteral("备注二"), QStringLiteral("备注三")};
    const QString columns[6] = {QStringLiteral("lx1"), QStringLiteral("lx2"), QStringLiteral("lx3"),
                                QStringLiteral("bz1"), QStringLiteral("bz2"), QStringLiteral("bz3")};
    std::vector<CustomPrintField> out;
    for (int i = 0; i < 6; ++i)
        out.push_back({keys.at(i), area + fields[i], group + fields[i] + QStringLiteral("--"),
                       alias + QStringLiteral(".") + columns[i]});
    return out;
}

std::vector<CustomPrintField> goodsFields()
{
    return masterFields(QStringLiteral("商品"), QStringLiteral("商品档案"), QStringLiteral("c"),
                        {"text10", "text11", "text12", "text13", "text14", "text15"});
}

std::vector<CustomPrintField> customerFields()
{
    return masterFields(QStringLiteral("客商"), QStringLiteral("客商档案"), QStringLiteral("d"),
                        {"text16", "text17", "text18", "text19", "text110", "text111"});
}

std::vector<CustomPrintField> receiptFields()
{
    return voucherFields(receiptKind(), QStringLiteral("入库"), QStringLiteral("rk"), {"text20", "text21", "text22", "text23"});
}
std::vector<CustomPrintField> issueFields()
{
    return voucherFields(issueKind(), QStringLiteral("出库"), QStringLiteral("ck"), {"text24", "text25", "text26", "text27"});
}
std::vector<CustomPrintField> transferFields()
{
    return voucherFields(transferKind(), QStringLiteral("调拨"), QStringLiteral("db"),
                         {"text28", "text29", "text210", "text211"});
}

// Every fixed label of the three kinds with its expression.
const std::vector<PrintItem>& allFixedItems()
{
    // The list is built once on first use and reused; function-local static initialization runs
    // only once, even with several threads.
    static const std::vector<PrintItem> items = [] {
        std::vector<PrintItem> all;
        append(all, goodsItems());
        append(all, customerItems());
        append(all, voucherItems(receiptKind(), QStringLiteral("rk"), QStringLiteral("入库日期")));
        append(all, voucherItems(issueKind(), QStringLiteral("ck"), QStringLiteral("出库日期")));
        append(all, transferItems());
        return all;
    }();
    return items;
}

const std::vector<CustomPrintField>& allCustomFields()
{
    static const std::vector<CustomPrintField> fields = [] {
        std::vector<CustomPrintField> all;
        // The order matters to PrintItemExpression, which takes the first field whose prefix
        // starts a label: receipt, issue, transfer, goods, customer.
        for (const auto& part : {receiptFields(), issueFields(), transferFields(), goodsFields(), customerFields()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return fields;
}

} // namespace

std::vector<PrintItem> fixedPrintItems(const QString& kind)
{
    // A kind outside templateKinds gets no items at all.
    if (!templateKinds().contains(kind))
        return {};
    // The fixed-text label comes first, with an empty expression; its text is the template's own.
    std::vector<PrintItem> items{{fixedTextLabel(), QString()}};
    append(items, goodsItems());
    // Transfers get goods and transfer items only, with no customer items.
    if (kind == transferKind()) {
        append(items, transferItems());
        return items;
    }
    append(items, customerItems());
    // Receipts take the rk items; every other template kind reaching here takes the issue items
    // with prefix ck.
    if (kind == receiptKind())
        append(items, voucherItems(kind, QStringLiteral("rk"), QStringLiteral("入库日期")));
    else
        append(items, voucherItems(kind, QStringLiteral("ck"), QStringLiteral("出库日期")));
    return items;
}

std::vector<CustomPrintField> customPrintFields(const QString& kind)
{
    std::vector<CustomPrintField> fields;
    // Custom fields follow the same split by kind: the kind's four voucher fields, the six goods
    // fields, and the six customer fields except for transfers. An unknown kind gives none.
    if (kind == receiptKind())
        fields = receiptFields();
    else if (kind == issueKind())
        fields = issueFields();
    else if (kind == transferKind())
        fields = transferFields();
    else
        return {};
    const auto goods = goodsFields();
    fields.insert(fields.end(), goods.begin(), goods.end());
    if (kind != transferKind()) {
        const auto customers = customerFields();
        fields.insert(fields.end(), customers.begin(), customers.end());
    }
    return fields;
}

QStringList customPrintItemLabels(Db& db, const QString& kind)
{
    QStringList labels;
    // Each field costs one query, so an issue template makes 16 lookups: 4 voucher, 6 goods and 6
    // customer fields.
    for (const CustomPrintField& f : customPrintFields(kind)) {
        // Keys match ignoring case (the caption rows are stored in lower case); no row means the
        // field is not in use, a caption equal to the default likewise.
        const auto caption = db.scalar(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? COLLATE NOCASE LIMIT 1"),
                                       {f.key});
        // With caption 颜色 stored under text10, goods field 0 offers the label 商品档案类型一--颜色.
        if (caption && *caption != f.defaultCaption)
            labels << f.prefix + *caption;
    }
    return labels;
}

QStringList printItemLabels(Db& db, const QString& kind)
{
    QStringList labels;
    for (const PrintItem& item : fixedPrintItems(kind))
        labels << item.label;
    // Fixed labels come first, custom labels after them.
    return labels + customPrintItemLabels(db, kind);
}

QString PrintItemExpression(const QString& label, const QString& fixedText)
{
    // For the fixed-text label, the expression is the fixed text itself.
    if (label == fixedTextLabel())
        return fixedText;
    for (const PrintItem& item : allFixedItems())
        if (item.label == label)
            return item.expression;
    // The user's caption follows the prefix, so labels match on the prefix without its trailing
    // "--": 商品档案类型一--颜色 starts with 商品档案类型一 and gives c.lx1.
    for (const CustomPrintField& f : allCustomFields())
        if (label.startsWith(f.prefix.chopped(2)))
            return f.expression;
    // An unknown label gives an empty expression.
    return QString();
}

bool isCatalogueExpression(const QString& expression)
{
    const QString e = expression.trimmed();
    // An empty or blank expression never counts as a catalogue entry.
    if (e.isEmpty())
        return false;
    for (const PrintItem& item : allFixedItems())
        if (item.expression.trimmed() == e)
            return true;
    // Custom expressions carry no spaces, so they are compared with the trimmed input as they
    // stand.
    for (const CustomPrintField& f : allCustomFields())
        if (f.expression == e)
            return true;
    return false;
}
