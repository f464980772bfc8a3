// The voucher line grid and its editors, driven by keys and clicks on real entry windows: the
// goods lookup and pick, the Enter path through quantity and price, units, the grid's focus
// rule and 删 行.
#include "common/login_state.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/voucher_reader.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {
// Column indexes come from the editor's own enum, so the tests follow it if it changes. A grid
// line has eight cells: line number at 0, then code, name, model at 3, unit, quantity, price and
// amount, as the row literals below show.
constexpr int kCode = VoucherLineEditor::Code, kName = VoucherLineEditor::Name, kUnit = VoucherLineEditor::Unit,
              kQty = VoucherLineEditor::Quantity, kPrice = VoucherLineEditor::Price,
              kAmount = VoucherLineEditor::Amount;

// Four goods for the lookup cases. A001 and A002 share the prefix A00, B001 is seeded without a
// model, and C'01 has an apostrophe in both code and name, so a search on "'Br" has to find it.
void seedGoods(TestDb& t)
{
    seed::goods(t, "A001", "螺丝钉", "个", 1.5, "M3");
    // A002 is seeded and then marked yesno = 1 through the key that seed::goods returns. The
    // "disabled goods too" lookup row still expects it in the list for "A00".
    const qint64 disabled = seed::goods(t, "A002", "螺母", "只", 0.5, "M3");
    t.open()->exec("UPDATE bdfoods SET yesno = 1 WHERE xulie = ?", {disabled});
    seed::goods(t, "B001", "垫片", "片", 0.2);
    seed::goods(t, "C'01", "O'Brien扳手", "把", 30);
    // Two units are seeded. units() later takes index 1 of the unit box and expects 箱 there.
    seed::lookup(t, "jldw", "个");
    seed::lookup(t, "jldw", "箱");
}

// Any kind other than "receipt" or "issue" falls through to a transfer window. A misspelled kind
// in a data row therefore tests a transfer without any error.
std::unique_ptr<VoucherEntryWindow> makeWindow(const QString& kind)
{
    if (kind == "receipt")
        return std::make_unique<Fywrk>();
    if (kind == "issue")
        return std::make_unique<Fywck>();
    return std::make_unique<Fywdb>();
}
} // namespace

class LineEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Each row sets GoodsCodeDigits, the number of characters needed before a lookup runs,
    // together with the cell clicked, the text typed and the codes the pick list should show.
    // Characters are counted one by one: with three needed, "螺丝" is two and does not look up,
    // while "螺丝钉" does. With "0", empty text lists every goods, the disabled one included.
    void lookup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("looksUp");
        QTest::addColumn<QStringList>("codes");
        const QStringList none;
        QTest::newRow("one character short") << "receipt" << "3" << kCode << "A0" << false << none;
        QTest::newRow("enough characters, disabled goods too") << "receipt" << "3" << kCode << "A00" << true
                                                               << QStringList{"A001", "A002"};
        QTest::newRow("letter case ignored") << "issue" << "3" << kCode << "a00" << true << QStringList{"A001", "A002"};
        QTest::newRow("two Chinese characters are two") << "receipt" << "3" << kName << "螺丝" << false << none;
        QTest::newRow("name cell finds by name") << "receipt" << "3" << kName << "螺丝钉" << true << QStringList{"A001"};
        QTest::newRow("name cell finds by code") << "issue" << "3" << kName << "B00" << true << QStringList{"B001"};
        QTest::newRow("code cell finds by name") << "receipt" << "2" << kCode << "螺母" << true << QStringList{"A002"};
        // A transfer looks up by code only, so a name gives an empty list, yet that list is still
        // shown.
        QTest::newRow("transfer: code only") << "transfer" << "2" << kCode << "螺母" << true << none;
        QTest::newRow("transfer: by code") << "transfer" << "2" << kCode << "B0" << true << QStringList{"B001"};
        QTest::newRow("apostrophe") << "issue" << "3" << kCode << "'Br" << true << QStringList{"C'01"};
        QTest::newRow("nothing needed lists all") << "receipt" << "0" << kCode << "" << true
                                                  << QStringList{"A001", "A002", "B001", "C'01"};
    }
    // The flow is: click the cell, type and press Enter, then check whether the pick list
    // appeared, what it lists and its header.
    void lookup()
    {
        QFETCH(QString, kind);
        QFETCH(QString, digits);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, looksUp);
        QFETCH(QStringList, codes);
        TestDb t;
        seedGoods(t);
        loginState().GoodsCodeDigits = digits;
        auto window = makeWindow(kind);
        EntryDriver d(*window);
        d.clickCell(1, column);
        QVERIFY(d.cellEditorOn(1, column));
        d.typeEnter(typed);
        QCOMPARE(window->MSF1->isVisible(), looksUp);
        QCOMPARE(d.cell(1, column), QString()); // the typed text serves the search only
        // Too few characters: no list appears, and the editor stays on the same cell with the
        // typed text, ready for more typing.
        if (!looksUp) {
            QVERIFY(d.cellEditorOn(1, column));
            QCOMPARE(window->Text2->text(), typed);
            return;
        }
        QVERIFY(!window->Text2->isVisible());
        QCOMPARE(d.focus(), static_cast<QWidget*>(window->MSF1));
        QCOMPARE(d.pickCodes(), codes);
        // Row 0 of the pick list is a header with 单位 in column 3. A transfer list has one column
        // fewer, matching walkWithPrices, where a transfer pick brings no price.
        QCOMPARE(window->MSF1->TextMatrix(0, 3), QStringLiteral("单位"));
        QCOMPARE(window->MSF1->Cols(), kind == "transfer" ? 4 : 5);
        // Enter on a list without goods changes nothing in the line.
        if (codes.isEmpty()) {
            d.enter();
            QCOMPARE(d.line(1), QStringList(8, QString()));
        }
    }

    // The usual walk with prices not required: pick, default quantity, "0" price and amount, and
    // the next line opened and numbered.
    void walkWithoutPrices()
    {
        // No DefaultQuantity is set here, so the Enter on an empty quantity below takes whatever
        // default the login state holds and is expected to give 1.
        TestDb t;
        seedGoods(t);
        Fywck w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        QCOMPARE(d.line(1), QStringList({"1", "A001", "螺丝钉", "M3", "个", "", "", ""}));
        QVERIFY(!w.MSF1->isVisible());
        QVERIFY(d.cellEditorOn(1, kQty));
        d.enter();
        QCOMPARE(d.line(1), QStringList({"1", "A001", "螺丝钉", "M3", "个", "1", "0", "0"}));
        QCOMPARE(d.lineCount(), 2);
        QCOMPARE(d.cell(2, 0), QStringLiteral("2"));
        QVERIFY(d.cellEditorOn(2, kCode));

        d.typeEnter("B00");
        d.pick("B001");
        // "2.50" is stored as the number's plain text "2.5". B001 has no model, so that cell stays
        // empty.
        d.typeEnter("2.50");
        QCOMPARE(d.line(2), QStringList({"2", "B001", "垫片", "", "片", "2.5", "0", "0"}));
        QVERIFY(d.cellEditorOn(3, kCode));
        // Completing a middle line moves to the line below without adding one. The click selects
        // the quantity, so the typed one replaces it.
        d.clickCell(1, kQty);
        d.typeEnter("7");
        QCOMPARE(d.cell(1, kQty), QStringLiteral("7"));
        QCOMPARE(d.lineCount(), 3);
        QVERIFY(d.cellEditorOn(2, kCode));
    }

    void walkWithPrices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("priceAfterPick");
        QTest::newRow("receipt: the pick brings the standard price") << "receipt" << "1.5";
        QTest::newRow("issue: the pick brings the standard price") << "issue" << "1.5";
        QTest::newRow("transfer: no price from the pick") << "transfer" << "";
    }
    // Prices are required here, so after the quantity the editor stops on the price instead of
    // finishing the line.
    void walkWithPrices()
    {
        QFETCH(QString, kind);
        QFETCH(QString, priceAfterPick);
        TestDb t;
        seedGoods(t);
        loginState().PriceRequired = "1";
        auto window = makeWindow(kind);
        EntryDriver d(*window);
        d.chooseGoods(1, "A001");
        QCOMPARE(d.cell(1, kPrice), priceAfterPick);
        // Quantity 3 goes in, and the price editor opens showing whatever the pick wrote into the
        // price cell.
        d.typeEnter("3");
        QVERIFY(d.cellEditorOn(1, kPrice));
        QCOMPARE(window->Text2->text(), priceAfterPick);
        window->Text2->clear();
        d.typeEnter("1.10");
        QCOMPARE(d.line(1).mid(kQty), QStringList({"3", "1.1", "3.3"}));
        QVERIFY(d.cellEditorOn(2, kCode));
    }

    // A transfer takes a price already in the line at once when the quantity is entered.
    void transferTakesStandingPrice()
    {
        TestDb t;
        seedGoods(t);
        loginState().PriceRequired = "1";
        Fywdb w;
        EntryDriver d(w);
        // A price of "12.00" is placed in the line before any goods are chosen. With quantity 2
        // the line finishes at once without stopping on the price: price "12", amount 2 × 12 =
        // "24".
        w.MSH1->setTextMatrix(1, kPrice, "12.00");
        d.chooseGoods(1, "A001");
        d.typeEnter("2");
        QCOMPARE(d.line(1).mid(kQty), QStringList({"2", "12", "24"}));
        QVERIFY(d.cellEditorOn(2, kCode));
    }

    // Rows cover DefaultQuantity together with the typed text. Empty text takes the default. Zero,
    // whether typed or as the default, is written but keeps the editor on the quantity. "007.50"
    // becomes "7.5", "-3" is accepted, and "abc" leaves the cell empty.
    void quantityEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("defaultQuantity");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("empty takes the default") << "" << "1" << "1" << true;
        QTest::newRow("default 0 stays") << "" << "0" << "0" << false;
        QTest::newRow("zero stays") << "0" << "1" << "0" << false;
        QTest::newRow("plain text of the number") << "007.50" << "1" << "7.5" << true;
        QTest::newRow("negative accepted") << "-3" << "1" << "-3" << true;
        QTest::newRow("not a number changes nothing") << "abc" << "1" << "" << false;
    }
    void quantityEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, defaultQuantity);
        QFETCH(QString, cell);
        QFETCH(bool, movesOn);
        TestDb t;
        seedGoods(t);
        loginState().DefaultQuantity = defaultQuantity;
        Fywrk w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        d.typeEnter(typed);
        QCOMPARE(d.cell(1, kQty), cell);
        if (movesOn)
            QVERIFY(d.cellEditorOn(2, kCode));
        else
            QVERIFY(d.cellEditorOn(1, kQty));
    }

    // Without goods the quantity is written and the editor goes back to the code; a price
    // without a quantity sends the editor to the quantity.
    void incompleteLines()
    {
        TestDb t;
        seedGoods(t);
        loginState().PriceRequired = "1";
        Fywck w;
        EntryDriver d(w);
        d.clickCell(1, kQty);
        d.typeEnter("4");
        QCOMPARE(d.cell(1, kQty), QStringLiteral("4"));
        QVERIFY(d.cellEditorOn(1, kCode));

        // A001 is picked through the "A00" lookup. The quantity is then reopened and cleared so
        // that Enter applies the default.
        d.typeEnter("A00");
        d.pick("A001");
        d.clickCell(1, kQty);
        w.Text2->clear();
        d.enter(); // the default quantity 1
        // The quantity cell is forced to a non-number after the price editor has opened. The price
        // "2" is still written, but the editor is sent back to the quantity.
        w.MSH1->setTextMatrix(1, kQty, "x");
        w.Text2->clear();
        d.typeEnter("2");
        QCOMPARE(d.cell(1, kPrice), QStringLiteral("2"));
        QVERIFY(d.cellEditorOn(1, kQty));
    }

    // With prices not required, Enter on a reopened quantity sets the shown price to "0".
    void reopenedLineWithoutPrices()
    {
        // A stored voucher with "3.00", "12.00" and "36.00" is shown in the window, as when a
        // saved voucher is reopened.
        TestDb t;
        seedGoods(t);
        Fywck w;
        EntryDriver d(w);
        StoredVoucher v;
        v.key = "10001";
        v.status = "正常";
        v.lines = {{"1", "A001", "螺丝钉", "M3", "个", "3.00", "12.00", "36.00"}};
        w.showStoredVoucher(v);
        d.clickCell(1, kQty);
        // The reopened editor shows the stored text "3.00" unchanged. Enter then rewrites it as
        // "3", zeroes price and amount, and appends a second line.
        QCOMPARE(w.Text2->text(), QStringLiteral("3.00"));
        d.enter();
        QCOMPARE(d.line(1).mid(kQty), QStringList({"3", "0", "0"}));
        QCOMPARE(d.lineCount(), 2);
    }

    // Name cells open only on receipt windows. Model (column 3, given as a literal), amount and
    // line number never open. Price opens only when prices are required.
    void clickOpensEditor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("priceRequired");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");
        QTest::newRow("receipt name") << "receipt" << "0" << kName << true;
        QTest::newRow("transfer name") << "transfer" << "0" << kName << false;
        QTest::newRow("model") << "issue" << "0" << 3 << false;
        QTest::newRow("amount") << "issue" << "1" << kAmount << false;
        QTest::newRow("line number") << "receipt" << "0" << 0 << false;
        QTest::newRow("price not required") << "issue" << "0" << kPrice << false;
        QTest::newRow("price required") << "transfer" << "1" << kPrice << true;
    }
    void clickOpensEditor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, priceRequired);
        QFETCH(int, column);
        QFETCH(bool, opens);
        TestDb t;
        loginState().PriceRequired = priceRequired;
        auto window = makeWindow(kind);
        EntryDriver d(*window);
        d.clickCell(1, column);
        if (opens)
            QVERIFY(d.cellEditorOn(1, column));
        else
            QVERIFY(!window->Text2->isVisible());
    }

    // The pick list stays while the user clicks goods cells and goes with any other column.
    void clickHidesPickList()
    {
        // Code and name are the goods cells. A click on the name keeps the pick list open, and a
        // click on the quantity closes it.
        TestDb t;
        seedGoods(t);
        Fywrk w;
        EntryDriver d(w);
        d.clickCell(1, kCode);
        d.typeEnter("A00");
        d.clickCell(1, kName);
        QVERIFY(w.MSF1->isVisible());
        d.clickCell(1, kQty);
        QVERIFY(!w.MSF1->isVisible());
    }

    // With UnitConversion "1", picking goods opens the unit box Combo2 over the unit column. It
    // holds the goods' own unit, 个, and has the focus.
    void units()
    {
        TestDb t;
        seedGoods(t);
        loginState().UnitConversion = "1";
        auto prompt = t.prompt();
        Fywrk w;
        EntryDriver d(w);
        d.chooseGoods(1, "A001");
        QVERIFY(w.Combo2->isVisible());
        QCOMPARE(d.focusName(), QStringLiteral("Combo2"));
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("个"));
        QCOMPARE(w.MSH1->Col(), kUnit);

        // An emptied unit followed by Enter brings up exactly one prompt with this text and title.
        // The focus stays in Combo2, and the cell keeps 个.
        w.Combo2->setEditText(QString());
        d.enter();
        QCOMPARE(prompt->texts(), QStringList({"必须选择计量单位！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(d.focusName(), QStringLiteral("Combo2"));
        QCOMPARE(d.cell(1, kUnit), QStringLiteral("个"));

        d.typeEnter("箱");
        QCOMPARE(d.cell(1, kUnit), QStringLiteral("箱"));
        QVERIFY(!w.Combo2->isVisible());
        QVERIFY(d.cellEditorOn(1, kQty));
        d.enter();

        // A choice from the list on a line without goods keeps the list and goes to the code.
        d.clickCell(2, kUnit);
        QVERIFY(w.Combo2->isVisible());
        w.Combo2->setCurrentIndex(1);
        // activated is emitted by hand because setCurrentIndex alone does not emit
        // QComboBox::activated, which is the signal the window reacts to.
        emit w.Combo2->activated(1);
        QCOMPARE(d.cell(2, kUnit), QStringLiteral("箱"));
        QVERIFY(d.cellEditorOn(2, kCode));
        QVERIFY(w.Combo2->isVisible());
    }

    // The quantity column hidden by the chooser: the editor opens there with no width and still
    // takes Enter.
    void hiddenQuantityColumn()
    {
        TestDb t;
        seedGoods(t);
        Fywck w;
        EntryDriver d(w);
        // Column width 0 hides the quantity column in the way the chooser does.
        w.MSH1->setColWidth(kQty, 0);
        d.chooseGoods(1, "A001");
        QCOMPARE(d.focus(), static_cast<QWidget*>(w.Text2));
        QCOMPARE(w.Text2->width(), 0);
        d.typeEnter("5");
        QCOMPARE(d.cell(1, kQty), QStringLiteral("5"));
        QCOMPARE(w.MSH1->Row(), 2);
    }

    // The cell and unit editors stay on the cell they edit when the grid scrolls or a column
    // before it changes its width.
    void editorsFollowTheirCell_data()
    {
        // Both the cell editor and the unit editor are tried against each of the four moves,
        // giving eight rows.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("move");
        for (int column : {kQty, kUnit}) {
            const QString editor = column == kQty ? "cell editor, " : "unit editor, ";
            QTest::newRow(qPrintable(editor + "scrolled down")) << column << "down";
            QTest::newRow(qPrintable(editor + "scrolled right")) << column << "right";
            QTest::newRow(qPrintable(editor + "earlier column widened")) << column << "widen";
            QTest::newRow(qPrintable(editor + "earlier column hidden")) << column << "hide";
        }
    }
    void editorsFollowTheirCell()
    {
        QFETCH(int, column);
        QFETCH(QString, move);
        TestDb t;
        loginState().UnitConversion = "1";
        Fywrk w;
        EntryDriver d(w);
        // Sixty lines, a 3000-wide name column and a 700×500 window leave both scroll bars room to
        // move.
        w.resize(700, 500);
        std::vector<QStringList> rows;
        for (int r = 1; r <= 60; ++r)
            rows.push_back({QString::number(r), "A001", "螺丝钉", "M3", "个", "1", "0", "0"});
        w.MSH1->setDataRows(rows);
        w.MSH1->setColWidth(kName, 3000);
        w.MSH1->scrollTo(w.MSH1->gridModel()->index(29, column));
        d.clickCell(30, column);
        QWidget* editor = column == kQty ? static_cast<QWidget*>(w.Text2) : w.Combo2;
        QVERIFY(!editor->isHidden());
        QVERIFY(d.liesOn(editor, 30, column));

        auto* vertical = w.MSH1->verticalScrollBar();
        auto* horizontal = w.MSH1->horizontalScrollBar();
        if (move == "down") {
            vertical->setValue(vertical->value() + 3);
        } else if (move == "right") {
            // If the horizontal bar were already at its end, the "right" case would move nothing
            // and so test nothing.
            QVERIFY(horizontal->maximum() > horizontal->value());
            horizontal->setValue(horizontal->maximum());
        } else if (move == "widen") {
            w.MSH1->setColWidth(kCode, 2500);
        } else {
            // "hide" shrinks the name column to zero. That column lies before both quantity and
            // unit, so the editor has to shift left.
            w.MSH1->setColWidth(kName, 0);
        }
        QVERIFY(d.liesOn(editor, 30, column));
        // The move must not change the grid's current row either.
        QCOMPARE(w.MSH1->Row(), 30);
    }

    // Another voucher in the window takes the open editor with it: its text belonged to a line of
    // the voucher shown before.
    void editorsGoWithTheVoucher_data()
    {
        // There are three ways another voucher replaces the shown one: Command1 with Check1 off,
        // Command1 with Check1 on so the header is kept, or showStoredVoucher.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("column");
        QTest::newRow("新 增, cell editor") << "new" << kQty;
        QTest::newRow("新 增 keeping the header, unit editor") << "inherit" << kUnit;
        QTest::newRow("a voucher reopened, cell editor") << "reopen" << kQty;
    }
    void editorsGoWithTheVoucher()
    {
        QFETCH(QString, how);
        QFETCH(int, column);
        TestDb t;
        loginState().UnitConversion = "1";
        Fywck w;
        EntryDriver d(w);
        // The lines are set directly; C001 need not be seeded because no lookup runs.
        w.MSH1->setDataRows({{"1", "A001", "螺丝钉", "M3", "个", "1", "0", "0"},
                             {"2", "B001", "垫片", "", "片", "2", "0", "0"},
                             {"3", "C001", "扳手", "", "把", "3", "0", "0"}});
        d.clickCell(3, column);
        QWidget* editor = column == kQty ? static_cast<QWidget*>(w.Text2) : w.Combo2;
        QVERIFY(!editor->isHidden());
        if (how == "reopen") {
            StoredVoucher v;
            v.key = "10001";
            v.status = "正常";
            v.lines = {{"1", "D001", "螺栓", "", "个", "5.00", "0.00", "0.00"}};
            w.showStoredVoucher(v);
        } else {
            w.Check1->setChecked(how == "inherit");
            w.Command1->click();
        }
        // After the switch, both editors are hidden whichever one was open, and only one line
        // remains.
        QVERIFY(w.Text2->isHidden());
        QVERIFY(w.Combo2->isHidden());
        QCOMPARE(d.lineCount(), 1);
    }

    // The pick list shows each of its columns whole, the price at the grid's own width, beside a
    // vertical scroll bar when the goods do not fit.
    void pickListShowsEveryColumn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("receipt, with price") << "receipt";
        QTest::newRow("transfer") << "transfer";
    }
    void pickListShowsEveryColumn()
    {
        QFETCH(QString, kind);
        TestDb t;
        // Forty goods, P000 to P039, all begin with "P0". With two characters needed, "P0" lists
        // every one, more than the list can show at once.
        for (int i = 0; i < 40; ++i)
            seed::goods(t, QString("P%1").arg(i, 3, 10, QChar('0')), "螺丝钉", "个", 12345.75);
        loginState().GoodsCodeDigits = "2";
        auto window = makeWindow(kind);
        EntryDriver d(*window);
        d.clickCell(1, kCode);
        d.typeEnter("P0");
        auto* list = window->MSF1;
        QVERIFY(list->isVisible());
        // QTRY_VERIFY waits because the scroll bar appears only after the list has been laid out.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        // Only the width values are checked: -1 for the receipt's last column and 500 for the
        // transfer's last column.
        QCOMPARE(list->ColWidth(list->Cols() - 1), kind == "receipt" ? -1 : 500);
        const int last = list->Cols() - 1;
        // The last column ends inside the viewport, and the horizontal bar has no range, so every
        // column is whole without sideways scrolling.
        QVERIFY(list->columnViewportPosition(last) + list->columnWidth(last) <= list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QVERIFY(list->width() >= 6855 / GridWidget::kTwipsPerPixel);
    }

    // The grid taking the focus on line 3 or below sends the editor to the first earlier line
    // without code or name; on line 2 nothing is looked at.
    void gridFocusSendsBack()
    {
        TestDb t;
        Fywck w;
        EntryDriver d(w);
        w.MSH1->setRows(5);
        for (int r = 1; r <= 4; ++r)
            w.MSH1->gridModel()->setTextMatrix(r, kCode, QString("C%1").arg(r));
        for (int r : {1, 3, 4})
            w.MSH1->gridModel()->setTextMatrix(r, kName, "名");
        w.MSH1->setCurrentCell(4, 3);
        // The focus is moved to a button and back so that the grid takes the focus again, which is
        // the event the rule reacts to.
        w.Command2->setFocus();
        w.MSH1->setFocus();
        QVERIFY(d.cellEditorOn(2, kCode));

        w.MSH1->gridModel()->setTextMatrix(2, kName, "名");
        w.MSH1->gridModel()->setTextMatrix(1, kCode, "");
        w.MSH1->setCurrentCell(2, 3);
        w.Command2->setFocus();
        w.MSH1->setFocus();
        QCOMPARE(d.focus(), static_cast<QWidget*>(w.MSH1));
        QCOMPARE(w.MSH1->Row(), 2);
        QCOMPARE(w.MSH1->Col(), 3);
    }

    void deleteLines_data()
    {
        // first is the line holding the current cell and last is the other end of the selection.
        // "selected upwards" reverses them, and the outcome is the same.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("codesAfter");
        QTest::newRow("a single line stays") << 1 << 1 << 1 << QStringList{"G1"};
        QTest::newRow("lines 2 and 3 of 5") << 5 << 2 << 3 << QStringList{"G1", "G4", "G5"};
        QTest::newRow("selected upwards") << 5 << 3 << 2 << QStringList{"G1", "G4", "G5"};
        QTest::newRow("the last line") << 3 << 3 << 3 << QStringList{"G1", "G2"};
        QTest::newRow("every line leaves one empty line") << 3 << 1 << 3 << QStringList{""};
    }
    // Each line Gn carries quantity n, so a surviving line whose quantity matches its code's
    // digits shows that whole rows moved together.
    void deleteLines()
    {
        QFETCH(int, lines);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, codesAfter);
        TestDb t;
        Fywck w;
        EntryDriver d(w);
        std::vector<QStringList> rows;
        for (int r = 1; r <= lines; ++r)
            rows.push_back({QString::number(r), QString("G%1").arg(r), "名", "", "个", QString::number(r), "0", "0"});
        w.MSH1->setDataRows(rows);
        // The pick list is shown first so the test can see whether a deletion closes it.
        w.MSF1->show();
        // The current cell at one end, the selection reaching to the other.
        w.MSH1->setCurrentCell(first, kCode);
        const auto* model = w.MSH1->gridModel();
        // The selection covers all eight columns of model rows min − 1 through max − 1, whichever
        // end holds the current cell.
        w.MSH1->selectionModel()->select(QItemSelection(model->index(std::min(first, last) - 1, 0),
                                                        model->index(std::max(first, last) - 1, 7)),
                                         QItemSelectionModel::ClearAndSelect);
        // Command8 is clicked as the delete-lines button.
        w.Command8->click();

        QStringList codes;
        for (int r = 1; r <= d.lineCount(); ++r) {
            codes << d.cell(r, kCode);
            // Numbers stay by position; the remaining empty line has none.
            QCOMPARE(d.cell(r, 0), codes.last().isEmpty() ? QString() : QString::number(r));
            if (!codes.last().isEmpty())
                QCOMPARE(d.cell(r, kQty), codes.last().mid(1));
        }
        QCOMPARE(codes, codesAfter);
        // The list is still visible only in the single-line case, where the line stays; every row
        // that deletes lines expects the pick list closed.
        QCOMPARE(w.MSF1->isVisible(), lines == 1);
    }
};

// QTEST_MAIN builds the application object and runs each private slot of LineEditorTest in
// declaration order, and each _data slot feeds the slot of the same name.
QTEST_MAIN(LineEditorTest)
#include "test_line_editor.moc"
