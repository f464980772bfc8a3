#pragma once

#include "common/outcome.h"
#include "common/workbook_reader.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Db;

// The work of the import window 商品档案导入, apart from its widgets: reading a goods or an
// opening-stock workbook into grid rows, and the save that tests those rows and writes them.

enum class ImportKind { Goods, OpeningStock };

// Columns of a goods workbook (A..Q, laid out as the goods grid's export) and of an
// opening-stock workbook (goods code, warehouse name, quantity, unit price).
constexpr int kGoodsImportColumns = 17;
constexpr int kStockImportColumns = 4;
// An opening-stock save adds three working columns: goods key, warehouse key, goods unit.
constexpr int kStockWorkingColumns = 7;
// The most data rows one workbook may bring.
constexpr int kMaxImportRows = 32765;

// The grid between reading and saving: rows[0] is the workbook's first row (the captions), the
// data rows follow, so rows[j] is data row j as every message counts them. Empty when the read
// copied nothing.
using ImportRows = std::vector<QStringList>;

// The message of an import is its outcome: done ("导入完成！") or refused, titled "提示！！", or
// failed, its description shown with the information icon and the application's title.

struct ImportRead {
    bool read = false; // the grid takes rows; otherwise it keeps what it showed
    ImportRows rows;
    Outcome outcome;
};

// 导 入: reads the first worksheet of the file into rows, the columns of the kind, from row 1 down
// to the row before the first whose key cells (goods: B and C; opening stock: A and B) are not
// both filled. Refused with nothing read: no path, an unreadable file, an empty B1, an error value
// in a cell that would be copied, more than kMaxImportRows data rows.
ImportRead readImportWorkbook(const QString& path, ImportKind kind, const WorkbookLimits& limits = {});

struct ImportSaved {
    bool written = false;
    Outcome outcome;
};

// 保 存 of a goods grid: the duplicate codes (letter case ignored), the row tests, the tests
// against the database, then one goods row and one log row per data row, the database tests and
// every write in one transaction. The defaults of empty prices and limits are written into the
// rows that passed their tests, whatever the outcome. Database failures throw DbError, with nothing written.
ImportSaved saveGoodsImport(Db& db, ImportRows& rows, const QString& machine);

// 保 存 of an opening-stock grid: duplicate code and warehouse pairs (letter case ignored), the
// row tests, the goods and warehouses by name with their keys and the goods' units noted in the
// working columns, the first receipt type and customer, then the rows sorted by warehouse and one
// receipt per warehouse with its lines and one log row per data row, in one transaction, dated
// today. The defaults of empty quantities and prices are written into rows that passed their tests.
ImportSaved saveOpeningStockImport(Db& db, ImportRows& rows, const QString& machine, const QDate& today);

// The key of the goods type of that name, as text; the name itself when there is none.
QString GoodsTypeKeyFromName(Db& db, const QString& name);
