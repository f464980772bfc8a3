#pragma once

#include "common/outcome.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class Db;
class GridWidget;
class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// What every window shares around its logic: the buttons and title label, the text of an edit
// control, the connection guard that turns a database failure into its message, and the endings
// of a save or a delete (a refusal shown with its focus, the success message, the guarded delete).

// ---- Widgets -----------------------------------------------------------------------------

QPushButton* makeNamedButton(QWidget* parent, const QString& caption, const QString& objectName);
// The box "新增时自动继承前一次内容" (objectName "Check2"), unticked.
QCheckBox* makeInheritBox(QWidget* parent);
// The title label "Label1" of the mode (large, bold, blue).
QLabel* makeTitleLabel(QWidget* parent);
// Sets the Tab order of the controls in the order given.
void setTabOrderAlong(const QList<QWidget*>& controls);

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

// Shows the busy pointer from now until the program waits for the user again: it stays up while
// the handler goes on (filling a grid, laying out a result) and goes when the event loop runs, a
// message box's included. Calls before then change nothing.
void holdBusyPointer();

// ---- The connection guard ----------------------------------------------------------------

// Runs an action that may fail in the database; a failure (DbError) shows its description.
// Returns whether the action ran through. Every such action holds the busy pointer.
bool runGuarded(QWidget* window, const std::function<void()>& action);
// The same on a new connection handed to the action.
bool withConnection(QWidget* window, const std::function<void(Db&)>& action);

// Appends one row to the operation log on a new connection after the window's action is done: the
// current user, the action text and the machine text. A failing insert shows its description in
// a message box; the action, already done, stays done. Returns whether the row was written.
bool WriteOperationLog(const QString& action, const QString& machine);

// ---- Endings -----------------------------------------------------------------------------

// Shows an outcome that is not done and puts the focus on its control (by objectName; a grid
// focus also moves to its cell); returns true then, false for a done outcome (nothing shown).
// A failed outcome shows its description as a failure.
bool showRefusal(QWidget* window, const Outcome& outcome);

// Shows any outcome: one that is not done as showRefusal does, a done one with its text (when it
// has one) under its title.
void showOutcome(QWidget* window, const Outcome& outcome);

// The success ending of a save: "保存成功！！" for a new row or "修改成功！！" for an existing one,
// titled "提示！".
void finishSave(QWidget* window, bool modify);

// 删 除 of an edit window: without a key shows noKeyText; otherwise asks the question (Yes/No,
// no title of its own), runs remove on a new connection and shows its refusal or "删除成功！！".
// The name box gets the focus after the refusal for no key, after No and after success. Returns
// true when the row was deleted; a database failure shows its description.
bool confirmAndDelete(QWidget* window, const QString& key, const QString& noKeyText, const QString& question,
                      QWidget* nameBox, const std::function<Outcome(Db&)>& remove);

// ---- Layout ------------------------------------------------------------------------------

// The layout of the small edit windows (warehouses, type lists): the title on top; the edit form
// at a fixed width, its column of buttons and the tips beside it, each at its own width; the
// list below takes the rest of the window.
void layOutSmallMasterWindow(QWidget* window, QLabel* title, QLayout* form, int formWidth,
                             const QList<QPushButton*>& buttons, QWidget* tips, GridWidget* grid);
