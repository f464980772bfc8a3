/*
 * Holds the main window's menu layout as two static tables, built on the first call: the top
 * menus, and every item in display order with its top menu, caption and the rights path whose
 * refusal hides it. A separator is a row whose name and path are both empty. menuItemForPath walks
 * the item table to map a rights path back to the item it hides.
 */
#include "app/menu_table.h"

const std::vector<TopMenu>& topMenus()
{
    static const std::vector<TopMenu> menus = {
        {"sys", "系统管理"}, {"bd", "基本档案"}, {"ywgl", "业务操作"}, {"ck", "库存管理"}, {"help", "操作指南"}};
    return menus;
}

const std::vector<MenuEntry>& menuEntries()
{
    // Two real items, sysmodpw and helpzn, have an empty rights path, so no refusal can hide them.
    static const std::vector<MenuEntry> entries = {
        {"sys", "sysmodpw", "密码修改", ""},
        {"sys", "sysuser", "用户管理", "pw/sys/sysuser"},
        {"sys", "syspw", "权限管理", "pw/sys/syspw"},
        {"sys", "", "", ""},
        {"sys", "sysdy", "打印设置", "pw/sys/sysdy"},
        {"sys", "syssel", "参数设置", "pw/sys/syssel"},
        {"sys", "sysday", "系统日志", "pw/sys/sysday"},
        {"sys", "sysshu", "数据备份恢复", "pw/sys/sysshu"},
        {"sys", "", "", ""},
        {"bd", "bdsp", "商品档案", "pw/bd/bdsp"},
        {"bd", "bdcust", "客商档案", "pw/bd/bdcust"},
        {"bd", "bdck", "仓库档案", "pw/bd/bdck"},
        {"bd", "", "", ""},
        {"bd", "bdlx", "类型管理", "pw/bd/bdlx"},
        {"bd", "bddr", "数据导入", "pw/bd/bddr"},
        {"bd", "", "", ""},
        {"ywgl", "ywrk", "入库单录入", "pw/ywgl/ywrk"},
        {"ywgl", "ywck", "出库单录入", "pw/ywgl/ywck"},
        {"ywgl", "ywdb", "调拨单录入", "pw/ywgl/ywdb"},
        {"ywgl", "", "", ""},
        {"ywgl", "ywchark", "入库单查询", "pw/ywgl/ywchark"},
        {"ywgl", "ywchack", "出库单查询", "pw/ywgl/ywchack"},
        {"ywgl", "ywchadb", "调拨单查询", "pw/ywgl/ywchadb"},
        {"ywgl", "", "", ""},
        {"ywgl", "ywtjrk", "入库单统计", "pw/ywgl/ywtjrk"},
        {"ywgl", "ywtjck", "出库单统计", "pw/ywgl/ywtjck"},
        {"ywgl", "ywtjdb", "调拨单统计", "pw/ywgl/ywtjdb"},
        {"ywgl", "", "", ""},
        {"ywgl", "ywwlhx", "借出归还核销", "pw/ywgl/ywwlhx"},
        {"ywgl", "ywwlye", "核销余额查询", "pw/ywgl/ywwlye"},
        {"ck", "ckday", "当前库存分布", "pw/ck/ckday"},
        {"ck", "ckjxc", "进销存流量查询", "pw/ck/ckjxc"},
        {"ck", "ckccdq", "库存超储短缺查询", "pw/ck/ckccdq"},
        {"ck", "", "", ""},
        {"help", "helpzn", "操作指南", ""},
    };
    return entries;
}

QString menuItemForPath(const QString& path)
{
    // The emptiness test keeps an empty path from matching a separator or an ungated item, and the
    // first match wins: "pw/sys/syspw" gives "syspw".
    for (const MenuEntry& e : menuEntries())
        if (!e.rightsPath.isEmpty() && e.rightsPath == path)
            return e.name;
    return QString();
}
