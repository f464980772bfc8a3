#include "statistics/crosstab_layout.h"

#include "common/numbers.h"
#include "statistics/cell_numbers.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kEmpty = QStringLiteral("空");
const QString kSubtotal = QStringLiteral("小计");
const QString kGrandTotal = QStringLiteral(" 合计");
const QString kTotal = QStringLiteral("合计");
const QString kQuantity = QStringLiteral("数量");
const QString kAmount = QStringLiteral("金额");

QString shownValue(const QString& text) { return text.isEmpty() ? kEmpty : text; }

// The cell texts of one layout: plainNumber, with the texts of small whole numbers (zero, most
// quantities) made once and shared by every cell that shows them.
class NumberTexts {
public:
    QString operator()(double value)
    {
        if (value >= 0 && value < kShared && std::trunc(value) == value) {
            QString& text = shared_[size_t(value)];
            if (text.isNull())
                text = QString::number(qint64(value));
            return text;
        }
        return plainNumber(value);
    }

private:
    static constexpr int kShared = 4096;
    std::vector<QString> shared_ = std::vector<QString>(kShared);
};

// The body rows while they are built: vertical texts, kind, and the pair values in one block.
class Body {
public:
    Body(int n, int valueCols, size_t expectedRows) : n_(n), valueCols_(valueCols)
    {
        verticals_.reserve(expectedRows);
        kinds_.reserve(expectedRows);
        values_.reserve(expectedRows * size_t(valueCols));
    }

    int size() const { return int(kinds_.size()); }
    int kind(int row) const { return kinds_[size_t(row)]; }
    const QStringList& verticals(int row) const { return verticals_[size_t(row)]; }
    double* values(int row) { return values_.data() + size_t(row) * size_t(valueCols_); }

    int append(QStringList verticals, int kind)
    {
        verticals_.push_back(std::move(verticals));
        kinds_.push_back(kind);
        values_.resize(values_.size() + size_t(valueCols_), 0.0);
        return size() - 1;
    }

    // A subtotal row of level L over the detail rows from `from` to the last row, added from
    // the bottom up; its first L-1 vertical cells are those of the row above it.
    void appendSubtotal(int level, int from)
    {
        const QStringList& above = verticals_.back();
        QStringList texts;
        texts.reserve(n_);
        for (int c = 0; c < n_; ++c)
            texts << (c < level - 1 ? above[c] : kSubtotal);
        const int last = size() - 1;
        const int row = append(std::move(texts), level);
        double* sum = values(row);
        for (int r = last; r >= from; --r) {
            if (kind(r) != CrossTabGrid::Detail)
                continue; // a deeper subtotal
            const double* v = values(r);
            for (int c = 0; c < valueCols_; ++c)
                sum[c] = addToCell(sum[c], v[c]);
        }
    }

    void setFirstVertical(int row, const QString& text) { verticals_[size_t(row)][0] = text; }

private:
    int n_;
    int valueCols_;
    std::vector<QStringList> verticals_;
    std::vector<int> kinds_;
    std::vector<double> values_;
};

} // namespace

bool pricesRequiredBy(const QString& parameterText) { return numericValue(parameterText) != 0; }

