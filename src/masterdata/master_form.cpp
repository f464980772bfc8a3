/*
 * Shared pieces of the master-data windows: refusal results, a guarded delete for goods,
 * customers, warehouses and lookup rows, grid and caption helpers, and widget helpers that read,
 * fill and clear edit controls by their type. Window code opens a connection through
 * withConnection, runs a records function, then passes the result to showRefusal or finishSave.
 * confirmAndDelete chains that whole path for a delete. A refusal carries the object name of the
 * control to focus, and showRefusal looks it up among the window's children.
 */
#include "masterdata/master_form.h"

#include "common/db.h"
#include "common/grid/grid_widget.h"
#include "common/operation_log.h"
#include "common/parameters.h"
#include "common/prompt.h"
#include "masterdata/master_records.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

MasterOutcome MasterOutcome::refused(const QString& text, const QString& focus)
{
    // Focus is an object name such as "Text1(2)", which showRefusal looks up with findChild.
    return {Kind::Refused, text, refusalTitle(), focus};
}

MasterOutcome MasterOutcome::vanished()
{
    // No focus is given, so showRefusal leaves the focus where it is.
    return {Kind::Vanished, QStringLiteral("该记录已经被删除！！"), refusalTitle(), QString()};
}

QString refusalTitle() { return QStringLiteral("提示！！"); }
QString successTitle() { return QStringLiteral("提示！"); }

MasterOutcome deleteMasterRow(Db& db, MasterRecord record, const QString& key, const QString& logAction,
                              const QString& machine, const QString& lookupKind, const QString& lookupName)
{
    // The table name comes from this fixed set and is pasted into the SQL; only the key is bound.
    // If record matches no case, bdcombo stays.
    const char* table = "bdcombo";
    switch (record) {
    case MasterRecord::Goods: table = "bdfoods"; break;
    case MasterRecord::Customer: table = "bdcust"; break;
    case MasterRecord::Warehouse: table = "bdck"; break;
    case MasterRecord::LookupRow: table = "bdcombo"; break;
    }
    MasterOutcome outcome;
    db.transaction([&] {
        // The guard runs in the same transaction as the delete; lookupKind and lookupName are only
        // passed through to it.
        if (auto refusal = deleteRefusal(db, record, key, lookupKind, lookupName)) {
            outcome = MasterOutcome::refused(*refusal, QString());
            return;
        }
        // The key is read as a number. Zero affected rows means no row has it, and then no log row
        // is written.
        if (db.execAffected(QStringLiteral("DELETE FROM %1 WHERE xulie = ?").arg(QLatin1String(table)), {key.toLongLong()})
            == 0) {
            outcome = MasterOutcome::vanished();
            return;
        }
        writeOperationLogRow(db, logAction, machine);
    });
    return outcome;
}

QString addTitle(const QString& area) { return area + QStringLiteral("---增加"); }
QString modifyTitle(const QString& area) { return area + QStringLiteral("---修改"); }

QString yesNoShown(const QString& cell)
{
    // Only the exact text "False" shows as 否; any other cell text, empty included, shows as 是.
    return cell == QLatin1String("False") ? QStringLiteral("否") : QStringLiteral("是");
}

void showYesNoColumn(std::vector<QStringList>& rows, int col)
{
    // Rows too short to have col are left as they are.
    for (QStringList& r : rows)
        if (col >= 0 && col < r.size())
            r[col] = yesNoShown(r.at(col));
}

// Any text but 否 ticks the box, which reverses yesNoShown.
bool ticksBox(const QString& shown) { return shown != QStringLiteral("否"); }

std::optional<QString> customFieldCaption(Db& db, const QString& key, const QString& defaultCaption)
{
    const QString caption = ReadParameter(db, key, defaultCaption);
    // A caption still equal to its default counts as a field not in use, which applyCustomCaption
    // then hides.
    if (caption == defaultCaption)
        return std::nullopt;
    return caption;
}

std::vector<std::optional<QString>> customFieldCaptions(Db& db, const QStringList& keys, const QStringList& defaults)
{
    std::vector<std::optional<QString>> out;
    // QStringList::value gives an empty default caption when defaults is shorter than keys.
    for (int i = 0; i < keys.size(); ++i)
        out.push_back(customFieldCaption(db, keys.at(i), defaults.value(i)));
    return out;
}

QStringList lookupNames(Db& db, const QString& kind)
{
    QStringList names;
    // Names come back in xulie order, and that is the order the combo lists show.
    for (const TextRow& r : db.rows(QStringLiteral("SELECT bsmc FROM bdcombo WHERE bsbm = ? ORDER BY xulie"), {kind}))
        names << r.at(0);
    return names;
}

bool breaksUniqueIndex(const DbError& error, const QString& tableDotColumn)
{
    const QString& d = error.description();
    // Both the message and table.column must appear, case-insensitively, so a unique failure on
    // another column does not match.
    return d.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        && d.contains(tableDotColumn, Qt::CaseInsensitive);
}

