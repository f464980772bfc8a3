#pragma once

#include "common/outcome.h"
#include "common/windows/window_helpers.h"
#include "masterdata/master_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Db;
class GridWidget;
class QComboBox;
class QLabel;
class QWidget;

// The widgets only the master-data windows (goods, customers, warehouses, type lists) share: the
// lists of lookup kinds, the custom fields with their captions, the remembered
// custom types at the end of a save. The helpers of every window are in common/windows.

// The end of a save that went through: each newly remembered custom type joins the end of its
// field's list (combos[i] for remembered[i]), then the success message of finishSave.
void finishSave(QWidget* window, bool modify, const std::array<std::optional<QString>, 3>& remembered,
                QComboBox* const* combos);

// Fills each combo box's list with the names of a lookup kind (combos[i] from kinds[i]) and
// leaves its text empty.
void fillLookupLists(Db& db, QComboBox* const* combos, const QStringList& kinds);

// Puts rows into the grid under the headers; the columns of custom fields not in use get width 0.
void showMasterRows(GridWidget& grid, const QStringList& headers, std::vector<QStringList> rows,
                    const std::vector<int>& unusedColumns);

// Shows a custom field with its caption on the label, or hides the field and its label when it
// is not in use; returns whether it is in use.
bool applyCustomCaption(QWidget* field, QLabel* label, const std::optional<QString>& caption);
