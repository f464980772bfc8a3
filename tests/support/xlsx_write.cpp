/*
 * Writes .xlsx test files in two ways. writeXlsx goes through libxlsxwriter and writes each cell
 * value with the matching worksheet_write_* call. writeRawXlsx puts the package parts together as
 * XML text by hand and hands them to writeZip, which stores them with libzip as they are. On the
 * raw path the test controls every byte of every part, and an extra part replaces a generated part
 * of the same name.
 */
#include "xlsx_write.h"

#include <QFile>
#include <xlsxwriter.h>
#include <zip.h>

namespace xlsx {
namespace {

// Stops at the first write that fails. A std::monostate leaves e at LXW_NO_ERROR, so its cell is
// left empty.
bool writeSheet(lxw_worksheet* sheet, const std::vector<Row>& rows, lxw_format* dateFormat)
{
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            const Value& v = rows[r][c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            lxw_error e = LXW_NO_ERROR;
            if (const auto* s = std::get_if<QString>(&v))
                e = worksheet_write_string(sheet, row, col, s->toUtf8().constData(), nullptr);
            else if (const auto* d = std::get_if<double>(&v))
                e = worksheet_write_number(sheet, row, col, *d, nullptr);
            else if (const auto* b = std::get_if<bool>(&v))
                e = worksheet_write_boolean(sheet, row, col, *b, nullptr);
            else if (const auto* day = std::get_if<QDate>(&v)) {
                // A date is written at midnight with the shared "yyyy-mm-dd" format.
                lxw_datetime dt = {day->year(), day->month(), day->day(), 0, 0, 0};
                e = worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
            } else if (const auto* f = std::get_if<Formula>(&v)) {
                const QByteArray formula = f->formula.toUtf8();
                // The type of the cached result picks between a numeric and a string formula
                // result.
                if (const auto* n = std::get_if<double>(&f->cached))
                    e = worksheet_write_formula_num(sheet, row, col, formula.constData(), nullptr, *n);
                else
                    e = worksheet_write_formula_str(sheet, row, col, formula.constData(), nullptr,
                                                    std::get<QString>(f->cached).toUtf8().constData());
            }
            if (e != LXW_NO_ERROR)
                return false;
        }
    }
    return true;
}

} // namespace

bool writeXlsx(const QString& path, const std::vector<Row>& rows, bool inlineStrings, const std::vector<Row>& secondSheet)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook_options options = {};
    // In libxlsxwriter's constant-memory mode strings are written inline in the sheet. That mode
    // also needs rows written in order, which writeSheet's row-by-row loop does.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return false;
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    // A null name lets libxlsxwriter give the default sheet names.
    bool ok = writeSheet(workbook_add_worksheet(book, nullptr), rows, dateFormat);
    if (ok && !secondSheet.empty())
        ok = writeSheet(workbook_add_worksheet(book, nullptr), secondSheet, dateFormat);
    // workbook_close runs even after a failed write, so the book is always closed. Either failure
    // makes the result false.
    return workbook_close(book) == LXW_NO_ERROR && ok;
}

bool writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts)
{
    QFile::remove(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const auto& [name, data] : parts) {
        // The bytes are read at zip_close(), while parts still holds them.
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        // ZIP_FL_OVERWRITE lets a later part of the same name replace an earlier one. On failure,
        // zip_discard drops the archive without writing it.
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

bool writeRawXlsx(const QString& path, const QByteArray& sheetData, const QByteArray& sharedStrings,
                  const QByteArray& styles, const std::vector<std::pair<QString, QByteArray>>& extraParts)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray workbookRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The sharedStrings and styles relationships are added only when those parts are, matching the
    // parts pushed below.
    if (!sharedStrings.isEmpty())
        workbookRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!styles.isEmpty())
        workbookRels += "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";

    // The content types part is an empty Types element with no Default or Override entries.
    std::vector<std::pair<QString, QByteArray>> parts = {
        {"[Content_Types].xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
                            "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main + "\"><sheetData>"
                                     + sheetData + "</sheetData></worksheet>"},
    };
    if (!sharedStrings.isEmpty())
        parts.push_back({"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"});
    if (!styles.isEmpty())
        parts.push_back({"xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>"});
    // An extra part with the name of a generated part (say [Content_Types].xml) replaces its
    // bytes; any other is appended.
    for (const auto& p : extraParts) {
        bool replaced = false;
        for (auto& existing : parts)
            if (existing.first == p.first) {
                existing.second = p.second;
                replaced = true;
            }
        if (!replaced)
            parts.push_back(p);
    }
    return writeZip(path, parts);
}

} // namespace xlsx
