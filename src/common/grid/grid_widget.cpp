/*
 * A read-only QTableView over a GridModel that speaks in grid coordinates, with row 0 as the
 * header row and grid row r shown as view row r-1. Column widths are kept in twips in widths_ and
 * applied again after every model reset. The applying_ flag marks sizing done by the grid itself,
 * so that only other resizes are written back. Clicks, keys and Tab become the grid's own signals
 * and focus moves. Frozen rows and columns are drawn by three FrozenPane overlays made on first
 * use, kept in step through header resizes, scroll bars and model resets, and placed anew on every
 * relayout.
 */
#include "common/grid/grid_widget.h"

#include "common/grid/frozen_pane.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

GridWidget::GridWidget(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    setUpView(*this);

    connect(model_, &QAbstractItemModel::modelReset, this, &GridWidget::resetColumnState);
    // Every resize of a grid column reaches here; only one the grid did not make itself is stored,
    // turned from pixels into twips (80 px to 1200). The panes follow in every case.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (col < 0 || col >= int(widths_.size()))
            return;
        if (!applying_)
            widths_[size_t(col)] = size * kTwipsPerPixel;
        followColumn(col);
    });
    connect(this, &QTableView::clicked, this, &GridWidget::reportClick);
    connect(this, &QTableView::doubleClicked, this, &GridWidget::reportDoubleClick);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridWidget::reportHeaderClick);
}

void GridWidget::setUpView(QTableView& view)
{
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setAlternatingRowColors(true);
    view.setWordWrap(false);
    view.setTabKeyNavigation(false);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get one fixed height, the font's line height plus 8 pixels, and can't be dragged.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 8);
    view.verticalHeader()->setVisible(false);
    view.horizontalHeader()->setSectionsClickable(true);
    view.horizontalHeader()->setHighlightSections(false);
    view.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void GridWidget::reportClick(const QModelIndex& index)
{
    headerRow_ = -1;
    emit gridClicked(index.row() + 1, index.column());
}

void GridWidget::reportHeaderClick(int col)
{
    // Remembers the column so that Row() gives 0 and Col() this column until the cursor moves or a
    // cell is clicked.
    headerRow_ = col;
    emit gridClicked(0, col);
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The cursor moved by key or by the program: the caption row clicked before is left.
    headerRow_ = -1;
    QTableView::currentChanged(current, previous);
}

void GridWidget::reportDoubleClick(const QModelIndex& index) { emit gridDoubleClicked(index.row() + 1, index.column()); }

void GridWidget::resetColumnState()
{
    // Columns kept through a reset keep their width; added ones start at -1, the header's default
    // size.
    widths_.resize(size_t(model_->Cols()), -1);
    for (int c = 0; c < model_->Cols(); ++c)
        applyWidth(c);
}

void GridWidget::applyWidth(int col)
{
    // Stops the sectionResized handler storing the pixel width back: a column at -1 stays -1
    // instead of becoming its default size times 15.
    applying_ = true;
    const int w = widths_[size_t(col)];
    if (w == 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        // 1500 twips give 100 pixels; widths under 15 twips still give 1 pixel.
        setColumnWidth(col, w < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, w / kTwipsPerPixel));
    }
    applying_ = false;
    followColumn(col);
}

void GridWidget::setRows(int rows) { model_->setRows(rows); }
void GridWidget::setCols(int cols) { model_->setCols(cols); }
void GridWidget::setHeaders(const QStringList& headers) { model_->setHeaders(headers); }
void GridWidget::setDataRows(std::vector<QStringList> rows) { model_->setDataRows(std::move(rows)); }
void GridWidget::fillFromQuery(Db& db, const QString& sql, const QVariantList& binds)
{
    model_->fillFromQuery(db, sql, binds);
}

int GridWidget::ColWidth(int col) const
{
    return col >= 0 && col < int(widths_.size()) ? widths_[size_t(col)] : -1;
}

void GridWidget::setColWidth(int col, int twips)
{
    if (col < 0 || col >= int(widths_.size()))
        return;
    widths_[size_t(col)] = twips;
    applyWidth(col);
}

