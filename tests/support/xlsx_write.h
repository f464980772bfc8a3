#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <utility>
#include <variant>
#include <vector>

// Small .xlsx fixtures for tests: a real workbook writer for ordinary cells, and a raw package
// writer for what no workbook writer produces on request (error values, a DTD, oversized parts).
namespace xlsx {

// A formula with the result the workbook stores for it.
struct Formula {
    QString formula;                      // e.g. "=1+1"
    std::variant<double, QString> cached; // the stored result
};
using Value = std::variant<std::monostate, QString, double, bool, QDate, Formula>;
using Row = std::vector<Value>;

// Sheet 1 of a new workbook: rows[r][c] at row r, column c. Texts go to the shared strings, or
// inline into the sheet when inlineStrings is set (as a streaming writer does). Dates carry the
// format "yyyy-mm-dd". A second sheet may follow the first.
bool writeXlsx(const QString& path, const std::vector<Row>& rows, bool inlineStrings = false,
               const std::vector<Row>& secondSheet = {});

// A zip package of the given parts, written as they are.
bool writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts);

// A minimal workbook package around the given <sheetData> body; sharedStrings and styles are the
// bodies of their parts (left out when empty). Extra parts are added as given.
bool writeRawXlsx(const QString& path, const QByteArray& sheetData, const QByteArray& sharedStrings = {},
                  const QByteArray& styles = {}, const std::vector<std::pair<QString, QByteArray>>& extraParts = {});

} // namespace xlsx
