#pragma once

#include "stock/goods_filters.h"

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
