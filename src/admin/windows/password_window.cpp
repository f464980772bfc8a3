/*
 * Builds the change-password window: three masked boxes for the old password, the new one and its
 * repeat, with confirm and cancel buttons. change passes the logged-in user's code and the three
 * texts to changePassword inside runGuarded, shows any refusal, and on success writes the
 * operation log, tells the user and closes the window.
 */
#include "admin/windows/password_window.h"

#include "admin/password_change.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Fsysmodpwd::Fsysmodpwd(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fsysmodpwd"));
    setWindowTitle(QStringLiteral("修改密码"));

    const QString captions[3] = {QStringLiteral("原密码"), QStringLiteral("新密码"), QStringLiteral("再来一次")};
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[i]->setEchoMode(QLineEdit::Password);
        Text1[i]->setMinimumWidth(180);
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(Text1[i]);
        form->addWidget(label, i, 0, Qt::AlignRight);
        form->addWidget(Text1[i], i, 1);
    }

    Command1 = makeNamedButton(this, QStringLiteral("确 定"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("取 消"), QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Fsysmodpwd::change);
    connect(Command2, &QPushButton::clicked, this, &ChildWindow::closeWindow);

    for (QLineEdit* box : Text1)
        box->clear();
}

void Fsysmodpwd::change()
{
    const QString title = QStringLiteral("提醒！");
    // Default-constructed; it is read only after runGuarded has reported that the work ran.
    Outcome outcome;
    try {
        // A false result ends the change with nothing more shown here; a std::exception that
        // escapes is shown through Prompt::failure with its text decoded from the local 8-bit
        // encoding.
        if (!runGuarded(this, [&] {
                outcome = changePassword(loginState().CurrentUserCode, Text1[0]->text(), Text1[1]->text(),
                                         Text1[2]->text());
            }))
            return;
    } catch (const std::exception& e) {
        Prompt::failure(QString::fromLocal8Bit(e.what()), this);
        return;
    }
    // A refusal from changePassword, such as a mismatch between the new boxes, is shown and the
    // window stays open with its texts.
    if (showRefusal(this, outcome))
        return;
    WriteOperationLog(passwordChangeLogAction(), machineText());
    Prompt::info(QStringLiteral("密码修改成功！"), title, this);
    // Closes only after the user has dismissed the success message.
    closeWindow();
}
