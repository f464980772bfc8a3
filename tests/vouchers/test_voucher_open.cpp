// Reopening a saved voucher in its entry window: what the loaders write into the window, the
// message for a voucher that is gone (the window left as it was), custom fields left empty by the
// opening-stock import, a voucher without lines, and saving a reopened voucher unchanged, which
// writes back the stored numbers rather than their rounded display.
#include "common/login_state.h"
#include "common/windows/shell.h"
#include "entry_window_driver.h"
#include "fixture.h"
#include "seed.h"
#include "vouchers/windows/issue_window.h"
#include "vouchers/windows/receipt_window.h"
#include "vouchers/windows/transfer_window.h"
#include "vouchers/windows/voucher_open.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
constexpr int kQty = VoucherLineEditor::Quantity, kPrice = VoucherLineEditor::Price;

// Fixture for reopening vouchers: two warehouses, two customers, one type per voucher kind and two
// goods (B001 is seeded without a price). It routes the shell's window requests to a single window
// that lives as long as the fixture.
struct OpenWorld {
    TestDb t;
    qint64 one = 0, two = 0, alpha = 0, sale = 0, purchase = 0, move = 0, a001 = 0, b001 = 0;
    std::unique_ptr<VoucherEntryWindow> window;
    QStringList shown; // menu items the loaders asked the shell for

    OpenWorld()
    {
        one = seed::warehouse(t, "一号仓库");
        two = seed::warehouse(t, "二号仓库");
        alpha = seed::customer(t, "甲公司");
        seed::customer(t, "乙公司");
        sale = seed::lookup(t, "cklx", "销售出库");
        purchase = seed::lookup(t, "rklx", "采购入库");
        move = seed::lookup(t, "dblx", "移库");
        a001 = seed::goods(t, "A001", "螺丝钉", "个", 1.5, "M3");
        b001 = seed::goods(t, "B001", "垫片", "片");
        // Only the first request creates a window, chosen by item: ywck gives an issue window,
        // ywrk a receipt window, and any other item a transfer window. Later requests return that
        // same window whatever the item, so a second open reuses it, which receiptOverReceipt and
        // goneVoucher depend on.
        shell().showWindow = [this](const QString& item) -> ChildWindow* {
            shown << item;
            if (!window) {
                if (item == "ywck")
                    window = std::make_unique<Fywck>();
                else if (item == "ywrk")
                    window = std::make_unique<Fywrk>();
                else
                    window = std::make_unique<Fywdb>();
            }
            return window.get();
        };
    }
    // The lambda captures this. Leaving it in the shell after the fixture is destroyed would leave
    // a dangling capture for the next test.
    ~OpenWorld() { shell().showWindow = nullptr; }

    // Fixed order of the header fields. In issueFilled, cklx1 and cklx2 land in Combo1[1] and
    // Combo1[2], and Combo1[4] holds the warehouse.
    QStringList header() const
    {
        auto& w = *window;
        return {w.Label3->text(),          w.Text1[0]->text(),        w.Text1[1]->text(),
                w.Text1[2]->text(),        w.Text1_3->toPlainText(),  w.Text1[4]->text(),
                w.Combo1[3]->currentText(), w.Combo1[0]->currentText(), w.Combo1[1]->currentText(),
                w.Combo1[2]->currentText(), w.Combo1[4]->currentText(), w.Command4->text()};
    }
    QStringList line(int row) const { return window->MSH1->gridModel()->rowTexts(row); }
};
} // namespace

class VoucherOpenTest : public QObject {
    Q_OBJECT
private slots:
    void issueFilled()
    {
        OpenWorld world;
        auto prompt = world.t.prompt();
        const qint64 key = seed::voucher(world.t, "ck", "C-9", "2024-03-01", world.alpha, world.sale, world.two,
                                         {{world.a001, 3, 1.5}, {world.b001, 2.5}}, "作废");
        world.t.open()->exec("UPDATE ckzz SET ckbz1 = 'r1', ckbz2 = 'r2', ckbz = '第一行\n第二行', cklx1 = 'T1', "
                             "cklx2 = 'T2' WHERE xulie = ?",
                             {key});
        // A successful open requests "ywck" once and raises no prompt.
        OpenIssueVoucher(QString::number(key));
        QCOMPARE(world.shown, QStringList({"ywck"}));
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(world.header(), QStringList({QString::number(key), "C-9", "r1", "r2", "第一行\n第二行", "2024-03-01",
                                              "甲公司", "销售出库", "T1", "T2", "二号仓库", "取消作废"}));
        // Rows is one more than the number of data lines, which start at row 1: two lines give 3
        // here, and one line gives 2 elsewhere.
        QCOMPARE(world.window->MSH1->Rows(), 3);
        // The amount is 3 × 1.5 = 4.5. Quantity, price and amount are shown with two decimals.
        QCOMPARE(world.line(1), QStringList({"1", "A001", "螺丝钉", "M3", "个", "3.00", "1.50", "4.50"}));
        QCOMPARE(world.line(2), QStringList({"2", "B001", "垫片", "", "个", "2.50", "0.00", "0.00"}));
        QCOMPARE(world.window->Label1->text(), QStringLiteral("出库单--修改"));
    }

