#include "app/window_registry.h"

#include "admin/windows/backup_window.h"
#include "admin/windows/log_viewer.h"
#include "admin/windows/parameters_window.h"
#include "admin/windows/password_window.h"
#include "admin/windows/rights_window.h"
#include "admin/windows/users_window.h"
#include "app/help_page.h"
#include "masterdata/windows/customer_window.h"
#include "masterdata/windows/goods_window.h"
#include "masterdata/windows/import_window.h"
#include "masterdata/windows/type_list_window.h"
#include "masterdata/windows/warehouse_window.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"

#include <map>

std::function<ChildWindow*()> windowFactory(const QString& menuItem)
{
    static const std::map<QString, std::function<ChildWindow*()>> factories = {
        {"sysmodpw", [] { return new Fsysmodpwd; }},
        {"syssel", [] { return new Fsyssel; }},
        {"sysday", [] { return new Fbdusjl; }},
        {"sysuser", [] { return new Fbdus; }},
        {"syspw", [] { return new Fbdpw; }},
        {"sysshu", [] { return new Fbdshu; }},
        {"helpzn", [] { return new Fhelpzn; }},
        {"bdsp", [] { return new Fbdsp; }},
        {"bdcust", [] { return new Fbdcs; }},
        {"bdck", [] { return new Fbdck; }},
        {"bdlx", [] { return new Fbdlx; }},
        {"bddr", [] { return new Fbddr; }},
        {"ywrk", [] { return new Fywrk; }},
        {"ywck", [] { return new Fywck; }},
        {"ywdb", [] { return new Fywdb; }},
    };
    const auto it = factories.find(menuItem);
    return it == factories.end() ? std::function<ChildWindow*()>() : it->second;
}
