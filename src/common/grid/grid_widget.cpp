#include "common/grid/grid_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>

GridWidget::GridWidget(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    connect(model_, &QAbstractItemModel::modelReset, this, &GridWidget::resetColumnState);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (applying_ || col < 0 || col >= int(widths_.size()))
            return;
        widths_[size_t(col)] = size * kTwipsPerPixel;
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        headerRow_ = -1;
        emit gridClicked(i.row() + 1, i.column());
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        emit gridDoubleClicked(i.row() + 1, i.column());
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        headerRow_ = col;
        emit gridClicked(0, col);
    });
}

void GridWidget::resetColumnState()
{
    widths_.resize(size_t(model_->Cols()), -1);
    for (int c = 0; c < model_->Cols(); ++c)
        applyWidth(c);
}

void GridWidget::applyWidth(int col)
{
    applying_ = true;
    const int w = widths_[size_t(col)];
    if (w == 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, w < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, w / kTwipsPerPixel));
    }
    applying_ = false;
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
    setRowHidden(row - 1, twips == 0);
}

void GridWidget::setTextColumn(int col, bool isText)
{
    if (col < 0)
        return;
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
    if (row >= 1 && row < Rows() && col >= 0 && col < Cols())
        setCurrentIndex(model_->index(row - 1, col));
}

void GridWidget::setEditsByKey(bool on)
{
    editsByKey_ = on;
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
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    const QString text = event->text();
    // Space keeps selecting lines; any other printable character starts the editor with it.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && key != Qt::Key_Space;
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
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
    if (focus && isAncestorOf(focus) && focus->isHidden()) {
        // An editor on the grid was hidden while it had the focus: the cursor comes back to the grid.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus && focus->isVisible() && (focus == this || isAncestorOf(focus))) {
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
    while (scope->parentWidget() && !scope->isWindow() && scope->windowType() != Qt::SubWindow)
        scope = scope->parentWidget();
    QWidget* w = const_cast<GridWidget*>(this);
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return nullptr;
        if (isAncestorOf(w) || !scope->isAncestorOf(w) || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisible())
            return w;
    }
}