    // Loading one voucher over another leaves nothing of the first; an imported receipt's empty
    // custom fields show empty, and a normal one reads "作 废".
    void receiptOverReceipt()
    {
        OpenWorld world;
        const qint64 first = seed::voucher(world.t, "rk", "R-1", "2024-01-01", world.alpha, world.purchase, world.one,
                                           {{world.a001, 1}, {world.b001, 2}}, "作废");
        // Only the first voucher gets non-empty custom fields. They must not survive into the
        // second load.
        world.t.open()->exec("UPDATE rkzz SET rkbz1 = 'x', rklx1 = 'y' WHERE xulie = ?", {first});
        const qint64 second = seed::voucher(world.t, "rk", "R-2", "2024-01-02", world.alpha, world.purchase, world.one,
                                            {{world.b001, 7}});
        // NULL columns stand for an import that left the custom fields unset. They must appear as
        // empty text.
        world.t.open()->exec("UPDATE rkzz SET rkbz1 = NULL, rkbz2 = NULL, rklx1 = NULL, rklx2 = NULL WHERE xulie = ?",
                             {second});
        OpenReceiptVoucher(QString::number(first));
        OpenReceiptVoucher(QString::number(second));
        QCOMPARE(world.shown, QStringList({"ywrk", "ywrk"}));
        // Every field comes from the second voucher: the NULL fields show empty, and because the
        // voucher is not voided the caption reads "作 废".
        QCOMPARE(world.header(), QStringList({QString::number(second), "R-2", "", "", "", "2024-01-02", "甲公司",
                                              "采购入库", "", "", "一号仓库", "作 废"}));
        // The first voucher had two lines. Only R-2's single line remains, so the leftover rows
        // were cleared.
        QCOMPARE(world.window->MSH1->Rows(), 2);
        QCOMPARE(world.line(1).at(1), QStringLiteral("B001"));
    }

    void transferWarehouses()
    {
        OpenWorld world;
        const qint64 key = seed::voucher(world.t, "db", "D-1", "2024-01-03", world.two, world.move, world.one,
                                         {{world.a001, 4}});
        // The counterpart (two) goes into Combo1[3] and the voucher's warehouse (one) into
        // Combo1[4].
        OpenTransferVoucher(QString::number(key));
        QCOMPARE(world.shown, QStringList({"ywdb"}));
        QCOMPARE(world.window->Combo1[3]->currentText(), QStringLiteral("二号仓库"));
        QCOMPARE(world.window->Combo1[4]->currentText(), QStringLiteral("一号仓库"));
    }

