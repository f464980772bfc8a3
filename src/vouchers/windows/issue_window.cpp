/*
 * Builds the issue entry window on the shared entry window. Its print button is enabled only if a
 * print action is installed when the window is built, and a click runs that action with the key
 * shown in Label3.
 */
#include "vouchers/windows/issue_window.h"

#include <QLabel>
#include <QPushButton>

std::function<void(QWidget*, const QString&)>& issuePrintAction()
{
    static std::function<void(QWidget*, const QString&)> action;
    return action;
}

Fywck::Fywck(QWidget* parent) : VoucherEntryWindow(VoucherKind::Issue, parent)
{
    Command9->setEnabled(bool(issuePrintAction()));
    connect(Command9, &QPushButton::clicked, this, [this] {
        if (issuePrintAction())
            issuePrintAction()(this, Label3->text());
    });
}
