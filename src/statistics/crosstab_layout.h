#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One row of the detail result: the vertical values in the order of the vertical dimensions, the
// horizontal value's place among the horizontal values (0 for the first), and the two sums as
// the values of their number texts (an empty sum is 0).
struct DetailRow {
    QStringList verticals;
    int pair = 0;
    double quantity = 0;
    double amount = 0;
};

// What the statistics statement gives the layout: the horizontal values in the database's order
// and the detail rows in the order of the vertical values.
struct CrossTabData {
    QStringList horizontal;
    std::vector<DetailRow> rows;
};

// The finished grid: every cell as text, rows 0 and 1 the two header rows.
struct CrossTabGrid {
    enum RowKind { Header = -1, Detail = 0 }; // a subtotal row of level L has kind L (1: grand total)

    std::vector<QStringList> cells;
    std::vector<int> rowKinds;
    std::vector<int> widths;     // per column, twips; -1 where no width is set
    std::vector<int> alignments; // per column, 4 (centred) for a column holding 是/否, else 0
    int fixedRows = 2;
    int fixedCols = 0;
};

// Lays out the cross-tab: the vertical columns on the left, a 数量/金额 pair per horizontal
// value, a subtotal row after each group of every level but the first, the grand total at the
// bottom and the total pair at the right. Subtotal rows are known by the place the layout gave
// them, never by their text, so a real value "小计" is summed like any other. With prices not
// required the amount columns get width 0 and the others 1000. Time and memory are linear in
// the size of the grid.
CrossTabGrid layOutCrossTab(const CrossTabData& data, const QStringList& verticalCaptions, bool pricesRequired);

// Whether the parameter text of 单据需要填写价格 asks for prices: it does unless it reads as 0.
bool pricesRequiredBy(const QString& parameterText);
