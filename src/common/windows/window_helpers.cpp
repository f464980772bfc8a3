/*
 * Shared building blocks for the edit windows: widget factories, reading and writing a control's
 * text whatever its type, and the endings of a save or a delete. Database work goes through
 * runGuarded, which holds the busy pointer and turns a DbError into a failure box. withConnection
 * opens a Db inside that guard, and WriteOperationLog and confirmAndDelete build on it.
 * showRefusal tells the caller whether an Outcome stops it, and every message goes through Prompt.
 */
#include "common/windows/window_helpers.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/operation_log.h"
#include "common/windows/keyboard_entry.h"
#include "common/windows/prompt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

QPushButton* makeNamedButton(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

QCheckBox* makeInheritBox(QWidget* parent)
{
    auto* box = new QCheckBox(QStringLiteral("新增时自动继承前一次内容"), parent);
    box->setObjectName(QStringLiteral("Check2"));
    box->setChecked(false);
    return box;
}

QLabel* makeTitleLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    return label;
}

void setTabOrderAlong(const QList<QWidget*>& controls)
{
    // Each control is chained to the one before it, so a list of zero or one control changes
    // nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

QString controlText(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(control))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(control))
        return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    return QString();
}

void setControlText(QWidget* control, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(control)) {
        e->setPlainText(text);
    } else if (auto* e = qobject_cast<QTextEdit*>(control)) {
        e->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // An editable combo first drops its selected item, so the new text is not tied to an
        // earlier item of the list. A fixed combo selects the item with exactly this text;
        // findText's -1 for a missing text, such as the empty text of a clear, leaves nothing
        // selected.
        if (c->isEditable()) {
            c->setCurrentIndex(-1);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
        }
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(text);
    }
}

void clearEditArea(const QList<QWidget*>& identity, const QList<QWidget*>& others, bool inherit)
{
    for (QWidget* w : identity)
        setControlText(w, QString());
    // With the inherit box ticked, the other controls keep the previous record's values for the
    // next entry.
    if (inherit)
        return;
    for (QWidget* w : others)
        setControlText(w, QString());
}

bool loadGridRow(const GridWidget& grid, int row, const std::vector<QWidget*>& controls)
{
    // Row 0 holds the column headings, so the first data row is 1.
    if (row < 1 || row >= grid.Rows())
        return false;
    for (size_t c = 0; c < controls.size(); ++c)
        if (controls[c])
            setControlText(controls[c], grid.TextMatrix(row, int(c)));
    return true;
}

void holdBusyPointer()
{
    static bool held = false;
    // Each setOverrideCursor needs its own restore, so the flag sets the cursor once per turn of
    // the event loop. Without a QApplication there is no cursor to set.
    if (held || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    held = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A zero-delay timer fires as soon as any event loop, a message box's included, handles events
    // again, which is when the user can act.
    QTimer::singleShot(0, qApp, [] {
        held = false;
        QApplication::restoreOverrideCursor();
    });
}

bool runGuarded(QWidget* window, const std::function<void()>& action)
{
    holdBusyPointer();
    try {
        action();
        return true;
    } catch (const DbError& error) {
        Prompt::failure(error.description(), window);
        return false;
    }
}

bool withConnection(QWidget* window, const std::function<void(Db&)>& action)
{
    return runGuarded(window, [&] {
        // The connection is made inside the guard, so a DbError while opening it is shown like one
        // from the action. The connection is destroyed when the action returns.
        Db db;
        action(db);
    });
}

bool WriteOperationLog(const QString& action, const QString& machine)
{
    return withConnection(nullptr, [&](Db& db) { writeOperationLogRow(db, action, machine); });
}

bool showRefusal(QWidget* window, const Outcome& outcome)
{
    if (outcome.done())
        return false;
    // A failed outcome shows only its description and leaves the focus where it is.
    if (outcome.failed()) {
        Prompt::failure(outcome.text, window);
        return true;
    }
    Prompt::info(outcome.text, outcome.title, window);
    // Without a focus name, or without a window to search, there is no control to move to.
    if (outcome.focus.isEmpty() || !window)
        return true;
    if (auto* target = window->findChild<QWidget*>(outcome.focus)) {
        target->setFocus();
        // Selected now: the window gets the keyboard back from the message box only later.
        selectWholeText(target);
        if (auto* grid = qobject_cast<GridWidget*>(target); grid && outcome.focusesCell())
            grid->setCurrentCell(outcome.row, outcome.col);
    }
    return true;
}

void showOutcome(QWidget* window, const Outcome& outcome)
{
    if (!showRefusal(window, outcome) && !outcome.text.isEmpty())
        Prompt::info(outcome.text, outcome.title, window);
}

void finishSave(QWidget* window, bool modify)
{
    Prompt::info(modify ? QStringLiteral("修改成功！！") : QStringLiteral("保存成功！！"), successTitle(), window);
}

bool confirmAndDelete(QWidget* window, const QString& key, const QString& noKeyText, const QString& question,
                      QWidget* nameBox, const std::function<Outcome(Db&)>& remove)
{
    if (key.isEmpty()) {
        Prompt::info(noKeyText, refusalTitle(), window);
        nameBox->setFocus();
        return false;
    }
    if (!Prompt::yesNo(question, QString(), window)) {
        nameBox->setFocus();
        return false;
    }
    Outcome outcome;
    // A database failure has already shown its message, so nothing more is shown and the focus
    // stays.
    if (!withConnection(window, [&](Db& db) { outcome = remove(db); }))
        return false;
    if (showRefusal(window, outcome))
        return false;
    Prompt::info(QStringLiteral("删除成功！！"), refusalTitle(), window);
    nameBox->setFocus();
    return true;
}

void layOutSmallMasterWindow(QWidget* window, QLabel* title, QLayout* form, int formWidth,
                             const QList<QPushButton*>& buttons, QWidget* tips, GridWidget* grid)
{
    auto* formBox = new QWidget(window);
    formBox->setLayout(form);
    formBox->setFixedWidth(formWidth);
    auto* buttonColumn = new QVBoxLayout;
    for (QPushButton* b : buttons)
        buttonColumn->addWidget(b);
    buttonColumn->addStretch();
    // The buttons and the tips keep their own widths; spare width stays empty at the right, so a
    // maximised window neither stretches the buttons nor depends on whether the tips are shown.
    auto* editArea = new QHBoxLayout;
    editArea->addWidget(formBox);
    editArea->addLayout(buttonColumn);
    editArea->addWidget(tips);
    editArea->addStretch(1);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(title);
    layout->addLayout(editArea);
    // Stretch factor 1 gives the grid all spare height; the title and the edit row keep their
    // natural heights.
    layout->addWidget(grid, 1);
}