QCheckBox* makeInheritBox(QWidget* parent)
{
    auto* box = new QCheckBox(QStringLiteral("新增时自动继承前一次内容"), parent);
    box->setObjectName(QStringLiteral("Check2"));
    box->setChecked(false);
    return box;
}

QPushButton* makeNamedButton(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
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

QString controlText(const QWidget* control)
{
    // Types are tried in this order; any other widget reads as empty.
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
        // Clearing the index first stops the combo from keeping the previous item as current while
        // the typed text is shown.
        if (c->isEditable()) {
            c->setCurrentIndex(-1);
            c->setEditText(text);
        } else {
            // A text not in the list gives -1, which blanks the box; an empty text, for example,
            // clears a read-only combo.
            c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
        }
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(text);
    }
}

void clearEditArea(const QList<QWidget*>& identity, const QList<QWidget*>& others, bool inherit)
{
    // Identity controls are always cleared, while the others keep their text when inherit is set,
    // so a new entry starts from the last one.
    for (QWidget* w : identity)
        setControlText(w, QString());
    if (inherit)
        return;
    for (QWidget* w : others)
        setControlText(w, QString());
}

bool loadGridRow(const GridWidget& grid, int row, const std::vector<QWidget*>& controls)
{
    // Row 0 is the header, so data rows are 1..Rows()-1. Control c receives column c, and a null
    // entry skips that column.
    if (row < 1 || row >= grid.Rows())
        return false;
    for (size_t c = 0; c < controls.size(); ++c)
        if (controls[c])
            setControlText(controls[c], grid.TextMatrix(row, int(c)));
    return true;
}

bool withConnection(QWidget* window, const std::function<void(Db&)>& action)
{
    try {
        // Each call opens its own Db. Only DbError is caught and shown; any other exception
        // propagates.
        Db db;
        action(db);
        return true;
    } catch (const DbError& error) {
        Prompt::failure(error.description(), window);
        return false;
    }
}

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
        combo->addItem(*remembered[i]);
        if (combo->currentText() != typed)
            setControlText(combo, typed);
    }
    // Only a save that went through reaches this point, and the message tells a modify from an
    // add.
    Prompt::info(modify ? QStringLiteral("修改成功！！") : QStringLiteral("保存成功！！"), successTitle(), window);
}

bool confirmAndDelete(QWidget* window, const QString& key, const QString& noKeyText, const QString& question,
                      QWidget* nameBox, const std::function<MasterOutcome(Db&)>& remove)
{
    // Without a key, nothing was chosen, so the user is told and focus returns to the name box.
    if (key.isEmpty()) {
        Prompt::info(noKeyText, refusalTitle(), window);
        nameBox->setFocus();
        return false;
    }
    if (!Prompt::yesNo(question, QString(), window)) {
        nameBox->setFocus();
        return false;
    }
    MasterOutcome outcome;
    // withConnection has already shown a database failure, so this returns quietly.
    if (!withConnection(window, [&](Db& db) { outcome = remove(db); }))
        return false;
    if (showRefusal(window, outcome))
        return false;
    // This message uses refusalTitle, not successTitle.
    Prompt::info(QStringLiteral("删除成功！！"), refusalTitle(), window);
    nameBox->setFocus();
    return true;
}

void fillLookupLists(Db& db, QComboBox* const* combos, const QStringList& kinds)
{
    for (int i = 0; i < kinds.size(); ++i) {
        combos[i]->addItems(lookupNames(db, kinds.at(i)));
        // combos[i] pairs with kinds[i]; index -1 and the cleared edit text leave no item chosen
        // after the fill.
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
    // The field and its label hide together, and the return tells the caller whether the field is
    // in use.
    field->hide();
    label->hide();
    return false;
}

bool showRefusal(QWidget* window, const MasterOutcome& outcome)
{
    if (outcome.done())
        return false;
    Prompt::info(outcome.text, outcome.title, window);
    // Focus moves only when a name is given and a child with that object name exists.
    if (!outcome.focus.isEmpty() && window)
        if (auto* target = window->findChild<QWidget*>(outcome.focus))
            target->setFocus();
    return true;
}

void layOutSmallMasterWindow(QWidget* window, QLabel* title, QLayout* form, int formWidth,
                             const QList<QPushButton*>& buttons, QWidget* tips, GridWidget* grid)
{
    auto* formBox = new QWidget(window);
    formBox->setLayout(form);
    // The form keeps a fixed width. The stretch below the buttons packs them at the top, the tips
    // take the spare width, and the grid below takes the spare height.
    formBox->setFixedWidth(formWidth);
    auto* buttonColumn = new QVBoxLayout;
    for (QPushButton* b : buttons)
        buttonColumn->addWidget(b);
    buttonColumn->addStretch();
    auto* editArea = new QHBoxLayout;
    editArea->addWidget(formBox);
    editArea->addLayout(buttonColumn);
    editArea->addWidget(tips, 1);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(title);
    layout->addLayout(editArea);
    layout->addWidget(grid, 1);
}
