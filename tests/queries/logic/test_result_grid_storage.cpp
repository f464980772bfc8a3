// The cells behind the query grids (and every other grid): rows kept end to end in shared
// blocks must read back exactly what was written through any mix of batch fills, cell edits,
// row and column count changes, and the rewriting of the blocks once edits have left much
// space behind.
#include "common/grid/grid_model.h"

#include <QtTest>
#include <random>
#include <vector>

namespace {
using Table = std::vector<QStringList>;

Table contents(const GridModel& m)
{
    Table t;
    for (int r = 0; r < m.Rows(); ++r)
        t.push_back(m.rowTexts(r));
    return t;
}

QStringList fitted(QStringList row, int cols)
{
    while (row.size() < cols)
        row << QString();
    row.resize(cols);
    return row;
}
} // namespace

class ResultGridStorageTest : public QObject {
    Q_OBJECT
private slots:
    void batchReadsBack()
    {
        GridModel m;
        Table expected{{"日期", "名称", "数量"}};
        {
            GridModel::Batch batch(m, expected[0]);
            for (int i = 0; i < 5000; ++i) {
                // Empty cells, Chinese text, rows cut and padded to the header's width.
                QStringList row{QString::number(i), i % 3 ? QStringLiteral("螺丝%1").arg(i) : QString(), "x", "cut"};
                if (i % 7 == 0)
                    row = {QString::number(i)};
                batch.append(row);
                expected.push_back(fitted(row, 3));
            }
            // One cell longer than any block.
            batch.append({QString(700000, QChar(0x957F)), "", "1"});
            expected.push_back({QString(700000, QChar(0x957F)), "", "1"});
        }
        QCOMPARE(m.Rows(), 5002);
        QCOMPARE(m.rowCount(), 5001);
        QVERIFY(contents(m) == expected);
        QCOMPARE(m.cellView(5001, 0).size(), 700000);
        QCOMPARE(m.TextMatrix(5001, 2), QString("1"));
        QCOMPARE(m.TextMatrix(5002, 0), QString());
        QCOMPARE(m.TextMatrix(1, 3), QString());
    }

    // Random edits against a plain table of the same cells.
    void editsMatchAPlainTable_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed : {1, 2, 3, 4})
            QTest::addRow("seed %d", seed) << seed;
    }
    void editsMatchAPlainTable()
    {
        QFETCH(int, seed);
        std::mt19937 random(seed);
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        GridModel m;
        Table t{{"a", "b", "c", "d"}};
        m.setHeaders(t[0]);
        int cols = 4;
        for (int step = 0; step < 3000; ++step) {
            const int what = between(0, 99);
            if (what < 70) {
                const int r = between(0, int(t.size()) - 1);
                const int c = between(0, std::max(0, cols - 1));
                const QString text = between(0, 4) == 0 ? QString() : QString(between(1, 40), QChar(0x4e00 + between(0, 50)));
                if (cols > 0) {
                    m.setTextMatrix(r, c, text);
                    t[size_t(r)][c] = text;
                }
            } else if (what < 85) {
                const int rows = between(1, 60);
                m.setRows(rows);
                t.resize(size_t(rows), fitted({}, cols));
            } else if (what < 92) {
                cols = between(0, 6);
                m.setCols(cols);
                for (QStringList& row : t)
                    row = fitted(row, cols);
            } else {
                std::vector<QStringList> rows;
                for (int i = between(0, 30); i > 0; --i)
                    rows.push_back({QString::number(step), QString(between(0, 300), QChar('z'))});
                m.setDataRows(rows);
                t.resize(1);
                for (const QStringList& row : rows)
                    t.push_back(fitted(row, cols));
            }
            if (step % 50 == 0)
                QVERIFY2(contents(m) == t, qPrintable(QString("after step %1").arg(step)));
        }
        QVERIFY(contents(m) == t);
        QCOMPARE(m.Cols(), cols);
    }
};

QTEST_GUILESS_MAIN(ResultGridStorageTest)
#include "test_result_grid_storage.moc"
