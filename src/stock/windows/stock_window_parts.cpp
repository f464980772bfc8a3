/*
 * Creates the goods filter boxes with fixed object names, places them as label/box pairs in a grid
 * and reads or clears them; create must run first, since the other methods dereference the
 * pointers it sets.
 */
#include "stock/windows/stock_window_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* makeNamedLineEdit(QWidget* parent, const QString& objectName)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    return box;
}

QComboBox* makeNamedCombo(QWidget* parent, const QString& objectName)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Editable with NoInsert: the typed text is used as the filter but is never added to the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(120);
    return combo;
}

void GoodsFilterBoxes::create(QWidget* parent)
{
    code = makeNamedLineEdit(parent, QStringLiteral("Text1(7)"));
    name = makeNamedLineEdit(parent, QStringLiteral("Text1(6)"));
    remark = makeNamedLineEdit(parent, QStringLiteral("Text1(9)"));
    type = makeNamedCombo(parent, QStringLiteral("Combo1(2)"));
}

void GoodsFilterBoxes::addTo(QGridLayout* grid, int row) const
{
    QWidget* parent = code->parentWidget();
    const std::pair<const char*, QWidget*> pairs[] = {
        {"商品编码", code}, {"商品名称", name}, {"商品备注", remark}, {"商品类型", type}};
    for (int i = 0; i < 4; ++i) {
        // Pair i goes to row + i/2, columns (i%2)*2 and the next one: with row 0, 商品名称 lands on
        // row 0, columns 2-3, and 商品类型 on row 1, columns 2-3.
        grid->addWidget(new QLabel(QString::fromUtf8(pairs[i].first), parent), row + i / 2, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(pairs[i].second, row + i / 2, (i % 2) * 2 + 1);
    }
}

GoodsFilters GoodsFilterBoxes::filters() const
{
    return {code->text(), name->text(), remark->text(), type->currentText()};
}

// The type combo is left alone here; loadCommon clears and refills it separately.
void GoodsFilterBoxes::clear()
{
    code->clear();
    name->clear();
    remark->clear();
}
