#pragma once

#include <QTableView>

class GridWidget;

// A pane of a grid's frozen cells, laid over the grid: it shows the grid's model through the
// grid's selection model, draws every cell it shows as a fixed cell (bold, centred, on the
// header's colour) and scrolls only when the grid moves its scroll bars. It never takes the focus;
// the wheel over it scrolls the grid.
class FrozenPane : public QTableView {
    Q_OBJECT
public:
    explicit FrozenPane(GridWidget* grid);

    // The grid decides what is in view; the pane never scrolls on its own.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GridWidget* grid_;
};