int GridWidget::RowHeight(int row) const
{
    if (row <= 0 || row >= Rows())
        return row == 0 ? horizontalHeader()->height() * kTwipsPerPixel : -1;
    return isRowHidden(row - 1) ? 0 : rowHeight(row - 1) * kTwipsPerPixel;
}

void GridWidget::setRowHeight(int row, int twips)
{
    if (row <= 0 || row >= Rows())
        return;
    // Only visibility follows the value: 0 hides the view row, any other value shows it at the
    // fixed row height.
    setRowHidden(row - 1, twips == 0);
    if (!topPane_)
        return;
    // The panes must hide the same rows as the grid so that their rows line up with it.
    for (FrozenPane* pane : {topPane_, leftPane_, cornerPane_})
        pane->setRowHidden(row - 1, twips == 0);
    placeFrozenPanes();
}

void GridWidget::setTextColumn(int col, bool isText)
{
    if (col < 0)
        return;
    // The list grows on demand; columns never set read as not text.
    if (size_t(col) >= textColumns_.size())
        textColumns_.resize(size_t(col) + 1, false);
    textColumns_[size_t(col)] = isText;
}

bool GridWidget::isTextColumn(int col) const
{
    return col >= 0 && size_t(col) < textColumns_.size() && textColumns_[size_t(col)];
}

