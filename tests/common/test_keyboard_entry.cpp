// What every child window gets from the keyboard without code of its own: a line edit, editable
// list or spin box entered by the program, Tab or a click has its whole text selected; Tab leaves
// a grid for the next control; Enter presses a focused button.
#include "common/windows/child_window.h"
#include "common/grid/grid_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {
struct BoxesWindow : ChildWindow {
    QLineEdit* edit = new QLineEdit(QStringLiteral("abc"), this);
    QComboBox* list = new QComboBox(this);
    QSpinBox* spin = new QSpinBox(this);
    GridWidget* grid = new GridWidget(this);
    QPushButton* button = new QPushButton(QStringLiteral("确 定"), this);
    int pressed = 0;

    BoxesWindow()
    {
        list->setEditable(true);
        list->addItems({QStringLiteral("一号仓库"), QStringLiteral("二号仓库")});
        spin->setValue(42);
        grid->setHeaders({QStringLiteral("编码"), QStringLiteral("名称")});
        grid->setDataRows({{QStringLiteral("A1"), QStringLiteral("甲")}, {QStringLiteral("A2"), QStringLiteral("乙")}});
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, list, spin, grid, button})
            layout->addWidget(w);
        connect(button, &QPushButton::clicked, this, [this] { ++pressed; });
        resize(400, 400);
        show();
        activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(this));
    }
};

QLineEdit* lineEditOf(QWidget* box)
{
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit;
    if (auto* list = qobject_cast<QComboBox*>(box))
        return list->lineEdit();
    return box->findChild<QLineEdit*>();
}

enum class Entry { SetFocus, Click, ActiveWindow };
} // namespace

Q_DECLARE_METATYPE(Entry)

class KeyboardEntryTest : public QObject {
    Q_OBJECT
private slots:
    void boxSelectsTextOnEntry_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("selected");
        const char* names[] = {"line edit", "editable list", "spin box"};
        const QString texts[] = {QStringLiteral("abc"), QStringLiteral("一号仓库"), QStringLiteral("42")};
        for (int box = 0; box < 3; ++box) {
            QTest::addRow("%s by the program", names[box]) << box << Entry::SetFocus << texts[box];
            QTest::addRow("%s by a click", names[box]) << box << Entry::Click << texts[box];
            QTest::addRow("%s on coming back to the window", names[box]) << box << Entry::ActiveWindow << QString();
        }
    }
    void boxSelectsTextOnEntry()
    {
        QFETCH(int, box);
        QFETCH(Entry, entry);
        QFETCH(QString, selected);
        BoxesWindow w;
        QWidget* boxes[] = {w.edit, w.list, w.spin};
        QWidget* target = boxes[box];
        w.button->setFocus();
        QLineEdit* edit = lineEditOf(target);
        switch (entry) {
        case Entry::SetFocus:
            target->setFocus();
            break;
        case Entry::Click:
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
            break;
        case Entry::ActiveWindow:
            target->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
        QVERIFY(target->hasFocus() || edit->hasFocus());
        QCOMPARE(edit->selectedText(), selected);
        // Typing replaces the selection.
        if (!selected.isEmpty()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
            QCOMPARE(edit->text(), QStringLiteral("7"));
        }
    }

    // Tab leaves a grid for the next control instead of walking its cells; Shift+Tab goes back.
    void tabLeavesGrid()
    {
        BoxesWindow w;
        w.grid->setFocus();
        w.grid->setCurrentCell(1, 0);
        QTest::keyClick(w.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.button));
        QCOMPARE(w.grid->Row(), 1);
        QCOMPARE(w.grid->Col(), 0);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.spin));
    }

    // A grid that does not edit by key keeps its own typing (the row search); one that does
    // reports Enter, F2 and typed characters with the cell they were typed on.
    void gridEditKeys()
    {
        BoxesWindow w;
        QSignalSpy keys(w.grid, &GridWidget::editKeyPressed);
        w.grid->setFocus();
        w.grid->setCurrentCell(1, 1);
        QTest::keyClick(w.grid, Qt::Key_Return);
        QCOMPARE(keys.count(), 0);
        w.grid->setEditsByKey(true);
        QTest::keyClick(w.grid, Qt::Key_Return);
        QTest::keyClick(w.grid, Qt::Key_F2);
        QTest::keyClick(w.grid, Qt::Key_Q);
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(keys.count(), 3);
        QCOMPARE(keys.at(0), QVariantList({1, 1, QString()}));
        QCOMPARE(keys.at(1), QVariantList({1, 1, QString()}));
        QCOMPARE(keys.at(2), QVariantList({1, 1, QStringLiteral("q")}));
        QCOMPARE(w.grid->Row(), 2);
    }

    void enterPressesFocusedButton()
    {
        BoxesWindow w;
        w.button->setFocus();
        QTest::keyClick(w.button, Qt::Key_Return);
        QTest::keyClick(w.button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.pressed, 2);
        // Elsewhere Enter is the box's own.
        w.edit->setFocus();
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(w.pressed, 2);
    }
};

QTEST_MAIN(KeyboardEntryTest)
#include "test_keyboard_entry.moc"
