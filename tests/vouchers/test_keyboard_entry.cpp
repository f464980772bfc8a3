// A clerk enters vouchers by keyboard alone, on the receipt, issue and transfer windows: Tab leaves
// the line grid for the buttons and comes round again, Enter, F2 or typing on a cell opens its
// editor, a box or editor entered by the Enter chain or a click has its text selected so that
// typing replaces it, Escape closes the pick list keeping the typed text, Enter presses a button,
// and a whole receipt is typed and saved without the mouse.
#include "common/login_state.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
constexpr int kCode = VoucherLineEditor::Code, kName = VoucherLineEditor::Name, kQty = VoucherLineEditor::Quantity,
              kPrice = VoucherLineEditor::Price;

struct KeyboardWorld {
    TestDb t;
    qint64 one = 0;

    KeyboardWorld()
    {
        one = seed::warehouse(t, "一号仓库");
        seed::warehouse(t, "二号仓库");
        seed::customer(t, "甲公司");
        seed::lookup(t, "rklx", "采购入库");
        seed::lookup(t, "cklx", "销售出库");
        seed::lookup(t, "dblx", "移库");
        seed::lookup(t, "jldw", "个");
        seed::goods(t, "A001", "螺丝钉", "个", 1.25, "M3");
        seed::goods(t, "A002", "螺母", "个", 0.5, "M3");
    }
};

std::unique_ptr<VoucherEntryWindow> makeWindow(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Receipt:
        return std::make_unique<Fywrk>();
    case VoucherKind::Issue:
        return std::make_unique<Fywck>();
    case VoucherKind::Transfer:
        return std::make_unique<Fywdb>();
    }
    return nullptr;
}

void addKinds()
{
    QTest::addColumn<VoucherKind>("kind");
    QTest::newRow("receipt") << VoucherKind::Receipt;
    QTest::newRow("issue") << VoucherKind::Issue;
    QTest::newRow("transfer") << VoucherKind::Transfer;
}

void tab() { QTest::keyClick(EntryDriver::focus(), Qt::Key_Tab); }
void backtab() { QTest::keyClick(EntryDriver::focus(), Qt::Key_Backtab, Qt::ShiftModifier); }

// The text selected in the box that holds the focus (an editable list's own line edit included).
QString selectedInFocus()
{
    QWidget* f = EntryDriver::focus();
    if (auto* list = qobject_cast<QComboBox*>(f); list && list->lineEdit())
        f = list->lineEdit();
    auto* edit = qobject_cast<QLineEdit*>(f);
    return edit ? edit->selectedText() : QStringLiteral("<no line edit>");
}

// The line 1 filled with A001 and a quantity of 5, the cursor gone on to line 2.
void typeFirstLine(EntryDriver& d)
{
    d.chooseGoods(1, "A001");
    d.typeEnter("5");
    QCOMPARE(d.cell(1, kQty), QStringLiteral("5"));
}
} // namespace

Q_DECLARE_METATYPE(VoucherKind)

class KeyboardEntryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        loginState().PriceRequired = "0";
        loginState().UnitConversion = "0";
    }

    void tabLeavesGridForButtons_data() { addKinds(); }
    void tabLeavesGridForButtons()
    {
        QFETCH(VoucherKind, kind);
        KeyboardWorld world;
        auto w = makeWindow(kind);
        EntryDriver d(*w);
        QList<QWidget*> buttons;
        for (QPushButton* b : {w->Command5, w->Command6, w->Command8, w->Command9, w->Command1, w->Command2,
                               w->Command3, w->Command4, w->Command7})
            if (b->isEnabled())
                buttons << b;

        // From the remark into the grid, then along the buttons, the tick box and round again.
        w->Text1_3->setFocus();
        tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->MSH1));
        for (QWidget* b : buttons) {
            tab();
            QCOMPARE(d.focusName(), b->objectName());
        }
        tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Check1));
        tab();
        QCOMPARE(d.focusName(), QStringLiteral("Text1(0)"));

        // Backwards: from the first button to the grid, from the grid to the remark.
        w->Command5->setFocus();
        backtab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->MSH1));
        backtab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Text1_3));

        // From the open cell editor Tab goes on to the buttons, and back past the editor to the grid.
        d.clickCell(1, kCode);
        QVERIFY(d.cellEditorOn(1, kCode));
        tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Command5));
        backtab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->MSH1));
        d.clickCell(1, kCode);
        backtab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Text1_3));

        // From the open pick list on to the buttons as well.
        d.clickCell(1, kCode);
        d.typeEnter("A00");
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->MSF1));
        tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Command5));
    }

    // Enter, F2 or a typed character on a cell opens its editor as a click does; a character
    // starts the editor with it. Columns that a click does not edit stay closed.
    void keysOpenCellEditor_data()
    {
        QTest::addColumn<VoucherKind>("kind");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("editorText");
        QTest::newRow("Enter on code") << VoucherKind::Receipt << kCode << int(Qt::Key_Return) << "" << true << "A001";
        QTest::newRow("F2 on code") << VoucherKind::Issue << kCode << int(Qt::Key_F2) << "" << true << "A001";
        QTest::newRow("typing on code") << VoucherKind::Transfer << kCode << 0 << "B" << true << "B";
        QTest::newRow("typing on quantity") << VoucherKind::Issue << kQty << 0 << "7" << true << "7";
        QTest::newRow("Chinese on receipt name") << VoucherKind::Receipt << kName << 0 << "螺" << true << "螺";
        QTest::newRow("transfer name stays closed") << VoucherKind::Transfer << kName << 0 << "螺" << false << "";
        QTest::newRow("model stays closed") << VoucherKind::Receipt << int(VoucherLineEditor::Model)
                                            << int(Qt::Key_Return) << "" << false << "";
    }
    void keysOpenCellEditor()
    {
        QFETCH(VoucherKind, kind);
        QFETCH(int, col);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QString, editorText);
        KeyboardWorld world;
        auto w = makeWindow(kind);
        EntryDriver d(*w);
        typeFirstLine(d);

        w->MSH1->setFocus();
        w->lines->setCurrentCell(1, col);
        if (typed.isEmpty())
            QTest::keyClick(w->MSH1, Qt::Key(key));
        else
            EntryDriver::type(typed);
        QCOMPARE(w->Text2->isVisible(), opens);
        if (!opens)
            return;
        QVERIFY(d.cellEditorOn(1, col));
        QCOMPARE(w->Text2->text(), editorText);
        // The Enter that opened the editor does not act in it: no lookup on a code of four characters.
        QVERIFY(!w->MSF1->isVisible());
        QCOMPARE(d.cell(1, kCode), QStringLiteral("A001"));
    }

    // With units chosen per line, F2 on the unit cell opens the unit editor with the unit selected
    // and a typed character starts it afresh.
    void keysOpenUnitEditor()
    {
        KeyboardWorld world;
        loginState().UnitConversion = "1";
        Fywrk w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        QVERIFY(w.Combo2->isVisible());
        d.enter();
        d.typeEnter("5");
        QCOMPARE(d.line(1).mid(VoucherLineEditor::Unit, 2), QStringList({"个", "5"}));

        w.MSH1->setFocus();
        w.lines->setCurrentCell(1, VoucherLineEditor::Unit);
        QTest::keyClick(w.MSH1, Qt::Key_F2);
        QVERIFY(w.Combo2->isVisible());
        QCOMPARE(selectedInFocus(), QStringLiteral("个"));
        w.MSH1->setFocus();
        EntryDriver::type("箱");
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("箱"));
        d.enter();
        QCOMPARE(d.cell(1, VoucherLineEditor::Unit), QStringLiteral("箱"));
        QVERIFY(d.cellEditorOn(1, kQty));
    }

    // A quantity opened by Enter shows its value selected: 7 typed over 5 gives 7.
    void typingReplacesCellValue_data() { addKinds(); }
    void typingReplacesCellValue()
    {
        QFETCH(VoucherKind, kind);
        KeyboardWorld world;
        auto w = makeWindow(kind);
        EntryDriver d(*w);
        typeFirstLine(d);

        w->MSH1->setFocus();
        w->lines->setCurrentCell(1, kQty);
        QTest::keyClick(w->MSH1, Qt::Key_Return);
        QCOMPARE(selectedInFocus(), QStringLiteral("5"));
        d.typeEnter("7");
        QCOMPARE(d.cell(1, kQty), QStringLiteral("7"));

        // A click on the cell selects as well.
        d.clickCell(1, kQty);
        QCOMPARE(selectedInFocus(), QStringLiteral("7"));
        d.typeEnter("8");
        QCOMPARE(d.cell(1, kQty), QStringLiteral("8"));
    }

    // With prices typed per line the Enter chain brings the cursor to the standard price of the
    // pick (receipt) selected, and a typed price replaces it.
    void typedPriceReplacesStandardPrice()
    {
        KeyboardWorld world;
        loginState().PriceRequired = "1";
        Fywrk w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        d.typeEnter("4");
        QVERIFY(d.cellEditorOn(1, kPrice));
        QCOMPARE(selectedInFocus(), QStringLiteral("1.25"));
        d.typeEnter("2");
        QCOMPARE(d.line(1).mid(kQty), QStringList({"4", "2", "8"}));
    }

    // The header's Enter chain selects the box it arrives in; a typed date replaces today's.
    void enterChainSelectsText_data() { addKinds(); }
    void enterChainSelectsText()
    {
        QFETCH(VoucherKind, kind);
        KeyboardWorld world;
        auto w = makeWindow(kind);
        EntryDriver d(*w);
        QCOMPARE(d.focusName(), QStringLiteral("Text1(0)"));
        d.typeEnter("N1");
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(4)"));
        QCOMPARE(selectedInFocus(), QStringLiteral("一号仓库"));
        d.typeEnter("二号仓库");
        QCOMPARE(w->Combo1[4]->currentText(), QStringLiteral("二号仓库"));
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(3)"));
        QCOMPARE(selectedInFocus(), w->Combo1[3]->currentText());
        d.enter();
        QCOMPARE(d.focusName(), QStringLiteral("Text1(4)"));
        QCOMPARE(selectedInFocus(), QDate::currentDate().toString("yyyy-MM-dd"));
        d.typeEnter("2026-01-05");
        QCOMPARE(w->Text1[4]->text(), QStringLiteral("2026-01-05"));
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(0)"));

        // A click into a box that holds text selects it all; a click in the box already being
        // typed in only places the cursor.
        QTest::mouseClick(w->Text1[0], Qt::LeftButton, {}, QPoint(3, w->Text1[0]->height() / 2));
        QCOMPARE(d.focus(), static_cast<QWidget*>(w->Text1[0]));
        QCOMPARE(w->Text1[0]->selectedText(), QStringLiteral("N1"));
        QTest::mouseClick(w->Text1[0], Qt::LeftButton, {}, QPoint(3, w->Text1[0]->height() / 2));
        QCOMPARE(w->Text1[0]->selectedText(), QString());
    }

    // Escape closes the pick list and gives the typed text back to the code cell's editor.
    void escapeClosesPickList_data() { addKinds(); }
    void escapeClosesPickList()
    {
        QFETCH(VoucherKind, kind);
        KeyboardWorld world;
        auto w = makeWindow(kind);
        EntryDriver d(*w);
        d.clickCell(1, kCode);
        d.typeEnter("A00");
        QVERIFY(w->MSF1->isVisible());
        QTest::keyClick(w->MSF1, Qt::Key_Escape);
        QVERIFY(!w->MSF1->isVisible());
        QVERIFY(d.cellEditorOn(1, kCode));
        QCOMPARE(w->Text2->text(), QStringLiteral("A00"));
        QCOMPARE(d.line(1), QStringList(8, QString()));
        // Typing goes on after the kept text.
        d.typeEnter("2");
        QCOMPARE(d.pickCodes(), QStringList({"A002"}));
        d.pick("A002");
        QCOMPARE(d.cell(1, kCode), QStringLiteral("A002"));
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesButton()
    {
        KeyboardWorld world;
        Fywck w;
        EntryDriver d(w);
        w.Text1[0]->setText("N9");
        w.Command1->setFocus(Qt::TabFocusReason);
        d.enter();
        QCOMPARE(w.Text1[0]->text(), QString());
    }

    // A receipt typed and saved with the keyboard alone.
    void receiptByKeyboardOnly()
    {
        KeyboardWorld world;
        auto prompt = world.t.prompt();
        Fywrk w;
        EntryDriver d(w);
        d.typeEnter("R1");
        d.enter();
        d.enter();
        d.typeEnter("2026-01-05");
        QCOMPARE(d.focusName(), QStringLiteral("Combo1(0)"));
        for (int i = 0; i < 12 && d.focus() != w.MSH1; ++i)
            tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w.MSH1));
        while (w.MSH1->Col() < kCode)
            QTest::keyClick(w.MSH1, Qt::Key_Right);
        d.type("A001");
        QVERIFY(d.cellEditorOn(1, kCode));
        d.enter();
        d.pick("A001");
        d.typeEnter("3");
        QCOMPARE(d.line(1).mid(kCode, 5), QStringList({"A001", "螺丝钉", "M3", "个", "3"}));
        QVERIFY(d.cellEditorOn(2, kCode));
        for (int i = 0; i < 12 && d.focus() != w.Command2; ++i)
            tab();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w.Command2));
        d.enter();
        QVERIFY2(!w.Label3->text().isEmpty(), qPrintable(prompt->lastText()));
        QCOMPARE(world.t.scalar("SELECT rkdjbm || ' ' || rkdate FROM rkzz"), QStringLiteral("R1 2026-01-05"));
        QCOMPARE(world.t.scalar("SELECT count(*) FROM rkmx WHERE rkshu = 3"), QStringLiteral("1"));
    }
};

QTEST_MAIN(KeyboardEntryTest)
#include "test_keyboard_entry.moc"
