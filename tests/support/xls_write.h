#pragma once

#include <QString>
#include <variant>
#include <vector>

// A small writer of .xls (BIFF8) workbooks for tests: one worksheet, cells as texts (shared
// strings), numbers, booleans, error values and formulas with a cached number or error. It writes
// only what a reader of such files needs: an OLE2 compound file holding a Workbook stream.
namespace xls {

struct Error {
    unsigned char code; // 0x07 #DIV/0!, 0x0F #VALUE!, 0x2A #N/A
};
// A formula cell whose cached result is a number (or an error when error is set).
struct Formula {
    double cached = 0;
    bool error = false;
    unsigned char errorCode = 0x2A;
    bool emptyResult = false; // stored with an empty result, to be calculated on opening
};
using Value = std::variant<std::monostate, QString, double, bool, Error, Formula>;
using Row = std::vector<Value>;

// Writes rows[r][c] into sheet row r, column c of a new file; false when it cannot be written.
// streamName names the stream that holds the workbook ("Workbook" as Excel writes it).
bool writeXls(const QString& path, const std::vector<Row>& rows, const QString& sheetName = QStringLiteral("Sheet1"),
              const QString& streamName = QStringLiteral("Workbook"));

} // namespace xls
