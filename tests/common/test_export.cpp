#include "common/grid/grid_widget.h"
#include "common/windows/export.h"
#include "fixture.h"
#include "xlsx_read.h"

#include <QtTest>

class ExportTest : public QObject {
    Q_OBJECT
private:
    static GridWidget* sampleGrid()
    {
        auto* grid = new GridWidget;
        grid->setHeaders({"编码", "隐藏", "名称", "数量", "日期"});
        grid->setDataRows({{"00123", "x", "=SUM(A1:A2)", "00123", "2026-12-14"},
                           {"", "y", "螺丝 M8", "1,234.5", "2026-12-14 08:30:00"},
                           {"A-1", "z", "垫片", "-3", "2026-02-30"}});
        grid->setColAlignment(0, 1); // left aligned: numeric text stays text
        grid->setColWidth(1, 0);     // hidden column
        return grid;
    }

private slots:
    void cellMapping()
    {
        TestDb t;
        std::unique_ptr<GridWidget> grid(sampleGrid());
        const QString file = t.folder() + "/out.xlsx";
        QVERIFY(ExportGridToExcel(file, *grid));
        const auto cells = readSheet1(file);
        QVERIFY(!cells.isEmpty());

        // Headers in row 1, the hidden column leaves no gap.
        QCOMPARE(cells["A1"].text, QStringLiteral("编码"));
        QCOMPARE(cells["B1"].text, QStringLiteral("名称"));
        QVERIFY(!cells.contains("E1"));
        // Left-aligned numeric text stays text; the same text elsewhere becomes a number.
        QCOMPARE(cells["A2"].kind, XlsxCell::String);
        QCOMPARE(cells["A2"].text, QStringLiteral("00123"));
        QCOMPARE(cells["C2"].kind, XlsxCell::Number);
        QCOMPARE(cells["C2"].text.toDouble(), 123.0);
        QCOMPARE(cells["C3"].text.toDouble(), 1234.5);
        // A formula-looking text is a plain string, never a formula.
        QCOMPARE(cells["B2"].kind, XlsxCell::String);
        QCOMPARE(cells["B2"].text, QStringLiteral("=SUM(A1:A2)"));
        // An empty cell stays empty and the next row still lands one row lower.
        QVERIFY(!cells.contains("A3"));
        QCOMPARE(cells["A4"].text, QStringLiteral("A-1"));
        // Dates become dated numbers; a text that is no real date stays text.
        QCOMPARE(cells["D2"].kind, XlsxCell::Number);
        QVERIFY(cells["D2"].styled);
        QCOMPARE(cells["D2"].text.toDouble(), 46370.0);
        QCOMPARE(cells["D3"].kind, XlsxCell::Number);
        QVERIFY(qAbs(cells["D3"].text.toDouble() - (46370.0 + 8.5 / 24)) < 1e-6);
        QCOMPARE(cells["D4"].kind, XlsxCell::String);
    }

    void headerOnlyAndHiddenRows()
    {
        TestDb t;
        GridWidget grid;
        grid.setHeaders({"时间", "操作人员"});
        const QString file = t.folder() + "/empty.xlsx";
        QVERIFY(ExportGridToExcel(file, grid));
        auto cells = readSheet1(file);
        QCOMPARE(cells.size(), 2);

        grid.setDataRows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        grid.setRowHeight(2, 0);
        QVERIFY(ExportGridToExcel(file, grid));
        cells = readSheet1(file);
        QCOMPARE(cells["A2"].text, QStringLiteral("a"));
        QCOMPARE(cells["A3"].text, QStringLiteral("c"));
    }

    void exportPattern()
    {
        TestDb t;
        std::unique_ptr<GridWidget> grid(sampleGrid());
        auto prompt = t.prompt();

        // Cancelled dialog: no file, no message, no log row.
        runGridExport(nullptr, *grid, "系统操作日志", "窗口--导出");
        QCOMPARE(prompt->fileRequests.size(), size_t(1));
        const auto& request = prompt->fileRequests.back();
        QCOMPARE(request.title, QStringLiteral("导出"));
        QCOMPARE(request.presetName, QStringLiteral("系统操作日志"));
        QCOMPARE(request.filters.at(request.selectedFilter), QStringLiteral("Excel 工作簿 (*.xlsx)"));
        QVERIFY(prompt->messages.empty());
        QCOMPARE(t.count("bdusjl"), 0);

        // A name without extension gets ".xlsx"; success shows the message and writes the log row.
        prompt->fileChoices.push_back(t.folder() + "/日志");
        runGridExport(nullptr, *grid, "a/b\\c", "窗口--导出");
        QCOMPARE(prompt->fileRequests.back().presetName, QStringLiteral("abc"));
        QVERIFY(QFile::exists(t.folder() + "/日志.xlsx"));
        QCOMPARE(prompt->lastText(), QStringLiteral("导出完成！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("你好！"));
        QCOMPARE(t.scalar("SELECT dowhy FROM bdusjl"), QStringLiteral("窗口--导出"));

        // A failed export: only its failure, no success message, no log row.
        prompt->clear();
        prompt->fileChoices.push_back(t.folder() + "/no/such/folder/x.xlsx");
        runGridExport(nullptr, *grid, "x", "窗口--导出");
        QCOMPARE(prompt->messages.size(), size_t(1));
        QVERIFY(prompt->lastText() != QStringLiteral("导出完成！"));
        QCOMPARE(prompt->messages.back().icon, Prompt::Icon::Information);
        QCOMPARE(t.count("bdusjl"), 1);
    }
};

QTEST_MAIN(ExportTest)
#include "test_export.moc"
