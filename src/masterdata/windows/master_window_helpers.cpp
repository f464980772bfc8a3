/*
 * Gives the master-data windows their shared steps: newly remembered custom types join their combo
 * lists before the common save message, lookup boxes fill from the database, grids take rows with
 * unused custom columns at width 0, and custom fields show or hide by their caption.
 */
#include "masterdata/windows/master_window_helpers.h"

#include "common/grid/grid_widget.h"

#include <QComboBox>
#include <QLabel>

void finishSave(QWidget* window, bool modify, const std::array<std::optional<QString>, 3>& remembered,
                QComboBox* const* combos)
{
    for (size_t i = 0; i < remembered.size(); ++i) {
        if (!remembered[i])
            continue;
        // A first item would become the current one and replace the text as typed (blanks and
        // all), which an inheriting next entry must keep.
        QComboBox* combo = combos[i];
        const QString typed = combo->currentText();
        // The text is compared rather than always restored, so it is only set back when adding the
        // item changed it.
        combo->addItem(*remembered[i]);
        if (combo->currentText() != typed)
            setControlText(combo, typed);
    }
    finishSave(window, modify);
}

void fillLookupLists(Db& db, QComboBox* const* combos, const QStringList& kinds)
{
    for (int i = 0; i < kinds.size(); ++i) {
        combos[i]->addItems(lookupNames(db, kinds.at(i)));
        // addItems can make the first name current; index -1 and an empty edit text undo that.
        // combos must hold at least kinds.size() boxes.
        combos[i]->setCurrentIndex(-1);
        combos[i]->clearEditText();
    }
}

void showMasterRows(GridWidget& grid, const QStringList& headers, std::vector<QStringList> rows,
                    const std::vector<int>& unusedColumns)
{
    grid.setHeaders(headers);
    grid.setDataRows(std::move(rows));
    for (int col : unusedColumns)
        grid.setColWidth(col, 0);
}

bool applyCustomCaption(QWidget* field, QLabel* label, const std::optional<QString>& caption)
{
    if (caption) {
        label->setText(*caption);
        return true;
    }
    field->hide();
    label->hide();
    return false;
}
