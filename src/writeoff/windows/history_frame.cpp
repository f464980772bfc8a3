/*
 * Builds the 历史核销记录查询 frame: filter boxes over a list grid MSH3 and a detail grid MSH2. search
 * turns the eight filters into a HistorySearch and fills MSH3. Moving the list's current row
 * refills MSH2 through showDetail and fillDetail, and detailRow_ records which list row MSH2
 * belongs to. reverse reads that detail again, calls reverseWriteOff and removes the row from the
 * list. Each read starts by resetting the grid it fills, which also sets detailRow_ back to 0.
 */
#include "writeoff/windows/history_frame.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/windows/export.h"
#include "common/grid/grid_widget.h"
#include "common/windows/layouts.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"
#include "writeoff/writeoff_history.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace {
// Grids are reset to one blank data row, not to none, so row 1 always exists and an empty column 0
// in row 1 means no data.
QStringList emptyRow(int cols) { return QStringList(cols, QString()); }
} // namespace

HistoryFrame::HistoryFrame(QWidget* parent) : QGroupBox(QStringLiteral("历史核销记录查询"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // Text1[0..1] hold the write-off date range, [2..3] the voucher date range, [4] the serial and
    // [5] the number, as placed in the grid layout below.
    for (int i = 0; i < 6; ++i) {
        Text1[i] = new QLineEdit(Frame2);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        Combo2[i] = new QComboBox(Frame2);
        Combo2[i]->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
        // Editable with NoInsert: a typed name is used as currentText but never added to the item
        // list.
        Combo2[i]->setEditable(true);
        Combo2[i]->setInsertPolicy(QComboBox::NoInsert);
    }
    Command9 = makeNamedButton(Frame2, QStringLiteral("清 空"), QStringLiteral("Command9"));

    auto* filters = new QGridLayout(Frame2);
    const auto label = [&](const QString& text) { return new QLabel(text, Frame2); };
    filters->addWidget(label(QStringLiteral("核销日期")), 0, 0, Qt::AlignRight);
    filters->addWidget(Text1[0], 0, 1);
    filters->addWidget(label(QStringLiteral("至")), 0, 2);
    filters->addWidget(Text1[1], 0, 3);
    filters->addWidget(label(QStringLiteral("单据日期")), 0, 4, Qt::AlignRight);
    filters->addWidget(Text1[2], 0, 5);
    filters->addWidget(label(QStringLiteral("至")), 0, 6);
    filters->addWidget(Text1[3], 0, 7);
    filters->addWidget(label(QStringLiteral("客商名称")), 1, 0, Qt::AlignRight);
    filters->addWidget(Combo2[1], 1, 1, 1, 3);
    filters->addWidget(label(QStringLiteral("单据序列")), 1, 4, Qt::AlignRight);
    filters->addWidget(Text1[4], 1, 5);
    filters->addWidget(label(QStringLiteral("单据号码")), 1, 6);
    filters->addWidget(Text1[5], 1, 7);
    filters->addWidget(label(QStringLiteral("核销类型")), 0, 8, Qt::AlignRight);
    filters->addWidget(Combo2[0], 0, 9);
    filters->addWidget(Command9, 1, 9);

    Command8 = makeNamedButton(this, QStringLiteral("查 询"), QStringLiteral("Command8"));
    Command6 = makeNamedButton(this, QStringLiteral("反核销"), QStringLiteral("Command6"));
    Command7 = makeNamedButton(this, QStringLiteral("退 出"), QStringLiteral("Command7"));

    MSH3 = new GridWidget(this);
    MSH3->setObjectName(QStringLiteral("MSH3"));
    Command13 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command13"));
    MSH2 = new GridWidget(this);
    MSH2->setObjectName(QStringLiteral("MSH2"));
    Command10 = makeNamedButton(this, QStringLiteral("导 出"), QStringLiteral("Command10"));
    MSH3->setTextColumn(1);
    MSH3->setTabKeyNavigation(false);
    MSH2->setTabKeyNavigation(false);
    for (int c : {1, 6, 10})
        MSH2->setTextColumn(c);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command8);
    buttons->addWidget(Command6);
    buttons->addWidget(Command7);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2, 1);
    top->addLayout(buttons);

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(MSH3, 1);
    listSide->addWidget(Command13, 0, Qt::AlignRight);
    auto* detailSide = new QVBoxLayout;
    detailSide->addWidget(MSH2, 1);
    detailSide->addWidget(Command10, 0, Qt::AlignRight);
    auto* grids = new QHBoxLayout;
    grids->addLayout(listSide, 2);
    grids->addLayout(detailSide, 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);

    setTabOrderAlong({Text1[0], Text1[1], Text1[2], Text1[3], Combo2[0], Combo2[1], Text1[4], Text1[5], Command9,
                      Command8, Command6, Command7, MSH3, Command13, MSH2, Command10});

    connect(Command8, &QPushButton::clicked, this, &HistoryFrame::search);
    connect(Command6, &QPushButton::clicked, this, &HistoryFrame::reverse);
    // 退 出 only hides the frame; the owning window watches that Hide event to give focus back.
    connect(Command7, &QPushButton::clicked, this, &QWidget::hide);
    connect(Command9, &QPushButton::clicked, this, &HistoryFrame::clearBoxes);
    // The detail follows the list's current row, whether a click, an arrow key or Page Up/Down
    // moved it, so that 反核销 reverses what the user sees.
    connect(MSH3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Fires only for a valid index on a different row, so a model reset or a column
                // move does not reread the detail.
                if (now.isValid() && now.row() != before.row())
                    showDetail();
            });
    // A click that moved the row has shown its detail already; a click on the header clears it.
    connect(MSH3, &GridWidget::gridClicked, this, [this](int row) {
        // Example: a click on row 3 when detailRow_ is already 3 does nothing, because
        // currentRowChanged filled it; if a failed read left detailRow_ at 0, the same click reads
        // it again.
        if (row < 1 || row != detailRow_)
            showDetail();
    });
    connect(Command13, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH3, QStringLiteral("核销记录")); });
    connect(Command10, &QPushButton::clicked, this, [this] { runGridExport(this, *MSH2, QStringLiteral("核销明细")); });
}

