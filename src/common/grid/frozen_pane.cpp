#include "common/grid/frozen_pane.h"

#include "common/grid/grid_widget.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

class FixedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->displayAlignment = Qt::AlignCenter;
        option->backgroundBrush = option->palette.button();
        // Fixed cells never show the selection or the cursor.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    }
};

} // namespace

FrozenPane::FrozenPane(GridWidget* grid) : QTableView(grid), grid_(grid)
{
    // Set up before the model arrives: row settings then touch no rows.
    GridWidget::setUpView(*this);
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setItemDelegate(new FixedCellDelegate(this));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    setModel(grid->model());
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(grid->selectionModel());
    delete own;
}

void FrozenPane::scrollTo(const QModelIndex&, ScrollHint) {}

// A press or drag on the pane moves the grid's cursor, which must not scroll the cells under the
// mouse away (as the grid does not for a click on its own cells).
void FrozenPane::mousePressEvent(QMouseEvent* event)
{
    const bool scrolls = grid_->hasAutoScroll();
    grid_->setAutoScroll(false);
    QTableView::mousePressEvent(event);
    grid_->setAutoScroll(scrolls);
}

void FrozenPane::mouseMoveEvent(QMouseEvent* event)
{
    const bool scrolls = grid_->hasAutoScroll();
    grid_->setAutoScroll(false);
    QTableView::mouseMoveEvent(event);
    grid_->setAutoScroll(scrolls);
}

void FrozenPane::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(grid_->viewport(), event); }
