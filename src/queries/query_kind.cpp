#include "queries/query_kind.h"

namespace {
// Derives one kind's query settings from its voucher kind. For receipts, menuItem "ywchark" gives
// formName "Fywchark" and the layout codes "fywcharkmx" and "fywcharkqd".
QueryKindInfo makeQueryKind(VoucherKind kind)
{
    const VoucherKindInfo& v = voucherKindInfo(kind);
    const QString code = v.menuItem.mid(2); // "rk", "ck", "db"
    QueryKindInfo q;
    q.kind = kind;
    q.menuItem = QStringLiteral("ywcha") + code;
    q.formName = QStringLiteral("F") + q.menuItem;
    q.title = v.documentName + QStringLiteral("查询");
    q.listLayoutCode = QStringLiteral("f") + q.menuItem + QStringLiteral("mx");
    q.lineLayoutCode = QStringLiteral("f") + q.menuItem + QStringLiteral("qd");
    // Issues use 1200; receipts and transfers use 1500.
    q.unsetWidth = kind == VoucherKind::Issue ? 1200 : 1500;
    q.formatsMoney = kind != VoucherKind::Transfer;
    if (kind == VoucherKind::Transfer) {
        q.listHeaders = {"序列号", "单据号码", "单据日期", "调出仓库", "调入仓库", "调拨类型", "单据状态",
                         "备注",   "类型1",    "类型2",    "备注1",    "备注2",    "金额",     "制单人"};
        q.lineHeaders = {"单据日期", "调出仓库", "调入仓库", "序列号", "单据号码", "调拨类型", "商品类型",
                         "商品编码", "商品名称", "规格型号", "单位",   "数量",     "单价",     "金额"};
        // The indices below count into the header lists above. For transfers, column 12 of the
        // list is 金额 and 8 is 类型1; in line mode, 3 is 序列号 and 11 to 13 are 数量, 单价, 金额.
        q.listAmountColumn = 12;
        q.listCustomColumn = 8;
        q.lineKeyColumn = 3;
        q.lineQuantityColumn = 11;
        q.linePriceColumn = 12;
        q.lineAmountColumn = 13;
        q.listCodeColumns = {1};
        q.lineCodeColumns = {4, 7};
    } else {
        const QString date = v.dateLabel;
        const QString type = v.typeLabel;
        q.listHeaders = {"序列号", "单据号码", date,    "仓库名称", type,    "客商编码", "客商名称", "单据状态",
                         "备注",   "类型1",    "类型2", "备注1",    "备注2", "金额",     "制单人"};
        q.lineHeaders = {date,       "仓库名称", "序列号",   "单据号码", type,   "客商类型", "客商编码", "客商名称",
                         "商品类型", "商品编码", "商品名称", "规格型号", "单位", "数量",     "单价",     "金额"};
        // Receipts and issues have one more list column (客商编码 and 客商名称 replace the two warehouses)
        // and two more line columns. This shifts 金额 to 13 and 类型1 to 9, and the line values to 13
        // to 15.
        q.listAmountColumn = 13;
        q.listCustomColumn = 9;
        q.lineKeyColumn = 2;
        q.lineQuantityColumn = 13;
        q.linePriceColumn = 14;
        q.lineAmountColumn = 15;
        q.listCodeColumns = {1, 5};
        q.lineCodeColumns = {3, 6, 9};
    }
    q.listDateColumn = 2;
    return q;
}
} // namespace

const QueryKindInfo& queryKindInfo(VoucherKind kind)
{
    // Each kind's settings are built once, on the first call, and returned by reference after
    // that.
    static const QueryKindInfo receipt = makeQueryKind(VoucherKind::Receipt);
    static const QueryKindInfo issue = makeQueryKind(VoucherKind::Issue);
    static const QueryKindInfo transfer = makeQueryKind(VoucherKind::Transfer);
    switch (kind) {
    case VoucherKind::Receipt: return receipt;
    case VoucherKind::Issue: return issue;
    case VoucherKind::Transfer: return transfer;
    }
    // Reached only for a value outside the three kinds; it falls back to the issue settings.
    return issue;
}
