/*
 * Builds the operation-log window: a condition row (start date, end date, operator, content, 查询),
 * the log grid, and a bottom row with tips and the export and exit buttons. The constructor lays
 * out the widgets, connects the buttons and then calls load. load fills the dates with the last
 * thirty days, loads every log row into the grid and the user names into the operator combo, then
 * applies the stored grid layout. search passes the four condition texts to buildLogSearch and,
 * unless that refuses, refills the grid with its SQL and binds. closingWork saves the layout under
 * the same code that load reads.
 */
#include "admin/windows/log_viewer.h"

#include "admin/log_search.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/login_state.h"
#include "common/windows/export.h"
#include "common/windows/layouts.h"
#include "common/windows/prompt.h"
#include "common/windows/tips_frame.h"
#include "common/windows/window_helpers.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace {
// Passed to SaveGridLayout when the window closes.
constexpr int kUnsetWidth = 1200;
// The widths the grid is built with (twips), wide enough for a time stamp and a machine text.
constexpr int kBuiltWidths[] = {2700, 2100, 4800, 3900};
}

Fbdusjl::Fbdusjl(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("Fbdusjl"));
    setWindowTitle(QStringLiteral("系统操作日志"));

    MSH1 = new GridWidget(this);
    MSH1->setObjectName(QStringLiteral("MSH1"));

    Frame1 = new QGroupBox(QStringLiteral("查询条件"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Text1[0] and Text1[1] hold the start and end date and Text1[2] the content filter, as placed
    // by addField below; only the two dates are centred.
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(Frame1);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    Text1[0]->setAlignment(Qt::AlignCenter);
    Text1[1]->setAlignment(Qt::AlignCenter);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable with NoInsert: any operator name can be typed, pressing Enter does not add it to
    // the list, and currentText() carries the typed text to search.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Command1 = makeNamedButton(Frame1, QStringLiteral("查询"), QStringLiteral("Command1"));

    auto* conditions = new QGridLayout(Frame1);
    conditions->setHorizontalSpacing(8);
    // Each field puts its caption in column col and its box in col + 1 on row 0, so the four
    // fields fill columns 0 to 7 and the button sits in column 8.
    const auto addField = [&](int col, const QString& caption, QWidget* box, int minWidth) {
        conditions->addWidget(new QLabel(caption, Frame1), 0, col, Qt::AlignRight);
        conditions->addWidget(box, 0, col + 1);
        box->setMinimumWidth(minWidth);
    };
    addField(0, QStringLiteral("开始日期"), Text1[0], 150);
    addField(2, QStringLiteral("截止日期"), Text1[1], 150);
    addField(4, QStringLiteral("操作人员"), Combo1, 120);
    addField(6, QStringLiteral("操作内容"), Text1[2], 160);
    conditions->addWidget(Command1, 0, 8);
    // Column 7 holds Text1[2], so the content box takes all spare width while the other boxes keep
    // their minimum widths.
    conditions->setColumnStretch(7, 1);

    Command2 = makeNamedButton(this, QStringLiteral("导出"), QStringLiteral("Command2"));
    Command3 = makeNamedButton(this, QStringLiteral("删除"), QStringLiteral("Command3"));
    Command3->setEnabled(false);
    Command4 = makeNamedButton(this, QStringLiteral("退出"), QStringLiteral("Command4"));

    Frame2 = makeTipsFrame(this, QStringLiteral("Frame2"),
                           {QStringLiteral("1、用于查询所有用户在系统中的操作记录. "),
                            QStringLiteral("2、操作日志记录：IP地址、机器名、操作用户、操作内容."),
                            QStringLiteral("3、系统会自动记住你上一次在该界面的工作习惯.")});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame2, 1);
    buttons->addStretch();
    buttons->addWidget(Command2, 0, Qt::AlignBottom);
    buttons->addWidget(Command3, 0, Qt::AlignBottom);
    buttons->addWidget(Command4, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(MSH1, 1);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &Fbdusjl::search);
    connect(Command2, &QPushButton::clicked, this, &Fbdusjl::exportGrid);
    connect(Command4, &QPushButton::clicked, this, &ChildWindow::closeWindow);

    // Runs last because load writes to the date boxes, the combo, the grid and Frame2, which must
    // all exist by then.
    load();
}

void Fbdusjl::load()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The range ends now and starts at the same clock time thirty days earlier; for example,
    // opened at 10:15, both boxes show 10:15.
    Text1[0]->setText(dateTimeText(now.addDays(-30)));
    Text1[1]->setText(dateTimeText(now));
    Text1[2]->clear();
    Frame2->setVisible(loginState().showTips());
    // loaded is false when withConnection did not finish the work; the grid then still gets its
    // captions, and no stored layout is applied.
    const bool loaded = withConnection(this, [&](Db& db) {
        MSH1->fillFromQuery(db, allLogRowsSql());
        // Called after fillFromQuery so the captions replace whatever the query left in the header
        // row.
        SetLogGridHeaders();
        // Stops at the smaller of the grid's column count and the four built widths: a six-column
        // grid gets widths on columns 0 to 3 only, a three-column grid on 0 to 2.
        for (int c = 0; c < MSH1->Cols() && c < int(std::size(kBuiltWidths)); ++c)
            MSH1->setColWidth(c, kBuiltWidths[c]);
        Combo1->clear();
        Combo1->clearEditText();
        for (const TextRow& row : db.rows(QStringLiteral("SELECT usmc FROM bduser ORDER BY xulie")))
            Combo1->addItem(row.value(0));
        // The first addItem on an empty combo makes that item current, so the index is reset to -1
        // and the edit text cleared again, leaving the operator blank and the search open to all
        // users.
        Combo1->setCurrentIndex(-1);
        Combo1->clearEditText();
    });
    if (!loaded) {
        SetLogGridHeaders();
        return;
    }
    // Only reached after a successful load, and after the built widths, so whatever the stored
    // layout sets takes their place.
    LoadGridLayout(*MSH1, layoutCode());
}

// When the column count differs from the caption count, setHeaders replaces the headers outright;
// otherwise only the texts of row 0 are rewritten and the columns are left as they are.
void Fbdusjl::SetLogGridHeaders()
{
    const QStringList headers = logGridHeaders();
    if (MSH1->Cols() != headers.size()) {
        MSH1->setHeaders(headers);
        return;
    }
    for (int c = 0; c < headers.size(); ++c)
        MSH1->setTextMatrix(0, c, headers.at(c));
}

void Fbdusjl::search()
{
    // The texts go in the order start date, end date, operator, content; the operator is the
    // combo's edit text, so a typed name that is not in the list is used as typed.
    const LogSearch s = buildLogSearch({Text1[0]->text(), Text1[1]->text(), Combo1->currentText(), Text1[2]->text()});
    // showRefusal returns true when it has shown a refusal; the grid then keeps its current rows.
    if (showRefusal(this, s.outcome))
        return;
    withConnection(this, [&](Db& db) {
        MSH1->fillFromQuery(db, s.sql, s.binds);
        SetLogGridHeaders();
    });
}

void Fbdusjl::exportGrid() { runGridExport(this, *MSH1, QStringLiteral("系统操作日志")); }

// Saves under layoutCode(), the same key load passes to LoadGridLayout, so the next opening
// restores what was left here.
void Fbdusjl::closingWork() { SaveGridLayout(*MSH1, layoutCode(), kUnsetWidth); }
