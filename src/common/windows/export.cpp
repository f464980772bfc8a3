/*
 * Writes a grid to an .xlsx file through libxlsxwriter and wraps that in the export button's
 * dialog flow. SheetWriter owns one workbook with one worksheet in constant-memory mode and two
 * date formats. It writes each cell's text as a number, a date or timestamp, or a string.
 * ExportGridToExcel writes to a temporary file beside the target and removes it on any failure.
 * Only after the workbook has closed cleanly does it rename the file over the target.
 * runGridExport asks for the name, adds .xlsx when the name has no suffix, and reports success.
 */
#include "common/windows/export.h"

#include "common/dates.h"
#include "common/grid/grid_widget.h"
#include "common/machine.h"
#include "common/numbers.h"
#include "common/operation_log.h"
#include "common/windows/prompt.h"
#include "common/windows/window_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace {
class SheetWriter {
public:
    explicit SheetWriter(const QString& path)
    {
        utf8Path_ = QDir::toNativeSeparators(path).toUtf8();
        lxw_workbook_options options = {};
        // Constant-memory mode streams each row to disk, which is why cells must be written in
        // ascending row order.
        options.constant_memory = LXW_TRUE;
        // ZIP64 lets the file grow past the 4 GB limit of plain ZIP.
        options.use_zip64 = LXW_TRUE;
        workbook_ = workbook_new_opt(utf8Path_.constData(), &options);
        if (workbook_)
            sheet_ = workbook_add_worksheet(workbook_, nullptr);
        if (workbook_) {
            dateFormat_ = workbook_add_format(workbook_);
            format_set_num_format(dateFormat_, "yyyy-mm-dd");
            stampFormat_ = workbook_add_format(workbook_);
            format_set_num_format(stampFormat_, "yyyy-mm-dd hh:mm:ss");
        }
    }
    ~SheetWriter()
    {
        // Closing writes the file; close() nulls workbook_, so a workbook already closed is not
        // closed again here.
        if (workbook_)
            workbook_close(workbook_);
    }
    bool ok() const { return workbook_ && sheet_; }

    lxw_error write(int row, int col, const QString& text, bool keepAsText)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(col);
        if (!keepAsText) {
            // Numbers are tried first, so text that parses both as a number and as a date is
            // written as a number.
            if (auto n = parseNumber(text))
                return worksheet_write_number(sheet_, r, c, *n, nullptr);
            if (auto d = parseDate(text)) {
                const QString trimmed = text.trimmed();
                // A blank after the date marks a timestamp: the rest is split on colons, and
                // missing parts read as 0. Example: a time part of 8:30 gives hour 8, minute 30
                // and second 0 in the timestamp format.
                const int blank = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
                lxw_datetime dt = {d->year(), d->month(), d->day(), 0, 0, 0};
                if (blank > 0) {
                    const QStringList hms = trimmed.mid(blank).trimmed().split(QLatin1Char(':'));
                    dt.hour = hms.value(0).toInt();
                    dt.min = hms.value(1).toInt();
                    dt.sec = hms.value(2).toDouble();
                }
                return worksheet_write_datetime(sheet_, r, c, &dt, blank > 0 ? stampFormat_ : dateFormat_);
            }
        }
        const QByteArray utf8 = text.toUtf8();
        return worksheet_write_string(sheet_, r, c, utf8.constData(), nullptr);
    }

    lxw_error close()
    {
        const lxw_error e = workbook_close(workbook_);
        workbook_ = nullptr;
        return e;
    }

private:
    QByteArray utf8Path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
    lxw_format* stampFormat_ = nullptr;
};

QString describe(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }
} // namespace

bool ExportGridToExcel(const QString& fileName, const GridWidget& grid)
{
    const QFileInfo target(fileName);
    // An empty name or a folder cannot be the target.
    if (fileName.isEmpty() || target.isDir()) {
        Prompt::failure(QStringLiteral("无法保存文件“%1”。").arg(fileName));
        return false;
    }
    // Write beside the target, then put the finished file in its place.
    const QString temp = target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".part");
    // A leftover temporary file of the same name is removed before writing.
    QFile::remove(temp);
    {
        SheetWriter writer(temp);
        if (!writer.ok()) {
            Prompt::failure(QStringLiteral("无法创建文件“%1”。").arg(fileName));
            return false;
        }
        // Rows are written in order (the writer streams them), so walk row by row.
        std::vector<int> cols;
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.ColWidth(c) != 0)
                cols.push_back(c);
        int sheetRow = 0;
        for (int r = 0; r < grid.Rows(); ++r) {
            // Row 0 is always written; any later row of height 0 is skipped without leaving a
            // blank sheet row.
            if (r > 0 && grid.RowHeight(r) == 0)
                continue;
            for (size_t n = 0; n < cols.size(); ++n) {
                const int c = cols[n];
                const QString text = grid.TextMatrix(r, c);
                // Empty cells are not written but still keep their column, so the columns stay
                // aligned.
                if (text.isEmpty())
                    continue;
                // Left alignment (code 1) or a text column keeps the value as a string.
                const bool keepAsText = grid.ColAlignment(c) == 1 || grid.isTextColumn(c);
                // The sheet column is the index among the visible columns, so hidden columns leave
                // no gap.
                const lxw_error e = writer.write(sheetRow, int(n), text, keepAsText);
                if (e != LXW_NO_ERROR) {
                    // The workbook is closed before its file is removed.
                    writer.close();
                    QFile::remove(temp);
                    Prompt::failure(describe(e));
                    return false;
                }
            }
            ++sheetRow;
        }
        const lxw_error e = writer.close();
        if (e != LXW_NO_ERROR) {
            QFile::remove(temp);
            Prompt::failure(QStringLiteral("无法保存文件“%1”：%2").arg(fileName, describe(e)));
            return false;
        }
    }
    // QFile::rename does not replace an existing file, so the target is removed first.
    QFile::remove(fileName);
    if (!QFile::rename(temp, fileName)) {
        QFile::remove(temp);
        Prompt::failure(QStringLiteral("无法保存文件“%1”。").arg(fileName));
        return false;
    }
    return true;
}

void runGridExport(QWidget* parent, const GridWidget& grid, const QString& presetName, const QString& logAction)
{
    QString preset = presetName;
    // Slashes are removed so the preset stays a bare file name.
    preset.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    Prompt::FileRequest request;
    request.title = QStringLiteral("导出");
    request.filters = {QStringLiteral("所有文件 (*.*)"), QStringLiteral("Excel 工作簿 (*.xlsx)")};
    // Index 1 preselects the Excel filter.
    request.selectedFilter = 1;
    request.presetName = preset;
    const auto chosen = Prompt::chooseFile(request, parent);
    if (!chosen || chosen->isEmpty())
        return;
    QString fileName = *chosen;
    // A name with no suffix gets .xlsx; any other suffix is kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xlsx");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ExportGridToExcel(fileName, grid);
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    Prompt::info(QStringLiteral("导出完成！"), QStringLiteral("你好！"), parent);
    // The log row is written only after a successful export.
    if (!logAction.isEmpty())
        WriteOperationLog(logAction, machineText());
}
