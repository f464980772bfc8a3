#pragma once

#include <QString>
#include <utility>
#include <vector>

// One cell of a worksheet as text. Numbers read as plain decimals ("1", "0.1", "100000"), cells
// formatted as dates as "yyyy-MM-dd" (with " HH:mm:ss" when they carry a time of day), booleans as
// "TRUE"/"FALSE", error values as Excel shows them ("#N/A", "#DIV/0!"). A formula gives the value
// the workbook stored for it; one stored without a value is Uncalculated (nothing is evaluated).
struct WorkbookCell {
    enum class Kind { Empty, Text, Number, Date, Boolean, Error, Uncalculated };
    Kind kind = Kind::Empty;
    QString text;

    bool isError() const { return kind == Kind::Error || kind == Kind::Uncalculated; }
};

// The caps of what a read accepts. A file beyond them is refused as a whole, and nothing a read
// holds grows past them on the way: together they keep a read within a few hundred MB.
struct WorkbookLimits {
    qint64 maxPartBytes = qint64(64) << 20;  // one part of the file (a sheet, the shared strings), uncompressed
    qint64 maxTotalBytes = qint64(160) << 20; // everything read from one file
    int maxRows = 65536;                      // the last row that may hold a value
    int maxColumns = 256;                     // the last column that may hold a value
    int maxCells = 1'000'000;                 // cells holding a value, as stored in the file
    int maxSharedStrings = 1'000'000;         // entries of an .xlsx's shared string table
    int maxZipEntries = 10'000;               // files in an .xlsx package
    int maxXmlDepth = 64;                     // elements nested in one another in an .xlsx part
    int maxXmlAttributes = 1000;              // attributes of one element in an .xlsx part
    int maxXmlEntries = 100'000;              // relationships, sheets, cell formats of an .xlsx
};

// The cells of one worksheet that hold a value, by row and column (both from 0: row 0 is the
// workbook's row 1, column 0 is column A).
class WorkbookSheet {
public:
    // Rows up to the last one holding a value.
    int rowCount() const { return int(rows_.size()); }
    // The cell at (row, col); an empty cell where nothing is stored.
    const WorkbookCell& cell(int row, int col) const;
    QString text(int row, int col) const { return cell(row, col).text; }

    enum class Stored { Yes, OutsideArea, TooManyCells };
    // Stores a value; empty cells are not stored. A value beyond the last row or column, or past
    // the cap of cells, is refused.
    Stored set(int row, int col, WorkbookCell cell, const WorkbookLimits& limits);
    // Sorts every row by column; call once after the last set().
    void finish();

private:
    std::vector<std::vector<std::pair<int, WorkbookCell>>> rows_;
    int stored_ = 0;
};

struct WorkbookRead {
    QString failure; // why the file could not be read; empty when it was
    WorkbookSheet sheet;

    bool ok() const { return failure.isEmpty(); }
};

// Reads the first worksheet of an .xlsx or .xls workbook, told apart by the file's content, not its
// name. Nothing in the file is evaluated or fetched: no formula, no external entity, no link. A file
// that cannot be read, or is beyond the limits, gives one failure and no cells.
WorkbookRead readFirstWorksheet(const QString& path, const WorkbookLimits& limits = {});

// "A1"-style name of a cell (row and column from 0).
QString cellReference(int row, int col);
