// Printing a 200-line issue voucher with a template of a dozen items (header, body and lines),
// five lines a page: the whole 打 印 through the recording printer and into a PDF file, and the
// bare voucher query of the same columns, the floor under both.
#include "common/database_setup.h"
#include "common/db.h"
#include "common/login_state.h"
#include "common/windows/prompt.h"
#include "printing/issue_printout.h"
#include "printing/print_items.h"
#include "printing/print_template.h"
#include "printing/windows/issue_printing.h"
#include "printing/windows/print_seam.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// 200 lines at 5 per page give 40 pages, the count the recording benchmark checks.
constexpr int kLines = 200;
constexpr int kLinesPerPage = 5;

// Answers nothing and shows nothing, so that the timing holds no message box.
class SilentPrompt : public Prompt::Backend {
public:
    // Drops every message, answers yes to every question and cancels every file choice, so nothing
    // waits for input.
    void message(QWidget*, const QString&, const QString&, Prompt::Icon) override {}
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> chooseFile(QWidget*, const Prompt::FileRequest&) override { return std::nullopt; }
};

// Builds one item of the default 标准 issue template. Body items get endY 7 and header items 0. The
// content is PrintItemExpression of the label, which later supplies the floor query's columns.
TemplateRow item(const QString& label, double x, double y, bool body = false)
{
    TemplateRow r;
    r.kind = issueKind();
    r.name = QStringLiteral("标准");
    r.isDefault = true;
    r.body = body;
    r.item = label;
    r.content = PrintItemExpression(label, QStringLiteral("青禾仓库出库单"));
    r.fontName = QStringLiteral("宋体");
    r.fontStyle = QStringLiteral("常规");
    r.fontSize = QStringLiteral("11");
    r.startX = x;
    r.startY = y;
    r.endY = body ? 7 : 0;
    r.rowsPerPage = kLinesPerPage;
    return r;
}

// A database with one issue voucher of kLines lines and the default issue template.
struct PrintingBench {
    // Owns the database file for as long as the static bench lives.
    QTemporaryDir dir;
    // The voucher header's id as text, as PrintIssueVoucher takes it.
    QString key;
    // The comma-joined column list that the floor query selects.
    QString select;

    PrintingBench()
    {
        const QString path = dir.filePath(QStringLiteral("db1.mdb"));
        createDatabase(path, QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("bench"));
        // The connection string is derived from DbPath, which carries a trailing ';'.
        loginState().DbPath = path + QLatin1Char(';');
        loginState().ConnString = Db::connStringForPath(loginState().DbPath);
        Db db;
        db.transaction([&] {
            // Inserts one lookup entry into bdcombo and returns the new id.
            const auto lookup = [&](const char* kind, const char* name) {
                return db.insert(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc) VALUES (?, ?)"),
                                 {QString::fromUtf8(kind), QString::fromUtf8(name)});
            };
            const qint64 goodsType = lookup("splx", "五金");
            const qint64 customerType = lookup("kslx", "批发");
            const qint64 issueType = lookup("cklx", "销售出库");
            const qint64 warehouse = db.insert(QStringLiteral("INSERT INTO bdck (ckmc) VALUES ('一号仓库')"));
            const qint64 customer = db.insert(QStringLiteral("INSERT INTO bdcust (csmc, csbm, kslx) VALUES ('Alpha商行', 'C01', ?)"),
                                              {customerType});
            std::vector<qint64> goods;
            // Builds 50 goods with four-digit codes, e.g. G0007. All are of the one goods type.
            for (int g = 0; g < 50; ++g)
                goods.push_back(db.insert(QStringLiteral("INSERT INTO bdfoods (spmc, spbm, spgg, jldw, splx) VALUES (?, ?, 'M3', '个', ?)"),
                                          {QStringLiteral("商品%1").arg(g), QStringLiteral("G%1").arg(g, 4, 10, QLatin1Char('0')), goodsType}));
            const qint64 header = db.insert(
                QStringLiteral("INSERT INTO ckzz (ckdjbm, ckbz, ckdate, custbm, cklx, ckmc, jine, usbm, djzt) "
                               "VALUES ('CK2026030701', '备注', '2026-03-07', ?, ?, ?, 1000, '管理员', '正常')"),
                {customer, issueType, warehouse});
            // Line k takes goods[k % 50] and quantity k. For example, k = 50 wraps back to
            // goods[0].
            for (int k = 1; k <= kLines; ++k)
                db.exec(QStringLiteral("INSERT INTO ckmx (ckxulie, xuhao, spbm, jldw, ckshu, ckprice, djzt, ckdate) "
                                       "VALUES (?, ?, ?, '个', ?, 2.5, '正常', '2026-03-07')"),
                        {header, k, goods[size_t(k) % goods.size()], k});
            key = QString::number(header);

            const std::vector<TemplateRow> rows{
                item(QStringLiteral("固定字符"), 70, 5),          item(QStringLiteral("出库单--单据号码"), 20, 15),
                item(QStringLiteral("出库单--出库日期"), 90, 15), item(QStringLiteral("客商档案--客商全称"), 140, 15),
                item(QStringLiteral("出库单--仓库名称"), 20, 22), item(QStringLiteral("出库单--制单人"), 140, 90),
                item(QStringLiteral("商品档案--商品编码"), 20, 35, true), item(QStringLiteral("商品档案--商品名称"), 45, 35, true),
                item(QStringLiteral("商品档案--规格型号"), 85, 35, true), item(QStringLiteral("出库单--表体--数量"), 110, 35, true),
                item(QStringLiteral("出库单--表体--价格"), 130, 35, true), item(QStringLiteral("出库单--表体--金额"), 155, 35, true)};
            // Numbers the twelve items 1..12 in list order. Each r is a copy, so `rows` stays as
            // built and is reused below.
            int n = 0;
            for (TemplateRow r : rows) {
                r.number = ++n;
                insertTemplateRow(db, r);
            }
            // Adds two horizontal rules from x 10 to 190 at y 30 and 75. They are numbered 13 and
            // 14 and have no content.
            for (double y : {30.0, 75.0}) {
                TemplateRow line = item(QString(), 10, y);
                line.content.clear();
                line.line = true;
                line.endX = 190;
                line.endY = y;
                line.lineWidth = 2;
                line.number = ++n;
                insertTemplateRow(db, line);
            }
            // Starts with b.xuhao and adds each item's trimmed content except fixed text. This
            // gives the columns the printout reads, which the floor query selects.
            QStringList columns{QStringLiteral("b.xuhao")};
            for (const TemplateRow& r : rows)
                if (r.item != fixedTextLabel())
                    columns << r.content.trimmed();
            select = columns.join(QStringLiteral(", "));
        });
    }
};

