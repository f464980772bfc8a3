/*
 * Builds the user-management window: a form for code, name, note and 停用, six buttons, a hidden
 * password panel, tips and the user grid. Label2[0] holds the key of the row last clicked: empty
 * means saving adds a new user, filled means saving modifies that user, and toAddState empties it.
 * A grid click copies the row into the form; save, deleteUser and resetPassword each check the
 * input first, then call the database, show any refusal, log the action and refresh.
 * RefreshUserGrid reloads the rows and applies the stored layout that closingWork saves under the
 * same code.
 */
#include "admin/windows/users_window.h"

#include "admin/user_records.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by RefreshUserGrid, which applies the stored layout, and closingWork, which saves it.
const QString kLayoutCode = QStringLiteral("fbdus");
constexpr int kUnsetWidth = 1200;
const QString kAddTitle = QStringLiteral("用户档案---增加");
const QString kModifyTitle = QStringLiteral("用户档案---修改");
} // namespace

Fbdus::Fbdus(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdus"));
    setWindowTitle(QStringLiteral("用户管理"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont tf = Label1->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    Label1->setFont(tf);
    Label2[0] = new QLabel(this);
    Label2[0]->setObjectName(QStringLiteral("Label2(0)"));
    // Hidden; holds the key of the chosen user, read by save, deleteUser and resetPassword.
    Label2[0]->hide();

    // Text1[1] takes the user code and Text1[2] the name; the note uses the multi-line Text1_3.
    for (int i = 1; i <= 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    Text1_3 = new QPlainTextEdit(this);
    Text1_3->setObjectName(QStringLiteral("Text1(3)"));
    // Tab moves on to the next widget instead of inserting a tab into the note.
    Text1_3->setTabChangesFocus(true);
    // Tall enough for four text lines plus 12 pixels of frame and margin.
    Text1_3->setFixedHeight(Text1_3->fontMetrics().lineSpacing() * 4 + 12);
    Check1 = new QCheckBox(QStringLiteral("停用"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    Command1 = makeNamedButton(this, QStringLiteral("保 存"), QStringLiteral("Command1"));
    Command6 = makeNamedButton(this, QStringLiteral("新 增"), QStringLiteral("Command6"));
    Command2 = makeNamedButton(this, QStringLiteral("删 除"), QStringLiteral("Command2"));
    Command4 = makeNamedButton(this, QStringLiteral("密码重置"), QStringLiteral("Command4"));
    Command3 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command3"));
    Command5 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command5"));

    Pic1 = new QFrame(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(Pic1);
    const QString labels[2] = {QStringLiteral("新 密 码"), QStringLiteral("再来一遍")};
    for (int i = 0; i < 2; ++i) {
        Text2[i] = new QLineEdit(Pic1);
        Text2[i]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        Text2[i]->setEchoMode(QLineEdit::Password);
        Text2[i]->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
        panel->addWidget(new QLabel(labels[i], Pic1), i, 0);
        panel->addWidget(Text2[i], i, 1, 1, 2);
    }
    Command7 = makeNamedButton(Pic1, QStringLiteral("确 定"), QStringLiteral("Command7"));
    Command8 = makeNamedButton(Pic1, QStringLiteral("取 消"), QStringLiteral("Command8"));
    panel->addWidget(Command7, 2, 1);
    panel->addWidget(Command8, 2, 2);

    Frame1 = makeTipsFrame(this, QStringLiteral("Frame1"),
                           {QStringLiteral("1、用户编码、用户名称  必须填写. "),
                            QStringLiteral("2、用户编码、用户名称可以修改，系统自动延用修改前用户的工作习惯和权限.")});

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("用户编码"), this), 0, 0);
    form->addWidget(Text1[1], 0, 1);
    form->addWidget(new QLabel(QStringLiteral("用户名称"), this), 1, 0);
    form->addWidget(Text1[2], 1, 1);
    form->addWidget(new QLabel(QStringLiteral("备 注"), this), 2, 0, Qt::AlignTop);
    form->addWidget(Text1_3, 2, 1);
    form->addWidget(Check1, 3, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Command1, 0, 0);
    buttons->addWidget(Command6, 0, 1);
    buttons->addWidget(Command2, 0, 2);
    buttons->addWidget(Command4, 1, 0);
    buttons->addWidget(Command3, 1, 1);
    buttons->addWidget(Command5, 1, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(buttons);
    left->addWidget(Pic1);
    left->addWidget(Frame1);
    left->addStretch();
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(340);
    auto* body = new QHBoxLayout;
    body->addWidget(leftBox);
    body->addWidget(MSH1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);

    // The window filters events on these three boxes, so eventFilter can put the password panel
    // away.
    for (QWidget* box : {static_cast<QWidget*>(Text1[1]), static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(Text1_3)})
        box->installEventFilter(this);

    connect(MSH1, &GridWidget::gridClicked, this, [this](int row, int) { gridClicked(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    // 新增 clears the form to add mode and then reloads the grid.
    connect(Command6, &QPushButton::clicked, this, [this] {
        toAddState();
        RefreshUserGrid();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { deleteUser(); });
    connect(Command4, &QPushButton::clicked, this, [this] { showPasswordPanel(); });
    connect(Command7, &QPushButton::clicked, this, [this] { resetPassword(); });
    // 取消 only hides the panel; the typed passwords stay until showPasswordPanel clears them.
    connect(Command8, &QPushButton::clicked, Pic1, &QWidget::hide);
    connect(Command3, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH1, windowTitle()); });
    connect(Command5, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Load.
    RefreshUserGrid();
    // Called after the grid load, so the window opens in add mode with the panel hidden.
    toAddState();
    Frame1->setVisible(loginState().showTips());
    Pic1->hide();
    Text2[0]->clear();
    Text2[1]->clear();
}

void Fbdus::closingWork() { SaveGridLayout(*MSH1, kLayoutCode, kUnsetWidth); }

bool Fbdus::eventFilter(QObject* watched, QEvent* event)
{
    // Entering or typing in the user's boxes puts the password panel away.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease)
        Pic1->hide();
    // The event is never consumed here; it always goes on to the base filter.
    return ChildWindow::eventFilter(watched, event);
}

void Fbdus::RefreshUserGrid()
{
    const bool loaded = withConnection(this, [&](Db& db) {
        // Rows are fetched before the headers are set, so a failing query leaves the grid's
        // headers untouched.
        auto rows = userGridRows(db);
        MSH1->setHeaders({QStringLiteral("序号"), QStringLiteral("用户编码"), QStringLiteral("用户名称"),
                          QStringLiteral("备注"), QStringLiteral("停用")});
        MSH1->setDataRows(std::move(rows));
    });
    if (!loaded)
        return;
    // Applied only after a successful load.
    LoadGridLayout(*MSH1, kLayoutCode);
}

// Empties the three boxes and the key; the 停用 box keeps its state.
void Fbdus::toAddState()
{
    Text1[1]->clear();
    Text1[2]->clear();
    Text1_3->clear();
    Label2[0]->clear();
    Label1->setText(kAddTitle);
}

void Fbdus::gridClicked(int row)
{
    // Row 0 is the header row, so clicks on it and rows past the end are ignored.
    if (row < 1 || row >= MSH1->Rows())
        return;
    Text1[1]->setText(MSH1->TextMatrix(row, 1));
    Text1[2]->setText(MSH1->TextMatrix(row, 2));
    Text1_3->setPlainText(MSH1->TextMatrix(row, 3));
    // Column 0 of the grid carries the key that the hidden label keeps for save, delete and
    // password reset.
    Label2[0]->setText(MSH1->TextMatrix(row, 0));
    // Any text other than 否 checks the box, so an empty cell also shows the user as disabled.
    Check1->setChecked(MSH1->TextMatrix(row, 4) != QStringLiteral("否"));
    Label1->setText(kModifyTitle);
}

void Fbdus::save()
{
    const UserEntry entry{Label2[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1_3->toPlainText(),
                          Check1->isChecked()};
    // The database is called only when the checked outcome reads as done; a refusal from either
    // step is shown below.
    auto outcome = userEntryRefusal(entry).value_or(Outcome());
    if (outcome.done() && !withConnection(this, [&](Db& db) { outcome = saveUser(db, entry); }))
        return;
    if (showRefusal(this, outcome))
        return;
    // A key left by a grid click means modify; after 新增 the key is empty, so the same form adds a
    // new user.
    const bool modify = !entry.key.isEmpty();
    finishSave(this, modify);
    WriteOperationLog((modify ? QStringLiteral("用户档案修改--") : QStringLiteral("用户档案增加--")) + entry.code,
                      machineText());
    toAddState();
    RefreshUserGrid();
}

void Fbdus::deleteUser()
{
    const QString key = Label2[0]->text();
    if (key.isEmpty()) {
        Prompt::info(QStringLiteral("请选择需要删除的用户！"), QStringLiteral("提示！！"), this);
        Text1[1]->setFocus();
        return;
    }
    // Even after confirmation the message advises renaming or disabling instead; declining returns
    // focus to the code box.
    if (!Prompt::yesNo(QStringLiteral("是否真的删除：") + Text1[1]->text()
                           + QStringLiteral("  ？？建议不要删除，可以改名或者停用！！"),
                       QString(), this)) {
        Text1[1]->setFocus();
        return;
    }
    UserDeleted deleted;
    // The leading :: calls the free deleteUser, not this member of the same name.
    if (!withConnection(this, [&](Db& db) { deleted = ::deleteUser(db, key); }))
        return;
    if (showRefusal(this, deleted.outcome))
        return;
    Prompt::info(QStringLiteral("删除成功！！"), refusalTitle(), this);
    // The log uses the code returned from the database, not the text in the code box.
    WriteOperationLog(QStringLiteral("用户档案删除--") + deleted.storedCode, machineText());
    toAddState();
    RefreshUserGrid();
}

void Fbdus::showPasswordPanel()
{
    // Both boxes are cleared each time the panel opens, so old passwords never carry over.
    Text2[0]->clear();
    Text2[1]->clear();
    Pic1->show();
    Text2[0]->setFocus();
}

void Fbdus::resetPassword()
{
    const QString key = Label2[0]->text();
    const QString code = Text1[1]->text();
    const QString name = Text1[2]->text();
    const QString password = Text2[0]->text();
    const QString again = Text2[1]->text();
    auto outcome = passwordRefusal(key, code, name, password, again).value_or(Outcome());
    // The leading :: calls the free resetPassword with the same six values already checked by
    // passwordRefusal.
    if (outcome.done()
        && !withConnection(this, [&](Db& db) { outcome = ::resetPassword(db, key, code, name, password, again); }))
        return;
    // On a refusal the panel stays open with its texts, so the user can correct them.
    if (showRefusal(this, outcome))
        return;
    WriteOperationLog(QStringLiteral("密码重置--") + key + QStringLiteral("--") + code + QStringLiteral("--") + name,
                      machineText());
    Prompt::info(QStringLiteral("密码重置成功！"), QStringLiteral("提醒！"), this);
    // The panel is hidden only after a successful reset.
    Pic1->hide();
}