    void goneVoucher_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("type row gone") << "type";
        QTest::newRow("not a key") << "text";
    }
    void goneVoucher()
    {
        QFETCH(QString, why);
        OpenWorld world;
        auto prompt = world.t.prompt();
        const qint64 shownKey = seed::voucher(world.t, "ck", "C-1", "2024-01-01", world.alpha, world.sale, world.one,
                                              {{world.a001, 1}});
        // The second voucher gets its own type 借出, so deleting that lookup row in the "type" case
        // leaves the shown voucher's type in place.
        const qint64 other = seed::voucher(world.t, "ck", "C-2", "2024-01-01", world.alpha,
                                           seed::lookup(world.t, "cklx", "借出"), world.one, {{world.a001, 1}});
        OpenIssueVoucher(QString::number(shownKey));
        const QStringList before = world.header();
        QString key = QString::number(other);
        if (why == "deleted")
            world.t.open()->exec("DELETE FROM ckzz WHERE xulie = ?", {other});
        if (why == "type")
            world.t.open()->exec("DELETE FROM bdcombo WHERE bsmc = '借出'");
        if (why == "text")
            key = "abc";
        OpenIssueVoucher(key);
        // The failed open still asks the shell for the window once more, but the window keeps its
        // earlier contents.
        QCOMPARE(world.shown.size(), 2);
        // All three ways a voucher can be missing give the same message and the same title.
        QCOMPARE(prompt->texts(), QStringList({"该出库单已经被删除！！"}));
        QCOMPARE(prompt->lastTitle(), QStringLiteral("提示！！"));
        QCOMPARE(world.header(), before);
        QCOMPARE(world.line(1).at(1), QStringLiteral("A001"));
    }

    // A voucher none of whose lines can be shown still leaves the grid one line to work on.
    void noLineLeavesOneRow()
    {
        OpenWorld world;
        const qint64 key = seed::voucher(world.t, "ck", "C-3", "2024-01-01", world.alpha, world.sale, world.one,
                                         {{world.b001, 1}});
        // Removing the good leaves the line with nothing to show. The grid still keeps one empty
        // 8-cell row, so Rows is 2.
        world.t.open()->exec("DELETE FROM bdfoods WHERE xulie = ?", {world.b001});
        OpenIssueVoucher(QString::number(key));
        QCOMPARE(world.window->MSH1->Rows(), 2);
        QCOMPARE(world.line(1), QStringList(8, QString()));
    }

    // Numbers shown rounded are saved back as stored; the editor shows the stored value where
    // the rounding hid digits, and a transfer's standing price is taken exactly.
    void reopenedNumbersKeepTheirValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("priceRequired");
        QTest::newRow("issue") << "ck" << "1";
        QTest::newRow("receipt, prices not required") << "rk" << "0";
        QTest::newRow("transfer") << "db" << "1";
    }
    // Seeded 3.333 displays as 3.33 and 1.0075 as 1.01, yet saving unchanged writes back 3.333 and
    // 1.0075. When prices are not required, the saved prices are 0, even B001's seeded 0.125.
    void reopenedNumbersKeepTheirValue()
    {
        QFETCH(QString, kind);
        QFETCH(QString, priceRequired);
        OpenWorld world;
        auto prompt = world.t.prompt();
        loginState().PriceRequired = priceRequired;
        const qint64 counterpart = kind == "db" ? world.two : world.alpha;
        const qint64 type = kind == "db" ? world.move : kind == "rk" ? world.purchase : world.sale;
        const double price = priceRequired == "1" ? 1.0075 : 0;
        const qint64 key = seed::voucher(world.t, kind, "N", "2024-01-01", counterpart, type, world.one,
                                         {{world.a001, 3.333, price}, {world.b001, 2, 0.125}});
        const QString k = QString::number(key);
        kind == "ck" ? OpenIssueVoucher(k) : kind == "rk" ? OpenReceiptVoucher(k) : OpenTransferVoucher(k);
        auto& w = *world.window;
        QCOMPARE(world.line(1).mid(kQty, 2), QStringList({"3.33", priceRequired == "1" ? "1.01" : "0.00"}));
        w.Command2->click();
        QCOMPARE(prompt->texts(), QStringList({"修改成功！！"}));
        const QString table = kind + "mx";
        // Column and table names are built from kind. For example, "rk" gives rkshu and rkprice
        // from rkmx.
        const auto stored = world.t.rows(QString("SELECT %1shu, %1price FROM %2 ORDER BY xuhao").arg(kind, table));
        QCOMPARE(stored.at(0), TextRow({"3.333", priceRequired == "1" ? "1.0075" : "0"}));
        QCOMPARE(stored.at(1), TextRow({"2", priceRequired == "1" ? "0.125" : "0"}));

        // The editor shows what is stored where the display rounded it.
        EntryDriver d(w);
        d.clickCell(1, kQty);
        // Where rounding hid digits, the editor shows the stored 3.333. Where it hid nothing, it
        // keeps the display text "2.00".
        QCOMPARE(w.Text2->text(), QStringLiteral("3.333"));
        d.clickCell(2, kQty);
        QCOMPARE(w.Text2->text(), QStringLiteral("2.00"));
        if (kind == "db") {
            // Enter on the quantity takes the standing price at once, at its stored value.
            d.clickCell(1, kQty);
            d.enter();
            // The amount is computed from the stored values without rounding: 3.333 × 1.0075 =
            // 3.3579975.
            QCOMPARE(world.line(1).mid(kQty), QStringList({"3.333", "1.0075", "3.3579975"}));
        }
    }
};

QTEST_MAIN(VoucherOpenTest)
#include "test_voucher_open.moc"
