#pragma once

#include "stock/goods_filters.h"

#include <QList>
#include <QObject>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// The goods filter boxes of the stock report windows: Text1(7) 商品编码, Text1(6) 商品名称,
// Text1(9) 商品备注 and the editable Combo1(2) 商品类型, laid out in a grid of label/box pairs.
struct GoodsFilterBoxes {
    QLineEdit* code = nullptr;   // Text1(7)
    QLineEdit* name = nullptr;   // Text1(6)
    QLineEdit* remark = nullptr; // Text1(9)
    QComboBox* type = nullptr;   // Combo1(2)

    void create(QWidget* parent);
    // Puts the pairs into the grid from the given row, two pairs a row.
    void addTo(QGridLayout* grid, int row) const;
    GoodsFilters filters() const;
    void clear();
};

QLineEdit* makeNamedLineEdit(QWidget* parent, const QString& objectName);
QComboBox* makeNamedCombo(QWidget* parent, const QString& objectName);

// Enter released in a box of the chain moves the focus to the next one; the last one (a button
// that clicks on Enter) ends the chain. Tab follows the same order.
class EnterChain : public QObject {
public:
    EnterChain(QObject* parent, const QList<QWidget*>& chain);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> chain_;
};
