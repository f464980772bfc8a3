/*
 * Dispatches a workbook file by its first bytes to the .xlsx or .xls reader and collects the cells
 * in a WorkbookSheet. Cells enter through set(), which checks the area and the cell cap. After a
 * successful read, readFirstWorksheet calls finish() once to sort each row and drop repeats; only
 * then can cell() search a row. The file also holds the readers' shared failure texts and converts
 * date serials, cell names and BIFF error codes.
 */
#include "common/workbook_reader.h"

#include "common/workbook_formats.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {
const QByteArray kZipSignature("PK\x03\x04", 4);
const QByteArray kEmptyZipSignature("PK\x05\x06", 4);
const QByteArray kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
} // namespace

const WorkbookCell& WorkbookSheet::cell(int row, int col) const
{
    static const WorkbookCell empty;
    // cell() binary-searches the row, so it needs the rows sorted by finish(); a row or column
    // with nothing stored gives the shared empty cell.
    if (row < 0 || row >= int(rows_.size()))
        return empty;
    const auto& cells = rows_[size_t(row)];
    const auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const auto& entry, int c) { return entry.first < c; });
    return it != cells.end() && it->first == col ? it->second : empty;
}

WorkbookSheet::Stored WorkbookSheet::set(int row, int col, WorkbookCell cell, const WorkbookLimits& limits)
{
    // An Uncalculated cell has no text but is still stored, so a formula without a stored value
    // never reads as an empty cell.
    if (cell.kind == WorkbookCell::Kind::Empty || (cell.text.isEmpty() && !cell.isError()))
        return Stored::Yes;
    if (row < 0 || col < 0 || row >= limits.maxRows || col >= limits.maxColumns)
        return Stored::OutsideArea;
    // Counted as given: a file that names one cell a million times is refused as well.
    if (++stored_ > limits.maxCells)
        return Stored::TooManyCells;
    if (row >= int(rows_.size()))
        rows_.resize(size_t(row) + 1);
    rows_[size_t(row)].emplace_back(col, std::move(cell));
    return Stored::Yes;
}

void WorkbookSheet::finish()
{
    for (auto& cells : rows_) {
        // A cell given twice keeps its last value.
        std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // unique runs over the row reversed, so of equal columns the last one set survives, and
        // the kept entries end at the back while the front is erased. E.g. (2,a),(0,x),(2,b) sorts
        // to (0,x),(2,a),(2,b) and ends as (0,x),(2,b).
        auto last = std::unique(cells.rbegin(), cells.rend(), [](const auto& a, const auto& b) { return a.first == b.first; });
        cells.erase(cells.begin(), last.base());
    }
}

WorkbookRead readFirstWorksheet(const QString& path, const WorkbookLimits& limits)
{
    WorkbookRead result;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.failure = QStringLiteral("无法打开文件“%1”。").arg(path);
        return result;
    }
    if (file.size() > limits.maxTotalBytes) {
        result.failure = workbook_text::tooLarge(path, limits);
        return result;
    }
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(kZipSignature) || head.startsWith(kEmptyZipSignature))
        result.failure = readXlsxSheet(path, limits, result.sheet);
    else if (head == kOleSignature)
        result.failure = readXlsSheet(path, limits, result.sheet);
    else
        result.failure = QStringLiteral("文件“%1”不是Excel工作簿（.xlsx或.xls），不能导入。").arg(path);
    // On failure the cells a reader stored before stopping are dropped, so a failed read never
    // hands back part of a sheet.
    if (result.ok())
        result.sheet.finish();
    else
        result.sheet = WorkbookSheet();
    return result;
}

QString cellReference(int row, int col)
{
    QString letters;
    // Letters count from 1 in base 26: column 27 gives c=28, first 'B', then c=1 gives 'A', so
    // with row 0 the name is AB1.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

namespace workbook_text {
QString damaged(const QString& path)
{
    return QStringLiteral("文件“%1”已损坏，或者不是能读取的Excel工作簿。").arg(path);
}
QString tooLarge(const QString& path, const WorkbookLimits& limits)
{
    // The shift turns bytes into whole megabytes, e.g. 64 for the default part cap.
    return QStringLiteral("文件“%1”过大（内容超过%2MB），不能导入。").arg(path).arg(limits.maxPartBytes >> 20);
}
QString beyondLimits(const WorkbookLimits& limits)
{
    return QStringLiteral("工作表超过%1行或%2列，不能导入。").arg(limits.maxRows).arg(limits.maxColumns);
}
QString notStored(WorkbookSheet::Stored stored, const QString& path, const WorkbookLimits& limits)
{
    if (stored == WorkbookSheet::Stored::OutsideArea)
        return beyondLimits(limits);
    return QStringLiteral("文件“%1”的单元格超过%2个，不能导入。").arg(path).arg(limits.maxCells);
}
QString tooManyParts(const QString& path, const WorkbookLimits& limits)
{
    return QStringLiteral("文件“%1”包含的部件超过%2个，不是能导入的Excel工作簿。").arg(path).arg(limits.maxZipEntries);
}
QString tooManyStrings(const QString& path, const WorkbookLimits& limits)
{
    return QStringLiteral("文件“%1”的共享文字超过%2条，不能导入。").arg(path).arg(limits.maxSharedStrings);
}
QString encrypted(const QString& path)
{
    return QStringLiteral("文件“%1”设有密码保护，不能读取。请先取消密码再导入。").arg(path);
}
QString noWorksheet(const QString& path) { return QStringLiteral("文件“%1”中没有工作表。").arg(path); }
} // namespace workbook_text

QString serialDateText(double serial, bool from1904)
{
    // The last day a workbook can hold is 9999-12-31.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return QString();
    // The whole part is the day count and the fraction is the time of day, rounded to seconds. A
    // fraction that rounds to 86400 seconds moves to the next day at 00:00:00.
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"));
    // E.g. 0.5 in the 1900 system gives only "12:00:00".
    if (days == 0 && !from1904)
        return time; // a time of day alone
    // In the 1900 system, serials below 61 count from 1899-12-31 and later ones from 1899-12-30.
    // So 1 gives 1900-01-01, and 61.25 gives 1900-03-01 06:00:00.
    QDate date;
    if (from1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else // the 1900 system counts a 29 February 1900 that never was
        date = QDate(1899, 12, days < 61 ? 31 : 30).addDays(qint64(days));
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    return seconds == 0 ? day : day + QLatin1Char(' ') + time;
}

QString biffErrorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    // Any code not listed also reads as "#N/A".
    default: return QStringLiteral("#N/A");
    }
}