// The printing database, logged in again for each benchmark (the others log in to their own).
PrintingBench& bench()
{
    // Built on the first call only. Every call then points the login state back at this database,
    // because other benchmarks point it at their own.
    static PrintingBench b;
    loginState().DbPath = b.dir.filePath(QStringLiteral("db1.mdb")) + QLatin1Char(';');
    loginState().ConnString = Db::connStringForPath(loginState().DbPath);
    return b;
}

void BM_PrintIssueVoucherRecording(benchmark::State& state)
{
    PrintingBench& b = bench();
    // Install returns the previous prompt backend, which is put back once the loop ends.
    auto previousPrompt = Prompt::install(std::make_shared<SilentPrompt>());
    for (auto _ : state) {
        // A new recording printer for each print, so its page list holds only this voucher.
        auto printer = std::make_shared<RecordingPrintBackend>();
        auto previous = installPrintBackend(printer);
        PrintIssueVoucher(nullptr, b.key);
        installPrintBackend(previous);
        // Fewer or more than 40 pages marks the run as an error instead of timing a failed print.
        if (printer->pages.size() != size_t(kLines / kLinesPerPage))
            state.SkipWithError("the voucher did not print");
    }
    Prompt::install(previousPrompt);
}
BENCHMARK(BM_PrintIssueVoucherRecording)->Unit(benchmark::kMillisecond);

void BM_PrintIssueVoucherPdf(benchmark::State& state)
{
    PrintingBench& b = bench();
    auto previousPrompt = Prompt::install(std::make_shared<SilentPrompt>());
    for (auto _ : state) {
        // Each iteration writes ck.pdf again in the bench folder with a new PDF backend.
        auto previous = installPrintBackend(std::make_shared<PdfPrintBackend>(b.dir.filePath(QStringLiteral("ck.pdf"))));
        PrintIssueVoucher(nullptr, b.key);
        installPrintBackend(previous); // ends the file
    }
    Prompt::install(previousPrompt);
}
BENCHMARK(BM_PrintIssueVoucherPdf)->Unit(benchmark::kMillisecond);

// The floor: the voucher query of the same columns, read through, on its own connection.
void BM_IssuePrintQueryFloor(benchmark::State& state)
{
    PrintingBench& b = bench();
    for (auto _ : state) {
        // Opens its own connection in each iteration, as the print does.
        Db db;
        // Joins the header, lines, goods, customer, three lookups and warehouse for the one bound
        // header id, ordered by line number.
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT %1 FROM ckzz a, ckmx b, bdfoods c, bdcust d, bdcombo e, bdcombo f, bdcombo g, bdck h "
                           "WHERE a.xulie = ? AND a.xulie=b.ckxulie AND c.xulie=b.spbm AND d.xulie=a.custbm "
                           "AND e.xulie=c.splx AND f.xulie=d.kslx AND g.xulie=a.cklx AND h.xulie=a.ckmc ORDER BY b.xuhao")
                .arg(b.select),
            {b.key.toLongLong()});
        int rows = 0;
        // Steps through every row and only counts them.
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_IssuePrintQueryFloor)->Unit(benchmark::kMillisecond);
} // namespace
