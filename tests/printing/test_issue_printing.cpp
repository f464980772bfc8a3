// Printing from the issue window: 打 印 on a voucher not saved yet, on a saved one through the
// recording printer, without a printer (recorded, and the program's own printer on a machine
// that has none), with a printer that fails on the second page, and a voucher printed to PDF.
#include "printing/windows/issue_printing.h"
#include "printing/windows/print_seam.h"
#include "printing_world.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/voucher_open.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

namespace {
using W = PrintingWorld;

// The default issue template "标准" of four lines a page and a recording printer installed.
struct PrintingDesk {
    PrintingWorld world;
    // The recording backend keeps each page's draw operations instead of printing. Its flags
    // simulate a missing printer or a failing page.
    std::shared_ptr<RecordingPrintBackend> printer = std::make_shared<RecordingPrintBackend>();
    // The backend that was replaced, put back by the destructor.
    std::shared_ptr<PrintBackend> previous;

    PrintingDesk()
    {
        world.storeTemplate({W::line(0, 18, 180, 18, 1), W::text("出库单--单据号码", 20, 10),
                             W::text("客商档案--客商全称", 80, 10), W::body("商品档案--商品名称", 20, 20, 6),
                             W::body("出库单--表体--数量", 80, 20, 6)},
                            0, 0, 4);
        previous = installPrintBackend(printer);
        installIssuePrinting();
    }
    ~PrintingDesk() { installPrintBackend(previous); }
};
} // namespace

class IssuePrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printsTheSavedVoucherShown()
    {
        PrintingDesk desk;
        auto prompt = desk.world.t.prompt();
        const qint64 key = desk.world.issue(6);
        Fywck w;
        QVERIFY(w.Command9->isEnabled());

        // With no voucher opened, the button asks for one and prints nothing.
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("请选择需要打印的单据！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QVERIFY(desk.printer->pages.empty());

        QVERIFY(openVoucherIn(w, QString::number(key)));
        const int logRows = desk.world.t.count("bdusjl");
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("打印完成！！"));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        // 6 lines at 4 per page gives 2 pages.
        QCOMPARE(desk.printer->pages.size(), size_t(2));
        const PrintedPage& second = desk.printer->pages.at(1);
        // A page begins with its "n/total" text, then the template rows in stored order. That is 1
        // + 1 + 2 + 2×2 = 8 operations.
        QCOMPARE(second.ops.at(0).text, QStringLiteral("2/2"));
        QCOMPARE(second.ops.at(1).kind, DrawOp::Kind::Line);
        QCOMPARE(second.ops.at(2).text, QStringLiteral("CK001"));
        QCOMPARE(second.ops.at(3).text, QStringLiteral("Alpha商行"));
        QCOMPARE(second.ops.at(4).text, QStringLiteral("螺丝钉")); // line 5, at the first body row
        QCOMPARE(second.ops.at(4).y, 20.0);
        QCOMPARE(second.ops.at(5).text, QStringLiteral("5"));
        QCOMPARE(second.ops.size(), size_t(8));
        // Printing writes nothing.
        QCOMPARE(desk.world.t.count("bdusjl"), logRows);
    }

    void noPrinterPrintsNothing()
    {
        PrintingDesk desk;
        auto prompt = desk.world.t.prompt();
        desk.printer->noPrinter = true;
        Fywck w;
        QVERIFY(openVoucherIn(w, QString::number(desk.world.issue(2))));
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("没有安装打印机，或者没有设置默认打印机。"));
        QVERIFY(desk.printer->pages.empty());
    }

    void theProgramsPrinterWhenNoneIsInstalled()
    {
        // Only a machine without a default printer can show that this backend reports the missing
        // printer.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        PrintingDesk desk;
        installPrintBackend(std::make_shared<DefaultPrinterBackend>());
        Fywck w;
        QVERIFY(openVoucherIn(w, QString::number(desk.world.issue(2))));
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        QCOMPARE(desk.world.t.prompt()->texts(), QStringList({"没有安装打印机，或者没有设置默认打印机。"}));
    }

    void aPrinterFailureStopsAfterThePagesPrinted()
    {
        PrintingDesk desk;
        auto prompt = desk.world.t.prompt();
        // 9 lines plan 3 pages. The failure on page 2 leaves only page 1 recorded and suppresses
        // the completion message.
        desk.printer->failAtPage = 2;
        Fywck w;
        QVERIFY(openVoucherIn(w, QString::number(desk.world.issue(9))));
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        QCOMPARE(prompt->lastText(), QStringLiteral("打印机无法打印。"));
        QVERIFY(!prompt->texts().contains(QStringLiteral("打印完成！！")));
        QCOMPARE(desk.printer->pages.size(), size_t(1));
    }

    void aVoucherPrintedToPdf()
    {
        PrintingDesk desk;
        QTemporaryDir dir;
        const QString path = dir.filePath("ck.pdf");
        installPrintBackend(std::make_shared<PdfPrintBackend>(path));
        Fywck w;
        QVERIFY(openVoucherIn(w, QString::number(desk.world.issue(6))));
        QTest::mouseClick(w.Command9, Qt::LeftButton);
        installPrintBackend(desk.printer); // ends the file
        QCOMPARE(desk.world.t.prompt()->lastText(), QStringLiteral("打印完成！！"));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The page object is counted in three spellings. The 6-line voucher gives 2 pages.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type/Page\n"), 2);
        // The CJK glyphs come from an embedded CJK font.
        QVERIFY(bytes.contains("CJK"));
    }
};

QTEST_MAIN(IssuePrintingTest)
#include "test_issue_printing.moc"
