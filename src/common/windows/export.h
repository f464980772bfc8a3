#pragma once

#include <QString>

class GridWidget;
class QWidget;

// Writes the visible cells of a grid to sheet 1 of a new .xlsx workbook saved as fileName.
// Hidden columns (width 0) and rows (height 0) are skipped without gaps. Numeric text becomes a
// number, a date a date, unless its column is left-aligned (code 1), where it stays text; every
// other text is written as a string, never as a formula. On failure the description is shown
// and false returned.
bool ExportGridToExcel(const QString& fileName, const GridWidget& grid);

// The export button's whole pattern: the save dialog "导出" preset to presetName, the busy
// pointer, the export, "导出完成！" and, when logAction is not empty, the log row.
void runGridExport(QWidget* parent, const GridWidget& grid, const QString& presetName,
                   const QString& logAction = QString());