void HistoryFrame::InitWriteOffListGrid()
{
    MSH3->setHeaders(historyListHeaders());
    MSH3->setDataRows({emptyRow(4)});
    MSH3->setColWidth(0, 1500);
    MSH3->setColWidth(1, 2100);
}

void HistoryFrame::InitWriteOffDetailGrid()
{
    MSH2->setHeaders(historyDetailHeaders());
    MSH2->setDataRows({emptyRow(12)});
    // The detail is blank now; only a successful fillDetail sets detailRow_ again.
    detailRow_ = 0;
    LoadGridLayout(*MSH2, detailLayoutCode(), 300000);
}

void HistoryFrame::open()
{
    show();
    raise();
    // clearBoxes empties only the six line edits; both combo boxes keep their text.
    clearBoxes();
    const QDate today = QDate::currentDate();
    // Example: opened on day D, the write-off range becomes D−30 to D+1.
    Text1[0]->setText(dateText(today.addDays(-30)));
    Text1[1]->setText(dateText(today.addDays(1)));
}

void HistoryFrame::clearBoxes()
{
    for (QLineEdit* box : Text1)
        box->clear();
}

void HistoryFrame::search()
{
    // Both grids are reset first, so a refused or failed search leaves them blank rather than
    // showing the previous results.
    InitWriteOffListGrid();
    InitWriteOffDetailGrid();
    HistoryInput in;
    in.kind = Combo2[0]->currentText();
    in.writeOffFrom = Text1[0]->text();
    in.writeOffTo = Text1[1]->text();
    in.voucherFrom = Text1[2]->text();
    in.voucherTo = Text1[3]->text();
    in.customer = Combo2[1]->currentText();
    in.serial = Text1[4]->text();
    in.number = Text1[5]->text();
    const HistorySearch s = buildHistorySearch(in);
    // A refused outcome is reported to the user and no query runs.
    if (showRefusal(this, s.outcome))
        return;
    // runGuarded reports whether the body ran without a database failure.
    runGuarded(this, [&] {
        Db db(loginState().ConnString, 300000);
        auto rows = historyRows(db, s, in.kind);
        // An empty result keeps the blank row, so the list then reads as having no data.
        if (!rows.empty())
            MSH3->setDataRows(std::move(rows));
    });
}

bool HistoryFrame::fillDetail(int row)
{
    // Always clears first: after a failed read the detail stays blank and detailRow_ stays 0.
    InitWriteOffDetailGrid();
    const bool read = runGuarded(this, [&] {
        Db db(loginState().ConnString, 300000);
        // Columns 2 and 1 of the list row are the keys, in the same order reverse passes them to
        // reverseWriteOff.
        MSH2->setDataRows(writeOffDetail(db, MSH3->TextMatrix(row, 2), MSH3->TextMatrix(row, 1)));
    });
    if (read)
        detailRow_ = row;
    return read;
}

void HistoryFrame::showDetail()
{
    InitWriteOffDetailGrid();
    // Nothing is read while the list holds only the blank placeholder row.
    if (MSH3->Rows() < 2 || MSH3->TextMatrix(1, 0).isEmpty())
        return;
    const int row = MSH3->Row();
    if (row < 1)
        return;
    fillDetail(row);
}

void HistoryFrame::reverse()
{
    const QString refusal = QStringLiteral("请选择反核销记录！");
    const int row = MSH3->Row();
    // Column 0 of the row must read as a date, which rules out the header and the blank
    // placeholder row.
    if (MSH3->Rows() < 2 || MSH3->TextMatrix(1, 0).isEmpty() || row < 1 || !readsAsDate(MSH3->TextMatrix(row, 0))) {
        Prompt::info(refusal, QStringLiteral("提示！"), this);
        return;
    }
    // The detail is read again now, so what is given back belongs to the number being removed.
    if (!fillDetail(row))
        return;
    // A number with no records shown is refused rather than reversed.
    if (MSH2->Rows() < 2 || MSH2->TextMatrix(1, 0).isEmpty()) {
        Prompt::info(refusal, QStringLiteral("提示！"), this);
        return;
    }
    int reversed = 0;
    if (!runGuarded(this, [&] {
            Db db(loginState().ConnString, 300000);
            reversed = reverseWriteOff(db, MSH3->TextMatrix(row, 2), MSH3->TextMatrix(row, 1));
        }))
        return;
    // Zero means the database changed nothing for this number, so the list is left as it is.
    if (reversed == 0) {
        Prompt::info(refusal, QStringLiteral("提示！"), this);
        return;
    }
    // The list is rebuilt from the other rows' texts, and the detail of the removed number is
    // cleared. Example: Rows() is 4 and row 2 is reversed, so rows 1 and 3 remain and the list
    // becomes the header plus 2 rows.
    InitWriteOffDetailGrid();
    std::vector<QStringList> rows;
    for (int r = 1; r < MSH3->Rows(); ++r)
        if (r != row)
            rows.push_back(MSH3->gridModel()->rowTexts(r));
    MSH3->setDataRows(std::move(rows));
}
