#pragma once

#include "printing/issue_printout.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Where printed pages go. The program prints to the system's default printer without a dialog;
// tests install a recording back-end, and a PDF back-end lets a page be looked at.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // Whether pages can be printed at all; the failure's description when not. Asked before the
    // first page, so that nothing is printed when the printer is missing.
    virtual std::optional<QString> unavailable() = 0;
    // Prints one page as a print job of its own; the failure's description when it failed.
    virtual std::optional<QString> printPage(const PrintedPage& page) = 0;
};

// The installed back-end (the default printer unless a test installed another).
PrintBackend& printBackend();
// Replaces the back-end; returns the previous one.
std::shared_ptr<PrintBackend> installPrintBackend(std::shared_ptr<PrintBackend> backend);

// The system's default printer (QPrinterInfo), with its own paper, orientation and margins.
class DefaultPrinterBackend : public PrintBackend {
public:
    std::optional<QString> unavailable() override;
    std::optional<QString> printPage(const PrintedPage& page) override;
};

// Keeps every page it is given; may be told to fail at a page or to have no printer.
class RecordingPrintBackend : public PrintBackend {
public:
    std::optional<QString> unavailable() override;
    std::optional<QString> printPage(const PrintedPage& page) override;

    std::vector<PrintedPage> pages;
    bool noPrinter = false;
    int failAtPage = 0; // the page number whose print fails; 0 for none
};

// Writes the pages into one PDF file of A4 pages, a page each; for looking at a printout.
class PdfPrintBackend : public PrintBackend {
public:
    explicit PdfPrintBackend(QString path);
    ~PdfPrintBackend() override;
    std::optional<QString> unavailable() override { return std::nullopt; }
    std::optional<QString> printPage(const PrintedPage& page) override;
    // Ends the file; called by the destructor when not called before.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Draws a page on a painter whose device has the given resolution (dots per inch), millimetres
// counted from the device's origin, which is the corner of the printable area.
void paintPage(QPainter& painter, const PrintedPage& page, double dotsPerInch);

// The font of a template's font name: the name itself where it is installed, otherwise the
// installed CJK font that stands for it (黑体 and 幼圆 sans, 宋体, 楷体 and 隶书 serif).
void registerTemplateFontSubstitutes();
