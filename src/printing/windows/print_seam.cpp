/*
 * Holds the process-wide print back-end and turns a PrintedPage into painter calls. installed()
 * creates the default-printer back-end on first use; printBackend hands it out and
 * installPrintBackend swaps it. paintPage converts millimetres to device dots from the resolution.
 * It serves both the default printer, with a new QPrinter per page, and the PDF back-end, with one
 * painter kept open across pages.
 */
#include "printing/windows/print_seam.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {
std::shared_ptr<PrintBackend>& installed()
{
    static std::shared_ptr<PrintBackend> backend = std::make_shared<DefaultPrinterBackend>();
    return backend;
}

constexpr double kMillimetresPerInch = 25.4;
} // namespace

PrintBackend& printBackend() { return *installed(); }

std::shared_ptr<PrintBackend> installPrintBackend(std::shared_ptr<PrintBackend> backend)
{
    // The previous back-end is returned, so a caller can reinstall it later.
    auto previous = installed();
    installed() = std::move(backend);
    return previous;
}

void registerTemplateFontSubstitutes()
{
    // The lambda runs once per process; later calls only read the flag.
    static const bool done = [] {
        const QStringList sans{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                               QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Microsoft YaHei")};
        const QStringList serif{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                                QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")};
        // For each name, the listed families are tried in order when the name itself is not
        // installed.
        for (const char* name : {"黑体", "幼圆"})
            QFont::insertSubstitutions(QString::fromUtf8(name), sans);
        for (const char* name : {"宋体", "楷体", "隶书"})
            QFont::insertSubstitutions(QString::fromUtf8(name), serif);
        return true;
    }();
    (void)done;
}

void paintPage(QPainter& painter, const PrintedPage& page, double dotsPerInch)
{
    registerTemplateFontSubstitutes();
    // For example, 600 dpi gives about 23.62 dots per mm, so x = 10 mm lands at 236.2 dots.
    const double dotsPerMm = dotsPerInch / kMillimetresPerInch;
    for (const DrawOp& op : page.ops) {
        if (op.kind == DrawOp::Kind::Line) {
            QPen pen(Qt::black);
            // Width 0 draws the thinnest line the device has.
            pen.setWidth(std::max(op.penWidth, 0));
            painter.setPen(pen);
            painter.drawLine(QPointF(op.x * dotsPerMm, op.y * dotsPerMm), QPointF(op.x2 * dotsPerMm, op.y2 * dotsPerMm));
            continue;
        }
        QFont font(op.fontName);
        // A size of 0 or less prints at 1 point.
        font.setPointSizeF(std::clamp(op.pointSize, 1.0, 1000.0));
        font.setBold(op.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QPointF corner(op.x * dotsPerMm, op.y * dotsPerMm);
        // The rectangle only fixes the top-left corner; its size and TextDontClip keep the text
        // from being cut.
        painter.drawText(QRectF(corner, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, op.text);
    }
}

namespace {
// Prints one page on a printer that is set up; false when the printer could not be opened.
bool printOn(QPrinter& printer, const PrintedPage& page)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paintPage(painter, page, printer.resolution());
    return painter.end();
}
} // namespace

std::optional<QString> DefaultPrinterBackend::unavailable()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return QStringLiteral("没有安装打印机，或者没有设置默认打印机。");
    return std::nullopt;
}

std::optional<QString> DefaultPrinterBackend::printPage(const PrintedPage& page)
{
    // Looked up again for each page, since the default printer can change after unavailable() was
    // asked.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral("没有安装打印机，或者没有设置默认打印机。");
    // A new QPrinter per page makes each page a print job of its own.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("出库单 %1/%2").arg(page.number).arg(page.count));
    if (!printOn(printer, page))
        return QStringLiteral("打印机“%1”无法打印。").arg(info.printerName());
    return std::nullopt;
}

std::optional<QString> RecordingPrintBackend::unavailable()
{
    if (noPrinter)
        return QStringLiteral("没有安装打印机，或者没有设置默认打印机。");
    return std::nullopt;
}

std::optional<QString> RecordingPrintBackend::printPage(const PrintedPage& page)
{
    // The failing page is not recorded.
    if (failAtPage == page.number)
        return QStringLiteral("打印机无法打印。");
    pages.push_back(page);
    return std::nullopt;
}

struct PdfPrintBackend::State {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    bool started = false;
};

PdfPrintBackend::PdfPrintBackend(QString path) : state_(std::make_unique<State>())
{
    state_->printer.setOutputFormat(QPrinter::PdfFormat);
    state_->printer.setOutputFileName(path);
    state_->printer.setPageSize(QPageSize(QPageSize::A4));
    // The origin that paintPage uses sits 5 mm in from the paper's top and left edges.
    state_->printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

PdfPrintBackend::~PdfPrintBackend() { finish(); }

std::optional<QString> PdfPrintBackend::printPage(const PrintedPage& page)
{
    if (!state_->started) {
        // If opening fails, started stays false and the next page tries again.
        if (!state_->painter.begin(&state_->printer))
            return QStringLiteral("无法写入文件“%1”。").arg(state_->printer.outputFileName());
        state_->started = true;
    } else {
        state_->printer.newPage();
    }
    paintPage(state_->painter, page, state_->printer.resolution());
    return std::nullopt;
}

void PdfPrintBackend::finish()
{
    // The flag lets finish run again, as the destructor does, without ending the painter twice.
    if (state_->started) {
        state_->painter.end();
        state_->started = false;
    }
}
