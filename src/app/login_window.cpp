/*
 * Builds the fixed-size login window, centred on the screen, and handles login and choosing the
 * database file. Enter moves from the code box to the password box and logs in from there, just as
 * the login button does. A successful login stores the user in the shared login state, opens and
 * loads the main window, and then closes this window. The picker only rewrites the database line
 * of the app file in the program folder.
 */
#include "app/login_window.h"

#include "app/login.h"
#include "app/main_window.h"
#include "common/app_file.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/windows/enter_chain.h"
#include "common/windows/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

Fdl::Fdl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Fdl"));
    setWindowTitle(QStringLiteral("登录"));
    // A dialog-style frame with only a title and a close button, so there is no minimise or
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* title = new QLabel(QStringLiteral("青禾仓库管理"), this);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.8);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("登录"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("退出"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("网"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("选择数据库位置"));
    Command3->setFixedWidth(40);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("登录编码"), this), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("登录密码"), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size is fixed after the layout is filled, so the layout cannot grow the window.
    setFixedSize(360, 200);

    // Enter goes from the code to the password, and logs in from the password.
    auto* chain = new EnterChain(this, {Text1, Text2});
    chain->setFinish([this] { login(); });
    connect(Command1, &QPushButton::clicked, this, [this] { login(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &Fdl::pickDatabase);

    // Start-up.
    Text1->clear();
    Text2->clear();
    // The connection is read before any login can run, because checkLogin opens the database named
    // in the login state.
    initConnectionFromAppFile(programFolder());
    // Moves the window so that its own centre lands on the centre of the screen's available area.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

MDIForm1* Fdl::login()
{
    // The code is lower-cased in the box itself, which is the form checkLogin expects, so the user
    // sees the code that was checked.
    Text1->setText(Text1->text().toLower());
    LoginUser user;
    LoginOutcome outcome;
    try {
        outcome = checkLogin(Text1->text(), Text2->text(), &user);
    } catch (const DbError& e) {
        Prompt::failure(e.description(), this);
        return nullptr;
    }
    if (outcome != LoginOutcome::Ok) {
        Prompt::info(loginRefusalText(outcome), QStringLiteral("提醒！"), this);
        // After a refusal the focus goes back to the code box; the password text is left as it
        // was.
        Text1->setFocus();
        return nullptr;
    }
    LoginState& s = loginState();
    s.CurrentUserKey = user.key;
    s.CurrentUserCode = user.code;
    s.CurrentUserName = user.name;

    // load() shows the main window maximised before this window closes, so a visible window
    // remains and Qt's default quit-when-the-last-window-closes does not end the program.
    auto* main = new MDIForm1;
    main->load();
    close();
    return main;
}

void Fdl::pickDatabase()
{
    Prompt::FileRequest request;
    request.title = QStringLiteral("请选择数据库位置!");
    request.filters = {QStringLiteral("所有文件 (*.*)"), QStringLiteral("数据库文件 (*.mdb)")};
    request.selectedFilter = 1;
    const auto chosen = Prompt::chooseFile(request, this);
    // A cancelled picker or a file that pickerAccepts rejects leaves the app file untouched.
    if (!chosen || !pickerAccepts(*chosen))
        return;
    writeDbLine(programFolder(), *chosen);
}