CrossTabGrid layOutCrossTab(const CrossTabData& data, const QStringList& verticalCaptions, bool pricesRequired)
{
    const int n = int(verticalCaptions.size());
    const int pairs = int(data.horizontal.size());
    const int pairCols = 2 * pairs;
    const int cols = n + pairCols + 2;

    CrossTabGrid grid;
    grid.fixedCols = n;

    // Header rows: the horizontal values over their pairs, the captions below.
    QStringList top, captions;
    top.reserve(cols);
    captions.reserve(cols);
    for (int c = 0; c < n; ++c) {
        top << QString();
        captions << verticalCaptions[c];
    }
    for (const QString& h : data.horizontal) {
        const QString shown = shownValue(h);
        top << shown << shown;
        captions << kQuantity << kAmount;
    }
    top << kTotal << kTotal;
    captions << kQuantity << kAmount;

    // Most results fill a fair share of their pairs: reserve for one body row per pair's worth
    // of detail rows, and let a sparser result grow.
    Body body(n, pairCols, data.rows.size() / size_t(std::max(1, pairs / 2)) + 16);
    // groupStart[L]: the first body row of the current group of level L (1..n).
    std::vector<int> groupStart(size_t(n) + 1, 0);
    QStringList previous;
    auto closeGroups = [&](int deepest, int highest) {
        for (int level = deepest; level >= highest; --level) {
            body.appendSubtotal(level, groupStart[size_t(level)]);
            for (int l = level; l <= n; ++l)
                groupStart[size_t(l)] = body.size();
        }
    };

    auto vertical = [&](const DetailRow& row, int c) {
        return shownValue(c < row.verticals.size() ? row.verticals[c] : QString());
    };
    for (const DetailRow& row : data.rows) {
        int differs = 0; // the first level that differs, 0 for none
        if (body.size() == 0) {
            differs = n;
        } else {
            for (int c = 0; c < n; ++c)
                if (vertical(row, c) != previous[c]) {
                    differs = c + 1;
                    break;
                }
        }
        if (differs != 0) {
            if (body.size() > 0 && differs < n)
                closeGroups(n, differs + 1);
            QStringList current;
            current.reserve(n);
            for (int c = 0; c < n; ++c)
                current << vertical(row, c);
            previous = current;
            body.append(std::move(current), CrossTabGrid::Detail);
        }
        if (row.pair >= 0 && row.pair < pairs) {
            double* v = body.values(body.size() - 1);
            v[2 * row.pair] = addToCell(v[2 * row.pair], row.quantity);
            v[2 * row.pair + 1] = addToCell(v[2 * row.pair + 1], row.amount);
        }
    }
    if (body.size() > 0) {
        closeGroups(n, 1);
        body.setFirstVertical(body.size() - 1, kGrandTotal);
    }

    // The texts, each row closed by its total pair.
    grid.cells.reserve(size_t(body.size()) + 2);
    grid.rowKinds.reserve(size_t(body.size()) + 2);
    grid.cells.push_back(std::move(top));
    grid.cells.push_back(std::move(captions));
    grid.rowKinds = {CrossTabGrid::Header, CrossTabGrid::Header};
    std::vector<bool> yesNoColumn(size_t(cols), false);
    NumberTexts numberText;
    for (int r = 0; r < body.size(); ++r) {
        QStringList texts;
        texts.reserve(cols);
        const QStringList& verticals = body.verticals(r);
        for (int c = 0; c < n; ++c) {
            const QString& v = verticals[c];
            if (v == QLatin1String("True")) {
                texts << QStringLiteral("是");
                yesNoColumn[size_t(c)] = true;
            } else if (v == QLatin1String("False")) {
                texts << QStringLiteral("否");
                yesNoColumn[size_t(c)] = true;
            } else {
                texts << v;
            }
        }
        const double* v = body.values(r);
        double totalQuantity = 0, totalAmount = 0;
        for (int p = 0; p < pairs; ++p) {
            texts << numberText(v[2 * p]) << numberText(v[2 * p + 1]);
            totalQuantity = addToCell(totalQuantity, v[2 * p]);
            totalAmount = addToCell(totalAmount, v[2 * p + 1]);
        }
        texts << numberText(totalQuantity) << numberText(totalAmount);
        grid.cells.push_back(std::move(texts));
        grid.rowKinds.push_back(body.kind(r));
    }
    // Captions read in row 1 are converted too.
    for (int c = 0; c < n; ++c) {
        QString& caption = grid.cells[1][c];
        if (caption == QLatin1String("True") || caption == QLatin1String("False")) {
            caption = caption == QLatin1String("True") ? QStringLiteral("是") : QStringLiteral("否");
            yesNoColumn[size_t(c)] = true;
        }
    }

    grid.alignments.assign(size_t(cols), 0);
    for (int c = 0; c < cols; ++c)
        if (yesNoColumn[size_t(c)])
            grid.alignments[size_t(c)] = 4;
    grid.widths.assign(size_t(cols), -1);
    if (!pricesRequired)
        for (int c = 0; c < cols; ++c)
            grid.widths[size_t(c)] = grid.cells[1][c] == kAmount ? 0 : 1000;
    return grid;
}
