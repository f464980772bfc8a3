#pragma once

// Drives a voucher entry window the way a user does: keys go to whatever holds the focus, clicks
// land on grid cells.

#include "common/grid/grid_widget.h"
#include "vouchers/windows/voucher_entry_window.h"
#include "vouchers/windows/voucher_line_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

struct EntryDriver {
    VoucherEntryWindow& w;

    explicit EntryDriver(VoucherEntryWindow& window) : w(window)
    {
        w.resize(1100, 700);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the entry window did not become active");
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    // The control that holds the focus, an editable list standing for its own line edit.
    static QString focusName()
    {
        QWidget* f = focus();
        if (f && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    // Chinese characters arrive as key events carrying their text, the way an input method
    // hands them over.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(focus(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void enter() { QTest::keyClick(focus(), Qt::Key_Return); }
    static void typeEnter(const QString& text)
    {
        type(text);
        enter();
    }

    void clickCell(int row, int col)
    {
        const QRect r = w.MSH1->visualRect(w.MSH1->gridModel()->index(row - 1, col));
        QTest::mouseClick(w.MSH1->viewport(), Qt::LeftButton, {}, r.center());
    }

    static QStringList listItems(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    QString cell(int row, int col) const { return w.MSH1->TextMatrix(row, col); }
    QStringList line(int row) const { return w.MSH1->gridModel()->rowTexts(row); }
    int lineCount() const { return w.MSH1->Rows() - 1; }

    // The cell editor open, focused and lying over the grid's current cell (row, col).
    bool cellEditorOn(int row, int col) const
    {
        const QRect cell = w.MSH1->visualRect(w.MSH1->gridModel()->index(row - 1, col));
        return w.Text2->isVisible() && focus() == w.Text2 && w.MSH1->Row() == row && w.MSH1->Col() == col
            && w.Text2->x() == w.MSH1->columnViewportPosition(col) && w.Text2->y() == cell.y();
    }

    // An editor (Text2 or Combo2) lying exactly over the cell (row, col), wherever the grid
    // scrolled to.
    bool liesOn(const QWidget* editor, int row, int col) const
    {
        return editor->x() == w.MSH1->columnViewportPosition(col) && editor->y() == w.MSH1->rowViewportPosition(row - 1)
            && editor->width() == w.MSH1->columnWidth(col);
    }

    // In the pick list: the row showing the code, then Enter on it.
    void pick(const QString& code)
    {
        QVERIFY(w.MSF1->isVisible());
        QCOMPARE(focus(), static_cast<QWidget*>(w.MSF1));
        int row = -1;
        for (int r = 1; r < w.MSF1->Rows(); ++r)
            if (w.MSF1->TextMatrix(r, 0) == code)
                row = r;
        QVERIFY2(row > 0, qPrintable(code));
        while (w.MSF1->Row() < row)
            QTest::keyClick(w.MSF1, Qt::Key_Down);
        enter();
    }

    // Click on a line's code cell, type the code, Enter, and pick it.
    void chooseGoods(int row, const QString& code)
    {
        clickCell(row, VoucherLineEditor::Code);
        typeEnter(code);
        pick(code);
    }

    QStringList pickCodes() const
    {
        QStringList codes;
        for (int r = 1; r < w.MSF1->Rows(); ++r)
            codes << w.MSF1->TextMatrix(r, 0);
        codes.sort();
        return codes;
    }
};
