/*
 * Holds the fixed tree of 34 rights nodes and the queries on bdpw, which keeps one row per user
 * and node with soncheck 1 for granted or 0 for refused. Nodes are addressed by a 1-based index.
 * rightsSaveOrder walks the tree depth first, and replaceUserRights writes a user's rows in that
 * order.
 */
#include "common/rights_tree.h"

#include "common/db.h"

const std::vector<RightsNode>& rightsNodes()
{
    // Every parent has a lower index than its children, and each path extends its parent's path by
    // one segment, for example "pw/ywgl/ywrk/rkxg" under "pw/ywgl/ywrk".
    static const std::vector<RightsNode> nodes = {
        {1, "pw", "权限管理", 0},
        {2, "pw/sys", "系统管理", 1},
        {3, "pw/bd", "基本档案", 1},
        {4, "pw/ywgl", "业务操作", 1},
        {5, "pw/ck", "库存管理", 1},
        {6, "pw/help1", "帮助", 1},
        {7, "pw/sys/sysuser", "用户管理", 2},
        {8, "pw/sys/syspw", "权限管理", 2},
        {9, "pw/sys/sysdy", "打印设置", 2},
        {10, "pw/sys/syssel", "参数设置", 2},
        {11, "pw/sys/sysday", "系统日志", 2},
        {12, "pw/sys/sysshu", "数据备份恢复", 2},
        {13, "pw/bd/bdsp", "商品档案", 3},
        {14, "pw/bd/bdcust", "客商档案", 3},
        {15, "pw/bd/bdck", "仓库档案", 3},
        {16, "pw/bd/bdlx", "类型管理", 3},
        {17, "pw/bd/bddr", "数据导入", 3},
        {18, "pw/ywgl/ywrk", "入库单录入", 4},
        {19, "pw/ywgl/ywck", "出库单录入", 4},
        {20, "pw/ywgl/ywdb", "调拨单录入", 4},
        {21, "pw/ywgl/ywchark", "入库单查询", 4},
        {22, "pw/ywgl/ywchack", "出库单查询", 4},
        {23, "pw/ywgl/ywchadb", "调拨单查询", 4},
        {24, "pw/ywgl/ywtjrk", "入库单统计", 4},
        {25, "pw/ywgl/ywtjck", "出库单统计", 4},
        {26, "pw/ywgl/ywtjdb", "调拨单统计", 4},
        {27, "pw/ywgl/ywwlhx", "借出归还核销", 4},
        {28, "pw/ywgl/ywwlye", "核销余额查询", 4},
        {29, "pw/ck/ckday", "当前库存分布", 5},
        {30, "pw/ck/ckjxc", "进销存流量查询", 5},
        {31, "pw/ck/ckccdq", "库存超储短缺查询", 5},
        {32, "pw/ywgl/ywrk/rkxg", "入库单修改", 18},
        {33, "pw/ywgl/ywck/ckxg", "出库单修改", 19},
        {34, "pw/ywgl/ywdb/dbxg", "调拨单修改", 20},
    };
    return nodes;
}

const RightsNode* rightsNodeByIndex(int index)
{
    const auto& nodes = rightsNodes();
    // Index 1 maps to nodes[0]. Index 0, negatives and anything past 34 give nullptr.
    return index >= 1 && index <= int(nodes.size()) ? &nodes[size_t(index - 1)] : nullptr;
}

std::vector<int> rightsSaveOrder()
{
    std::vector<int> order;
    // A lambda cannot name itself, so it receives itself as self in order to recurse. The order
    // begins 1, 2, 7..12, 3, 13..17, 4, 18, 32, 19, 33, 20, 34, 21..28 and ends 5, 29, 30, 31, 6.
    auto walk = [&](auto&& self, int index) -> void {
        order.push_back(index);
        for (const RightsNode& n : rightsNodes())
            if (n.parent == index)
                self(self, n.index);
    };
    walk(walk, 1);
    return order;
}

QStringList refusedPaths(Db& db, const QString& userKey)
{
    QStringList paths;
    // Only refused rows are read, sorted descending as text, so "pw/ywgl/ywrk/rkxg" comes before
    // "pw/ywgl/ywrk".
    for (const TextRow& r : db.rows(QStringLiteral("SELECT sonstr FROM bdpw WHERE userbm = ? AND soncheck = 0 "
                                                   "ORDER BY sonstr DESC"),
                                    {userKey}))
        paths << r.at(0);
    return paths;
}

bool isRefused(Db& db, const QString& userKey, const QString& path)
{
    // A path with no row at all counts as not refused.
    return db.scalar(QStringLiteral("SELECT 1 FROM bdpw WHERE sonstr = ? AND soncheck = 0 AND userbm = ? LIMIT 1"),
                     {path, userKey})
        .has_value();
}

std::vector<std::pair<int, int>> readUserRights(Db& db, const QString& userKey)
{
    std::vector<std::pair<int, int>> out;
    for (const TextRow& r : db.rows(QStringLiteral("SELECT sonindex, soncheck FROM bdpw WHERE userbm = ?"), {userKey}))
        out.emplace_back(r.at(0).toInt(), r.at(1).toInt());
    return out;
}

bool replaceUserRights(Db& db, const QString& userKey, const std::vector<bool>& tickedByIndex)
{
    bool exists = false;
    db.transaction([&] {
        // The user is looked up inside the transaction, so the check and the write see the same
        // state. The key is converted to a number to compare with xulie, and a key that is not a
        // number becomes 0.
        exists = db.scalar(QStringLiteral("SELECT 1 FROM bduser WHERE xulie = ?"), {userKey.toLongLong()}).has_value();
        if (!exists)
            return;
        // All of the user's old rows go first, so no row from an earlier tree layout survives.
        db.exec(QStringLiteral("DELETE FROM bdpw WHERE userbm = ?"), {userKey});
        for (int index : rightsSaveOrder()) {
            const RightsNode* n = rightsNodeByIndex(index);
            // tickedByIndex is indexed by node index, so element 0 is not used. A vector that is
            // too short marks the nodes it leaves out as refused.
            const bool ticked = size_t(index) < tickedByIndex.size() && tickedByIndex[size_t(index)];
            // n is never null here, because every index that rightsSaveOrder returns comes from
            // the node table.
            db.exec(QStringLiteral("INSERT INTO bdpw (userbm, sonstr, sonmc, sonindex, soncheck) VALUES (?, ?, ?, ?, ?)"),
                    {userKey, n->path, n->caption, n->index, ticked ? 1 : 0});
        }
    });
    // exists is set inside the lambda. When it is false, nothing has been deleted or inserted.
    return exists;
}
