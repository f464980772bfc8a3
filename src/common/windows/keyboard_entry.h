#pragma once

// Keyboard entry that every window gets without code of its own, the way data-entry programs work:
// - A one-line box (line edit, editable list, spin box) entered by the Enter chain, a setFocus of
//   the program, Tab or a click has its whole text selected, so typing replaces it: 7 typed over a
//   quantity of 5 gives 7, a typed date replaces today's. A click that drags keeps its own selection.
// - Enter on a focused push button presses it, as Space does.
// - Tab and Shift+Tab leave a GridWidget, and any editor laid over its cells, for the control after
//   or before the grid; they never walk the cells (common/grid/grid_widget).
// - A grid edited through overlay editors turns on GridWidget::setEditsByKey and connects
//   editKeyPressed: Enter, F2 or a typed character then opens its editor as a click does.
// - F10, or Alt pressed and released alone, opens the main window's menu bar (app/main_window).
// It is installed for the whole application when the application object is made, and again by
// every ChildWindow (installKeyboardEntry, which does nothing once installed); a window only sets a
// sensible Tab order (setTabOrder) and makes its own overlay editors Qt::ClickFocus, so that Tab
// from outside reaches the grid, not an editor left open on it.

class QWidget;

// Installs the application-wide keyboard filter once; later calls do nothing.
void installKeyboardEntry();

// Selects the whole text of a line edit, an editable list or a spin box; anything else is left alone.
void selectWholeText(QWidget* box);
