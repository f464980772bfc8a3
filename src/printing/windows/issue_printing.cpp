/*
 * Prints a saved issue voucher. It composes the pages inside a database connection, shows any
 * refusal, checks the back-end, prints page by page and reports how it went.
 */
#include "printing/windows/issue_printing.h"

#include "common/db.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "printing/issue_printout.h"
#include "printing/windows/print_seam.h"
#include "vouchers/windows/issue_window.h"


void PrintIssueVoucher(QWidget* window, const QString& voucherKey)
{
    const QString title = QStringLiteral("提示！！");
    IssuePrintout printout;
    // When the connection step does not succeed, nothing more happens here.
    if (!withConnection(window, [&](Db& db) { printout = composeIssuePrintout(db, voucherKey); }))
        return;
    if (printout.refusal) {
        Prompt::info(printout.refusal->text, title, window);
        return;
    }
    PrintBackend& backend = printBackend();
    if (const auto missing = backend.unavailable()) {
        Prompt::failure(*missing, window);
        return;
    }
    std::optional<QString> failed;
    holdBusyPointer();
    // Stops at the first page that fails; later pages are not tried.
    for (const PrintedPage& page : printout.pages)
        if ((failed = backend.printPage(page)))
            break;
    if (failed) {
        // The pages before the failing one are printed already.
        Prompt::failure(*failed, window);
        return;
    }
    Prompt::info(printedMessage(), title, window);
}

void installIssuePrinting() { issuePrintAction() = PrintIssueVoucher; }
