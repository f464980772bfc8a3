#pragma once

// The two workbook formats behind readFirstWorksheet(), and what they share.

#include "common/workbook_reader.h"

#include <QString>

// Each returns an empty text on success, else the failure; sheet is filled only on success.
QString readXlsxSheet(const QString& path, const WorkbookLimits& limits, WorkbookSheet& sheet);
QString readXlsSheet(const QString& path, const WorkbookLimits& limits, WorkbookSheet& sheet);

namespace workbook_text {
QString damaged(const QString& path);
QString tooLarge(const QString& path, const WorkbookLimits& limits);
QString beyondLimits(const WorkbookLimits& limits);
// Why set() refused a cell.
QString notStored(WorkbookSheet::Stored stored, const QString& path, const WorkbookLimits& limits);
QString tooManyParts(const QString& path, const WorkbookLimits& limits);
QString tooManyStrings(const QString& path, const WorkbookLimits& limits);
QString encrypted(const QString& path);
QString noWorksheet(const QString& path);
} // namespace workbook_text

// A date serial number of the workbook as "yyyy-MM-dd" (and " HH:mm:ss" for a time of day);
// empty when the number is no date.
QString serialDateText(double serial, bool from1904);

// The error value of a BIFF error code ("#N/A" for 0x2A).
QString biffErrorText(int code);
