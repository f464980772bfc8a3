#pragma once

#include <QString>

class GridWidget;

// Applies the current user's saved column widths of a layout code to the grid. No saved row:
// the grid keeps its widths; an empty saved value leaves that column as it is.
void LoadGridLayout(GridWidget& grid, const QString& layoutCode, int timeoutMs = 30000);
// Saves the grid's column widths (at most the first twenty) for the current user in one
// transaction; a width never set is written as unsetWidth.
void SaveGridLayout(const GridWidget& grid, const QString& layoutCode, int unsetWidth);
