#pragma once

// Small readers shared by the master-data window tests.
#include "common/grid/grid_widget.h"
#include "fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>

// The operation log's action texts, oldest first.
inline QStringList logActions(const TestDb& t)
{
    QStringList out;
    for (const TextRow& r : t.rows("SELECT dowhy FROM bdusjl ORDER BY rowid"))
        out << r.at(0);
    return out;
}

// The object name of the control that has the focus (a combo box's line edit counts as the combo).
inline QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    while (f && f->objectName().isEmpty())
        f = f->parentWidget();
    return f ? f->objectName() : QString();
}

inline QStringList comboItems(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

inline QStringList headersOf(const GridWidget& g)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(0, c);
    return out;
}

// The first data row whose cell in the column holds the text, or -1.
inline int gridRowWith(const GridWidget& g, int col, const QString& text)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, col) == text)
            return r;
    return -1;
}
