/*
 * Maps a menu item's name to a function that builds the child window the item opens, so the main
 * window can create windows on demand from the name alone. The map is static and built on the
 * first call. Every named item in menuEntries has an entry here. Each call of a factory makes a
 * new window with new and hands the raw pointer to the caller. A name without an entry, such as a
 * separator's empty name, yields an empty std::function, which the caller must test before calling
 * it.
 */
#include "app/window_registry.h"

#include "admin/backup_window.h"
#include "admin/log_viewer.h"
#include "admin/parameters_window.h"
#include "admin/password_window.h"
#include "admin/rights_window.h"
#include "admin/users_window.h"
#include "app/help_page.h"
#include "masterdata/customer_window.h"
#include "masterdata/goods_window.h"
#include "masterdata/import_window.h"
#include "masterdata/type_list_window.h"
#include "masterdata/warehouse_window.h"
#include "statistics/windows/statistics_window.h"
#include "stock/windows/current_stock_window.h"
#include "stock/windows/flow_report_window.h"
#include "stock/windows/over_short_window.h"
#include "printing/windows/issue_printing.h"
#include "printing/windows/template_designer_window.h"
#include "queries/windows/query_windows.h"
#include "vouchers/issue_window.h"
#include "vouchers/receipt_window.h"
#include "vouchers/transfer_window.h"
#include "writeoff/windows/balance_window.h"
#include "writeoff/windows/write_off_window.h"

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
        {"ywck", [] {
             // Only the issue window runs installIssuePrinting first, and it does so on every
             // opening, so what that call installs is in place before Fywck is constructed.
             installIssuePrinting();
             return new Fywck;
         }},
        {"ywdb", [] { return new Fywdb; }},
        {"ywtjrk", [] { return new Fywtjrk; }},
        {"ywtjck", [] { return new Fywtjck; }},
        {"ywtjdb", [] { return new Fywtjdb; }},
        {"ckday", [] { return new Fckkcday; }},
        {"ckccdq", [] { return new Fckkcyi; }},
        {"ckjxc", [] { return new Fckkcjxc; }},
        {"ywchark", [] { return new Fywchark; }},
        {"ywchack", [] { return new Fywchack; }},
        {"ywchadb", [] { return new Fywchadb; }},
        {"ywwlhx", [] { return new Fywwlhx; }},
        {"ywwlye", [] { return new Fywwlye; }},
        {"sysdy", [] { return new Fbddy; }},
    };
    // The lookup is an exact, case-sensitive QString comparison. A miss returns a
    // default-constructed std::function, which converts to false.
    const auto it = factories.find(menuItem);
    return it == factories.end() ? std::function<ChildWindow*()>() : it->second;
}
