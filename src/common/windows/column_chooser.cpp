/*
 * Builds a hidden panel with two lists, the shown and the hidden column captions of one grid. open
 * fills the lists from the grid's widths and row-0 texts and places the panel over the grid's
 * lower right corner. The arrow buttons move the current item across one at a time. apply turns
 * the hidden list into widths with chosenColumnWidths, sets only the widths that changed and emits
 * applied. The grid is held through a QPointer, so if it is destroyed, apply only hides the panel.
 */
#include "common/windows/column_chooser.h"

#include "common/grid/grid_widget.h"
#include "common/windows/window_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int kShownAgainWidth = 800;
constexpr QSize kPanelSize(440, 320);
} // namespace

std::vector<int> chosenColumnWidths(const std::vector<int>& widths, const QStringList& headers,
                                    const QStringList& hiddenCaptions)
{
    std::vector<int> out = widths;
    // w is an int, so the -0.1 bound just means w >= 0: widths 0 to 9 become 800 and the never-set
    // -1 is kept.
    for (int& w : out)
        if (w > -0.1 && w < 10)
            w = kShownAgainWidth;
    // Matching is by caption text, so every column sharing a hidden caption is hidden, and columns
    // past headers.size() are never hidden. Example: widths {0, 5, 1200, -1}, headers {A, B, C,
    // D}, hidden {C} gives {800, 800, 0, -1}.
    for (const QString& caption : hiddenCaptions)
        for (size_t c = 0; c < out.size(); ++c)
            if (int(c) < headers.size() && headers.at(int(c)) == caption)
                out[c] = 0;
    return out;
}

ColumnChooser::ColumnChooser(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Pic1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    const QString headings[2] = {QStringLiteral("显示"), QStringLiteral("不显示")};
    for (int i = 0; i < 2; ++i) {
        Label5[i] = new QLabel(headings[i], this);
        Label5[i]->setObjectName(QStringLiteral("Label5(%1)").arg(i));
        QFont f = Label5[i]->font();
        f.setBold(true);
        Label5[i]->setFont(f);
        Label5[i]->setAlignment(Qt::AlignCenter);
    }
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));

    Command12 = makeNamedButton(this, QStringLiteral(">"), QStringLiteral("Command12"));
    Command13 = makeNamedButton(this, QStringLiteral("<"), QStringLiteral("Command13"));
    QFont arrows = Command12->font();
    arrows.setBold(true);
    arrows.setPointSizeF(arrows.pointSizeF() * 1.8);
    Command12->setFont(arrows);
    Command13->setFont(arrows);
    Command10 = makeNamedButton(this, QStringLiteral("确 定"), QStringLiteral("Command10"));
    Command11 = makeNamedButton(this, QStringLiteral("取 消"), QStringLiteral("Command11"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label5[0], 0, 0);
    layout->addWidget(Label5[1], 0, 2);
    layout->addWidget(List1, 1, 0, 2, 1);
    layout->addWidget(Command12, 1, 1, Qt::AlignBottom);
    layout->addWidget(Command13, 2, 1, Qt::AlignTop);
    layout->addWidget(List2, 1, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command10);
    buttons->addWidget(Command11);
    buttons->addStretch();
    layout->addLayout(buttons, 3, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->setRowStretch(2, 1);
    resize(kPanelSize);

    connect(Command12, &QPushButton::clicked, this, &ColumnChooser::moveToHidden);
    connect(Command13, &QPushButton::clicked, this, &ColumnChooser::moveToShown);
    connect(Command10, &QPushButton::clicked, this, &ColumnChooser::apply);
    connect(Command11, &QPushButton::clicked, this, &ColumnChooser::cancel);

    hide();
}

QString ColumnChooser::ChooserGridName() const { return grid_ ? grid_->objectName() : QString(); }

void ColumnChooser::open(GridWidget& grid)
{
    grid_ = &grid;
    List1->clear();
    List2->clear();
    // Any width other than 0 counts as shown, the never-set -1 included; each item is the column's
    // row-0 text.
    for (int c = 0; c < grid.Cols(); ++c)
        (grid.ColWidth(c) != 0 ? List1 : List2)->addItem(grid.TextMatrix(0, c));
    placeOverGrid();
    show();
    raise();
}

// Over the lower right corner of the grid, kept inside the window.
void ColumnChooser::placeOverGrid()
{
    QWidget* host = parentWidget();
    if (!host || !grid_)
        return;
    // The panel shrinks to fit a host smaller than 440x320.
    const QSize size = kPanelSize.boundedTo(host->size());
    resize(size);
    const QPoint gridCorner = grid_->mapTo(host, QPoint(grid_->width(), grid_->height()));
    // The grid's corner is clamped to the host before the size is subtracted, and the result to 0.
    // Example: host 1000x600 and grid corner (1200, 500) give x = 1000 - 440 = 560 and y = 500 -
    // 320 = 180.
    move(std::max(0, std::min(gridCorner.x(), host->width()) - size.width()),
         std::max(0, std::min(gridCorner.y(), host->height()) - size.height()));
}

void ColumnChooser::moveSelected(QListWidget& from, QListWidget& to)
{
    QListWidgetItem* item = from.currentItem();
    // Nothing moves unless the current item is also selected; an empty caption is never moved.
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    const int at = from.row(item);
    to.addItem(item->text());
    // takeItem hands the item over to the caller, hence the delete once its text has been copied.
    delete from.takeItem(at);
    if (from.count() == 0) {
        from.setCurrentRow(-1);
        return;
    }
    // The current row stays at the same index, or becomes the new last row when the last one was
    // moved.
    from.setCurrentRow(std::min(at, from.count() - 1));
}

void ColumnChooser::moveToHidden() { moveSelected(*List1, *List2); }
void ColumnChooser::moveToShown() { moveSelected(*List2, *List1); }

void ColumnChooser::apply()
{
    // Hiding comes before the grid check, so 确 定 closes the panel even when its grid is gone.
    hide();
    if (!grid_)
        return;
    GridWidget& grid = *grid_;
    std::vector<int> widths;
    QStringList headers;
    for (int c = 0; c < grid.Cols(); ++c) {
        widths.push_back(grid.ColWidth(c));
        headers << grid.TextMatrix(0, c);
    }
    QStringList hidden;
    for (int i = 0; i < List2->count(); ++i)
        hidden << List2->item(i)->text();
    const std::vector<int> chosen = chosenColumnWidths(widths, headers, hidden);
    // Only changed widths are set, so a column left at -1 or at its old width is not touched.
    for (int c = 0; c < grid.Cols(); ++c)
        if (chosen[size_t(c)] != widths[size_t(c)])
            grid.setColWidth(c, chosen[size_t(c)]);
    emit applied(&grid);
}

void ColumnChooser::cancel() { hide(); }