int GridWidget::Row() const
{
    if (headerRow_ >= 0)
        return 0;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GridWidget::Col() const
{
    if (headerRow_ >= 0)
        return headerRow_;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

int GridWidget::RowSel() const { return Row(); }

void GridWidget::setCurrentCell(int row, int col)
{
    headerRow_ = -1;
    // Out-of-range cells leave the current index as it was, but the header state is cleared in
    // every case.
    if (row >= 1 && row < Rows() && col >= 0 && col < Cols())
        setCurrentIndex(model_->index(row - 1, col));
}

void GridWidget::setEditsByKey(bool on)
{
    editsByKey_ = on;
    // Lets the view receive inputMethodEvent with composed text.
    if (on)
        setAttribute(Qt::WA_InputMethodEnabled);
}

bool GridWidget::emitEditKey(const QString& typed)
{
    const QModelIndex i = currentIndex();
    if (!editsByKey_ || !i.isValid())
        return false;
    // The key acts on the cell with the cursor, even after a click on the caption row.
    headerRow_ = -1;
    emit editKeyPressed(i.row() + 1, i.column(), typed);
    return true;
}

void GridWidget::keyPressEvent(QKeyEvent* event)
{
    // Shift counts as plain, so capital letters and shifted symbols still open the editor.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    const QString text = event->text();
    // Space keeps selecting lines; any other printable character starts the editor with it.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && key != Qt::Key_Space;
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
    // Enter and F2 send an empty string; a typed character is sent as the editor's first text.
    if (plain && (opens || typed) && emitEditKey(opens ? QString() : text)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method (Chinese names) starts the editor as a typed key does.
    if (!event->commitString().isEmpty() && emitEditKey(event->commitString())) {
        event->accept();
        return;
    }
    QTableView::inputMethodEvent(event);
}

bool GridWidget::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    // Checked first because a hidden focus widget fails the visibility test below.
    if (focus && isAncestorOf(focus) && focus->isHidden()) {
        // An editor on the grid was hidden while it had the focus: the cursor comes back to the grid.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus && focus->isVisible() && (focus == this || isAncestorOf(focus))) {
        // With no other control in reach, Qt's own handling is used.
        if (QWidget* target = controlBeside(next)) {
            target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QTableView::focusNextPrevChild(next);
}

QWidget* GridWidget::controlBeside(bool next) const
{
    // Tab stays inside the window (or the frame of a child window) the grid lies in.
    const QWidget* scope = this;
    // Climbs to the nearest window or child window frame; a target must lie inside it.
    while (scope->parentWidget() && !scope->isWindow() && scope->windowType() != Qt::SubWindow)
        scope = scope->parentWidget();
    QWidget* w = const_cast<GridWidget*>(this);
    for (;;) {
        // Walks the focus chain from the grid; getting back to the grid, or to the end, means no
        // control qualifies.
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return nullptr;
        // Skips the grid's own children (editors and frozen panes), widgets outside the scope and
        // widgets that pass focus to a proxy.
        if (isAncestorOf(w) || !scope->isAncestorOf(w) || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisible())
            return w;
    }
}

void GridWidget::setFixedRows(int rows)
{
    // The header row always counts as fixed.
    fixedRows_ = std::max(1, rows);
    updateFrozenPanes();
}

void GridWidget::setFixedCols(int cols)
{
    fixedCols_ = std::max(0, cols);
    updateFrozenPanes();
}

// FixedRows counts the header row, which is not a view row: FixedRows 3 freezes 2 view rows, or
// only 1 if the grid has one.
int GridWidget::frozenRows() const { return std::min(fixedRows_ - 1, model_->rowCount()); }

int GridWidget::frozenCols() const { return std::min(fixedCols_, model_->Cols()); }

int GridWidget::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < frozenCols(); ++c)
        width += columnWidth(c);
    return width;
}

int GridWidget::frozenHeight() const
{
    int height = 0;
    for (int r = 0; r < frozenRows(); ++r)
        height += rowHeight(r);
    return height;
}

void GridWidget::updateFrozenPanes()
{
    // The panes are made once, when the grid first freezes anything, and kept: a grid going back
    // to no frozen cells hides them.
    if (!topPane_ && (fixedRows_ > 1 || fixedCols_ > 0)) {
        // The top pane scrolls only sideways, the left pane only up and down with its captions
        // shown, and the corner pane not at all.
        topPane_ = makePane(false, Qt::Horizontal);
        leftPane_ = makePane(true, Qt::Vertical);
        cornerPane_ = makePane(false, {});
    }
    if (!topPane_)
        return;
    for (FrozenPane* pane : {topPane_, leftPane_, cornerPane_})
        syncPane(pane);
    placeFrozenPanes();
}

FrozenPane* GridWidget::makePane(bool withHeader, Qt::Orientations follows)
{
    auto* pane = new FrozenPane(this);
    pane->horizontalHeader()->setVisible(withHeader);
    connect(pane, &QTableView::clicked, this, &GridWidget::reportClick);
    connect(pane, &QTableView::doubleClicked, this, &GridWidget::reportDoubleClick);
    connect(pane->horizontalHeader(), &QHeaderView::sectionClicked, this, &GridWidget::reportHeaderClick);
    // A border of a frozen column dragged in the pane's captions sizes the grid's column.
    connect(pane->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Skips the grid's own syncing and sizes already equal, so the change does not loop back;
        // the grid's handler then stores the width and resizes every pane.
        if (!applying_ && col < frozenCols() && !isColumnHidden(col) && size != columnWidth(col))
            setColumnWidth(col, size);
    });
    const auto follow = [this, pane](QScrollBar* lead, QScrollBar* own) {
        // The pane's bar follows the grid's, one way only.
        connect(lead, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
        // The pane lays itself out later than the grid: it catches up once its range is known.
        connect(own, &QScrollBar::rangeChanged, pane, [lead, own] { own->setValue(lead->value()); });
    };
    if (follows & Qt::Horizontal)
        follow(horizontalScrollBar(), pane->horizontalScrollBar());
    if (follows & Qt::Vertical)
        follow(verticalScrollBar(), pane->verticalScrollBar());
    // A refill resets the pane after the grid has put its widths back.
    connect(model_, &QAbstractItemModel::modelReset, pane, [this, pane] {
        syncPane(pane);
        placeFrozenPanes();
    });
    return pane;
}

void GridWidget::syncPane(FrozenPane* pane)
{
    for (int c = 0; c < model_->Cols(); ++c)
        syncPaneColumn(pane, c);
    // Only the left pane scrolls through the rows; the others show the frozen rows alone.
    const int rows = pane == leftPane_ ? model_->rowCount() : frozenRows();
    // The row-by-row copy runs only when either view hides a row, so a long grid with no hidden
    // rows skips it.
    if (verticalHeader()->hiddenSectionCount() > 0 || pane->verticalHeader()->hiddenSectionCount() > 0)
        for (int r = 0; r < rows; ++r)
            pane->setRowHidden(r, isRowHidden(r));
    // The corner pane keeps its own position; the top pane stays at the top and the left pane at
    // the left edge.
    if (pane != cornerPane_) {
        pane->horizontalScrollBar()->setValue(pane == topPane_ ? horizontalScrollBar()->value() : 0);
        pane->verticalScrollBar()->setValue(pane == leftPane_ ? verticalScrollBar()->value() : 0);
    }
}

void GridWidget::syncPaneColumn(FrozenPane* pane, int col)
{
    // Outside the top pane, columns from FixedCols on are hidden, so the left and corner panes
    // show only frozen columns.
    const bool hidden = isColumnHidden(col) || (pane != topPane_ && col >= fixedCols_);
    // The previous flag is put back rather than cleared, so a call made while the grid is already
    // applying leaves it set.
    const bool applying = applying_;
    applying_ = true;
    pane->setColumnHidden(col, hidden);
    if (!hidden)
        pane->setColumnWidth(col, columnWidth(col));
    applying_ = applying;
}

void GridWidget::followColumn(int col)
{
    if (!topPane_)
        return;
    for (FrozenPane* pane : {topPane_, leftPane_, cornerPane_})
        syncPaneColumn(pane, col);
    // Only a frozen column changes the frozen width, so only then are the panes placed again.
    if (col < frozenCols())
        placeFrozenPanes();
}

void GridWidget::placeFrozenPanes()
{
    if (!topPane_)
        return;
    const QRect area = viewport()->geometry();
    // Clamped to the viewport, so frozen cells wider or taller than the view fill it and no more.
    const int width = std::min(frozenWidth(), area.width());
    const int height = std::min(frozenHeight(), area.height());
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    // The top pane spans the whole viewport width; the corner pane, made last, lies over its
    // frozen columns.
    topPane_->setGeometry(area.left(), area.top(), area.width(), height);
    topPane_->setVisible(height > 0);
    // The left pane also covers the header's frozen captions.
    leftPane_->horizontalHeader()->setFixedHeight(header);
    // With a 24-pixel header and a viewport starting at y 24, the left pane starts at y 0 and is
    // 24 pixels taller than the viewport.
    leftPane_->setGeometry(area.left(), area.top() - header, width, area.height() + header);
    leftPane_->setVisible(width > 0);
    cornerPane_->setGeometry(area.left(), area.top(), width, height);
    cornerPane_->setVisible(width > 0 && height > 0);
}

void GridWidget::updateGeometries()
{
    QTableView::updateGeometries();
    // Qt lays out the viewport and headers here, so the panes are placed again after it.
    placeFrozenPanes();
}

void GridWidget::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!topPane_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    // Positions before Qt's scroll, restored along a frozen axis.
    const int x = across->value();
    const int y = down->value();
    QTableView::scrollTo(index, hint);
    // A hidden or invalid cell has no position to correct.
    if (!index.isValid() || isRowHidden(index.row()) || isColumnHidden(index.column()))
        return;
    // A frozen cell is always in view; any other cell must not end up under the frozen ones.
    // (When the frozen cells fill the whole view there is nowhere else to show it.)
    const int left = frozenWidth();
    const int top = frozenHeight();
    if (index.column() < frozenCols())
        across->setValue(x);
    else if (left < viewport()->width())
        while (across->value() > 0 && columnViewportPosition(index.column()) < left)
            across->setValue(across->value() - 1);
    if (index.row() < frozenRows())
        down->setValue(y);
    else if (top < viewport()->height())
        while (down->value() > 0 && rowViewportPosition(index.row()) < top)
            down->setValue(down->value() - 1);
}
