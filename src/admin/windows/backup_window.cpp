/*
 * Builds the 数据备份恢复 window: two path boxes, each with a picker button, and buttons for backup,
 * restore and compaction. Each action runs a backup function on the file given by
 * databaseFilePath(). A click's Outcome goes through showRefusal. A done backup or restore shows
 * its message and writes an operation log naming the typed path, while a done compaction shows its
 * message and logs nothing. The two pickers share lastChosen_, so each opens at the file last
 * chosen by either.
 */
#include "admin/windows/backup_window.h"

#include "admin/backup.h"
#include "common/machine.h"
#include "common/operation_log.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows a refusal or a failure; true when the action was done.
bool reported(const Outcome& result, QWidget* parent) { return !showRefusal(parent, result); }
} // namespace

Fbdshu::Fbdshu(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdshu"));
    setWindowTitle(QStringLiteral("数据备份恢复"));

    // The note asks for a db1.mdb already in the target folder. backupDestination writes db1.mdb
    // into the folder of the chosen path.
    auto* note = new QLabel(
        QStringLiteral("备份说明：请预先在需要备份的文件夹里建立一个db1.mdb文件，备份时请选择这个文件，软件会自动替换。"), this);
    note->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Command1 = makeNamedButton(this, QStringLiteral("::"), QStringLiteral("Command1"));
    Command2 = makeNamedButton(this, QStringLiteral("备份"), QStringLiteral("Command2"));
    Command4 = makeNamedButton(this, QStringLiteral("::"), QStringLiteral("Command4"));
    Command3 = makeNamedButton(this, QStringLiteral("恢复"), QStringLiteral("Command3"));
    Command5 = makeNamedButton(this, QStringLiteral("数据库压缩"), QStringLiteral("Command5"));
    // The two :: picker buttons are kept narrow so the path boxes get the width.
    Command1->setFixedWidth(40);
    Command4->setFixedWidth(40);

    auto* rows = new QGridLayout;
    rows->addWidget(note, 0, 0, 1, 4);
    rows->addWidget(new QLabel(QStringLiteral("备份路径："), this), 1, 0);
    rows->addWidget(Text1, 1, 1);
    rows->addWidget(Command1, 1, 2);
    rows->addWidget(Command2, 1, 3);
    rows->addWidget(new QLabel(QStringLiteral("恢复路径："), this), 2, 0);
    rows->addWidget(Text2, 2, 1);
    rows->addWidget(Command4, 2, 2);
    rows->addWidget(Command3, 2, 3);
    rows->addWidget(Command5, 3, 3);
    // Column 1 holds the path boxes and takes all the extra width, up to the 720 limit of the box.
    rows->setColumnStretch(1, 1);
    auto* box = new QWidget(this);
    box->setLayout(rows);
    box->setMaximumWidth(720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(box);
    // The stretch keeps the grid at the top of the window.
    layout->addStretch();

    // Each picker writes into its own box but passes its own dialog title.
    connect(Command1, &QPushButton::clicked, this, [this] { pickPath(Text1, QStringLiteral("请选择备份位置!")); });
    connect(Command4, &QPushButton::clicked, this,
            [this] { pickPath(Text2, QStringLiteral("请选择需要恢复的数据库位置!")); });
    connect(Command2, &QPushButton::clicked, this, [this] { backup(); });
    connect(Command3, &QPushButton::clicked, this, [this] { restore(); });
    connect(Command5, &QPushButton::clicked, this, [this] { compact(); });

    // Load.
    Text1->clear();
    Text2->clear();
}

void Fbdshu::pickPath(QLineEdit* box, const QString& title)
{
    Prompt::FileRequest request;
    request.title = title;
    request.filters = {QStringLiteral("所有文件 (*.*)"), QStringLiteral("数据库文件 (*.mdb)")};
    // Index 1 preselects the .mdb filter of the two.
    request.selectedFilter = 1;
    request.presetName = lastChosen_;
    // A cancelled dialog keeps lastChosen_, so the box still gets the previous choice, or an empty
    // text when there was none.
    if (const auto chosen = Prompt::chooseFile(request, this))
        lastChosen_ = *chosen;
    box->setText(lastChosen_);
}

void Fbdshu::backup()
{
    // The path is used as typed, so the log names what the user typed, not the db1.mdb
    // destination.
    const QString typed = Text1->text();
    // On a refusal or failure the message has already been shown, and nothing is logged.
    if (!reported(backupDatabase(databaseFilePath(), typed), this))
        return;
    Prompt::message(QStringLiteral("备份完成!"), QStringLiteral("数据库备份情况"), Prompt::Icon::Information, this);
    WriteOperationLog(QStringLiteral("数据库备份----") + typed, machineText());
}

void Fbdshu::restore()
{
    const QString typed = Text2->text();
    // On a refusal or failure the message has already been shown, and nothing is logged.
    if (!reported(restoreDatabase(databaseFilePath(), typed), this))
        return;
    Prompt::message(QStringLiteral("已恢复上次备份!"), QStringLiteral("数据库恢复情况"), Prompt::Icon::Information, this);
    WriteOperationLog(QStringLiteral("数据库恢复----") + typed, machineText());
}

void Fbdshu::compact()
{
    // makeBackup is false, so no backup.mdb copy is kept first, and compaction writes no log
    // entry.
    if (reported(CompactDbFile(databaseFilePath(), false), this))
        Prompt::info(QStringLiteral("压缩完成！"), QString(), this);
}
