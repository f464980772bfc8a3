#pragma once

#include "masterdata/master_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Db;
class DbError;
class GridWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// What the master-data windows (goods, customers, warehouses, type lists) share: add and modify
// modes with their titles, the inherit box, "是"/"否" for Yes/No cells, loading a grid row into
// the edit controls by column, the captions of custom fields, and the outcome of a save or a
// delete with the control that gets the focus.

// ---- Outcome of a save or delete -------------------------------------------------------------

// Done: written. Refused: a check stopped it, nothing written. Vanished: the row of the key was
// gone (deleted on another machine), nothing written. text and title are the message to show,
// focus the objectName of the control that gets the focus ("Text1(2)"), empty for none.
struct MasterOutcome {
    enum class Kind { Done, Refused, Vanished };
    Kind kind = Kind::Done;
    QString text;
    QString title;
    QString focus;

    bool done() const { return kind == Kind::Done; }
    static MasterOutcome refused(const QString& text, const QString& focus);
    static MasterOutcome vanished();
};

// The title of every refusal and of "删除成功！！".
QString refusalTitle();
// The title of "保存成功！！" and "修改成功！！".
QString successTitle();

// The delete of a master row after the user answered Yes: the delete guard, the delete by key
// and the log row, in one transaction. Refused with the guard's message (no focus), vanished
// when the row was already gone. A lookup row needs its kind and name for the guard.
MasterOutcome deleteMasterRow(Db& db, MasterRecord record, const QString& key, const QString& logAction,
                              const QString& machine, const QString& lookupKind = QString(),
                              const QString& lookupName = QString());

// ---- Modes -------------------------------------------------------------------------------

// "商品档案" → "商品档案---增加" / "商品档案---修改".
QString addTitle(const QString& area);
QString modifyTitle(const QString& area);

// ---- Yes/No cells ------------------------------------------------------------------------

// A Yes/No cell as the grids show it: "否" where it reads "False", "是" for anything else.
QString yesNoShown(const QString& cell);
// Rewrites one column of grid rows with yesNoShown.
void showYesNoColumn(std::vector<QStringList>& rows, int col);
// Whether a shown cell ticks the form's box on a double-click: every text but "否".
bool ticksBox(const QString& shown);

// ---- Data the windows read at their load -------------------------------------------------

// The caption of a custom field, or nullopt when the field is not in use: no parameter row, or
// a value equal to its default caption.
std::optional<QString> customFieldCaption(Db& db, const QString& key, const QString& defaultCaption);
// The same for several fields, keys[i] with defaults[i].
std::vector<std::optional<QString>> customFieldCaptions(Db& db, const QStringList& keys, const QStringList& defaults);
// The names of every lookup row of a kind, in key order.
QStringList lookupNames(Db& db, const QString& kind);

// Whether a failed statement broke the unique index of a column ("bdfoods.spbm"): the save then
// shows its own duplicate message, not the engine's text.
bool breaksUniqueIndex(const DbError& error, const QString& tableDotColumn);

// ---- Widgets -----------------------------------------------------------------------------

// The box "新增时自动继承前一次内容" (objectName "Check2"), unticked.
QCheckBox* makeInheritBox(QWidget* parent);
QPushButton* makeNamedButton(QWidget* parent, const QString& caption, const QString& objectName);
// The title label "Label1" of the mode (large, bold, blue).
QLabel* makeTitleLabel(QWidget* parent);

// The text of an edit control (line edit, multi-line box, combo box's text, label) and setting it.
QString controlText(const QWidget* control);
void setControlText(QWidget* control, const QString& text);

// Clearing after a save, a delete or 新 增: the identity controls (key, name, code) are always
// emptied; the others only when the inherit box is unticked. A combo box loses its text, never
// its list.
void clearEditArea(const QList<QWidget*>& identity, const QList<QWidget*>& others, bool inherit);

// Copies the cells of a grid row into the controls, controls[c] taking column c (null entries
// are skipped). Nothing happens for the header row or a row past the end; returns whether the
// row was loaded.
bool loadGridRow(const GridWidget& grid, int row, const std::vector<QWidget*>& controls);

// Runs a database action on a new connection; a failure shows its description. Returns whether
// the action ran through.
bool withConnection(QWidget* window, const std::function<void(Db&)>& action);

// The end of a save that went through: each newly remembered custom type joins the end of its
// field's list (combos[i] for remembered[i]), then "保存成功！！" for a new row or "修改成功！！"
// for an existing one, titled "提示！".
void finishSave(QWidget* window, bool modify, const std::array<std::optional<QString>, 3>& remembered,
                QComboBox* const* combos);

// 删 除 of a master-data window: without a key shows noKeyText; otherwise asks the question
// (Yes/No, no title of its own), runs remove on a new connection and shows its refusal or
// "删除成功！！". The name box gets the focus after the refusal for no key, after No and after
// success. Returns true when the row was deleted; a database failure shows its description.
bool confirmAndDelete(QWidget* window, const QString& key, const QString& noKeyText, const QString& question,
                      QWidget* nameBox, const std::function<MasterOutcome(Db&)>& remove);

// Fills each combo box's list with the names of a lookup kind (combos[i] from kinds[i]) and
// leaves its text empty.
void fillLookupLists(Db& db, QComboBox* const* combos, const QStringList& kinds);

// Puts rows into the grid under the headers; the columns of custom fields not in use get width 0.
void showMasterRows(GridWidget& grid, const QStringList& headers, std::vector<QStringList> rows,
                    const std::vector<int>& unusedColumns);

// Shows a custom field with its caption on the label, or hides the field and its label when it
// is not in use; returns whether it is in use.
bool applyCustomCaption(QWidget* field, QLabel* label, const std::optional<QString>& caption);

// Shows a refused or vanished outcome and puts the focus on its control; returns true then,
// false for a done outcome (nothing shown).
bool showRefusal(QWidget* window, const MasterOutcome& outcome);

// The layout of the small master-data windows (warehouses, type lists): the title on top; the
// edit form at a fixed width, its column of buttons and the tips beside it; the list below.
void layOutSmallMasterWindow(QWidget* window, QLabel* title, QLayout* form, int formWidth,
                             const QList<QPushButton*>& buttons, QWidget* tips, GridWidget* grid);
