// Laying out an issue voucher with the default issue template: pages and their labels, where
// header, body and line items go, page breaks, fonts and pens, values as printed, and every case
// that prints nothing.
#include "printing_world.h"
#include "common/db.h"
#include "printing/issue_printout.h"

#include <QtTest>

namespace {
using W = PrintingWorld;

// Keys reach the composer as decimal text, and each call opens its own connection on the world's
// database. nothingPrints calls composeIssuePrintout itself so that it can pass an empty key.
IssuePrintout compose(PrintingWorld& w, qint64 key) { return composeIssuePrintout(*w.t.open(), QString::number(key)); }

// The texts of a page, in drawing order.
QStringList texts(const PrintedPage& page)
{
    // Only Text ops are kept, so line ops never shift the expected lists, which are compared in
    // drawing order.
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text)
            out << op.text;
    return out;
}

// Returns the first Text op with exactly this text, or null when there is none. Callers look up
// texts that appear once on the page.
const DrawOp* textAt(const PrintedPage& page, const QString& text)
{
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}
} // namespace

class IssuePrintoutTest : public QObject {
    Q_OBJECT
private slots:
    void onePageHoldsLabelLinesHeaderAndBody()
    {
        PrintingWorld w;
        // Header items print at their own point. Body items start at their point and step down by
        // the last argument for each voucher line, so before the offset the quantity column prints
        // its lines at y 40, 46 and 52.
        w.storeTemplate({W::body("出库单--表体--数量", 30, 40, 6), W::text("出库单--单据号码", 20, 10),
                         W::line(0, 30, 150, 30, 2.5), W::text("固定字符", 100, 10, "常规", "客户签收：'甲'"),
                         W::body("商品档案--商品名称", 50, 40, 6)},
                        3, 4);
        const IssuePrintout out = compose(w, w.issue(3));
        QVERIFY(!out.refusal);
        QCOMPARE(out.pages.size(), size_t(1));
        const PrintedPage& page = out.pages.front();
        // Label, then lines, then header items, then body items line by line.
        QCOMPARE(texts(page), QStringList({"1/1", "CK001", "客户签收：'甲'", "1", "螺丝钉", "2", "垫片", "3", "螺丝钉"}));

        const DrawOp& label = page.ops.at(0);
        // The page label is drawn first, at (5, 5) in 黑体 15 bold, and the template's offset does
        // not move it.
        QCOMPARE(label, (DrawOp{DrawOp::Kind::Text, 5, 5, 0, 0, 0, "1/1", "黑体", 15, true}));
        // The offset (3, 4) moves every item but the label; the pen width is rounded to even.
        QCOMPARE(page.ops.at(1), (DrawOp{DrawOp::Kind::Line, 3, 34, 153, 34, 2}));
        QCOMPARE(page.ops.at(2), (DrawOp{DrawOp::Kind::Text, 23, 14, 0, 0, 0, "CK001", "宋体", 12, false}));
        QCOMPARE(textAt(page, "2")->x, 33.0);
        QCOMPARE(textAt(page, "2")->y, 50.0);
        QCOMPARE(textAt(page, "垫片")->y, 50.0);
        QCOMPARE(textAt(page, "3")->y, 56.0);
    }

    void pagesBreakAfterBtshuLines_data()
    {
        // Lines per page come from the whole part of btshu, so 2.5 allows 2. The page count is the
        // line count divided by that, rounded up: 11 lines at 5 a page give 5, 5 and 1.
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("perPage");
        QTest::addColumn<QList<int>>("linesOnPages");
        QTest::newRow("5 of 5") << 5 << 5.0 << QList<int>{5};
        QTest::newRow("6 of 5") << 6 << 5.0 << QList<int>{5, 1};
        QTest::newRow("11 of 5") << 11 << 5.0 << QList<int>{5, 5, 1};
        QTest::newRow("one a page") << 3 << 1.0 << QList<int>{1, 1, 1};
        QTest::newRow("a fraction takes whole lines") << 5 << 2.5 << QList<int>{2, 2, 1};
    }
    void pagesBreakAfterBtshuLines()
    {
        QFETCH(int, lines);
        QFETCH(double, perPage);
        QFETCH(QList<int>, linesOnPages);
        PrintingWorld w;
        // Ops on each page come in this order: the label, the line, the voucher number, the
        // quantity header item, then the 序号 body column from index 4 on.
        w.storeTemplate({W::line(0, 0, 10, 0, 1), W::text("出库单--单据号码", 20, 10),
                         W::text("出库单--表体--数量", 60, 10), W::body("出库单--表体--序号", 10, 40, 5)},
                        0, 0, perPage);
        const IssuePrintout out = compose(w, w.issue(lines));
        QVERIFY(!out.refusal);
        QCOMPARE(int(out.pages.size()), linesOnPages.size());
        // first is the serial of a page's first line. For 11 lines at 5 a page it runs 1, 6, 11,
        // so serials carry on across pages rather than restarting.
        int first = 1;
        for (int p = 0; p < linesOnPages.size(); ++p) {
            const PrintedPage& page = out.pages.at(size_t(p));
            QCOMPARE(page.number, p + 1);
            QCOMPARE(page.count, linesOnPages.size());
            QStringList expected{QStringLiteral("%1/%2").arg(p + 1).arg(linesOnPages.size()), "CK001",
                                 "1"}; // a header item of a line column shows the first line
            for (int k = 0; k < linesOnPages.at(p); ++k)
                expected << QString::number(first + k);
            QCOMPARE(texts(page), expected);
            QCOMPARE(page.ops.at(1).kind, DrawOp::Kind::Line);
            // Each page starts its lines at the first body position.
            QCOMPARE(page.ops.at(4).y, 40.0);
            first += linesOnPages.at(p);
        }
    }

    // Only 常规 clears bold. 倾斜 and an empty style both print bold.
    void boldUnlessRegular_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("bold");
        QTest::newRow("常规") << "常规" << false;
        QTest::newRow("加粗") << "加粗" << true;
        QTest::newRow("倾斜 prints bold") << "倾斜" << true;
        QTest::newRow("empty") << "" << true;
    }
    void boldUnlessRegular()
    {
        QFETCH(QString, style);
        QFETCH(bool, bold);
        PrintingWorld w;
        TemplateRow item = W::text("出库单--单据号码", 0, 0, style);
        item.fontName = "楷体";
        // The font name is used as stored, and the size text "10.5" becomes a point size of 10.5.
        item.fontSize = "10.5";
        w.storeTemplate({item});
        const IssuePrintout out = compose(w, w.issue(1));
        const DrawOp* op = textAt(out.pages.at(0), "CK001");
        QVERIFY(op);
        QCOMPARE(op->bold, bold);
        QCOMPARE(op->fontName, QStringLiteral("楷体"));
        QCOMPARE(op->pointSize, 10.5);
    }

    void valuesPrintAsPlainTextAndTheDateAsYyyyMmDd()
    {
        PrintingWorld w;
        // Header items print the date as yyyy-MM-dd and the amount as 1234.5, with no grouping or
        // padded decimals. Body items print each line's amount and the voucher date as stored, so
        // the body date stays 2026-3-7.
        w.storeTemplate({W::text("出库单--出库日期", 0, 0), W::text("出库单--金额", 0, 10),
                         W::body("出库单--表体--金额", 0, 20, 5), W::body("出库单--出库日期", 50, 20, 5)});
        const qint64 key = w.issue(2);
        // A date stored without leading zeros still prints in full; a second date item is left alone.
        w.t.open()->exec("UPDATE ckzz SET ckdate = '2026-3-7', jine = 1234.5 WHERE xulie = ?", {key});
        const IssuePrintout out = compose(w, key);
        QCOMPARE(texts(out.pages.at(0)), QStringList({"1/1", "2026-03-07", "1234.5", "0.5", "2026-3-7", "1", "2026-3-7"}));
    }

    void aVoidVoucherPrintsAndLinesWithoutTheirMasterRowsDrop()
    {
        PrintingWorld w;
        w.storeTemplate({W::body("商品档案--商品编码", 0, 20, 5)}, 0, 0, 2);
        // A voucher issued with status 作废 is still composed.
        const qint64 key = w.issue(3, "CK009", "作废");
        const qint64 stray = seed::goods(w.t, "Z9", "无类型"); // its goods type row does not exist
        w.t.open()->exec("UPDATE ckmx SET spbm = ? WHERE ckxulie = ? AND xuhao = 2", {stray, key});
        const IssuePrintout out = compose(w, key);
        QVERIFY(!out.refusal);
        QCOMPARE(out.pages.size(), size_t(1));
        QCOMPARE(texts(out.pages.at(0)), QStringList({"1/1", "A001", "A001"}));
    }

    void onlyTheDefaultIssueTemplatePrints()
    {
        PrintingWorld w;
        // storeTemplate saves the default issue template. The two rows inserted next belong to the
        // non-default template 草稿 and to the receipt kind, and neither of their items appears in
        // the output.
        w.storeTemplate({W::text("出库单--单据号码", 0, 0)});
        TemplateRow other = W::text("出库单--制单人", 0, 0);
        other.name = "草稿";
        other.isDefault = false;
        TemplateRow receipt = W::text("入库单--单据号码", 0, 0);
        receipt.kind = "入库单";
        auto db = w.t.open();
        insertTemplateRow(*db, other);
        insertTemplateRow(*db, receipt);
        QCOMPARE(texts(compose(w, w.issue(1)).pages.at(0)), QStringList({"1/1", "CK001"}));
    }

    void nothingPrints_data()
    {
        // setup picks the one thing that is broken: 0 no key, 1 no default template, 2 a btshu of
        // 0.5, 3 a template holding only a line, 4 a content expression outside the catalogue, 5
        // bdcust emptied, and 6 a font size that is not a number.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("voucher not saved") << 0 << "请选择需要打印的单据！！";
        QTest::newRow("no default template") << 1 << "请先设置打印模版！！";
        QTest::newRow("btshu below 1") << 2 << "打印模版的表体行数必须大于或等于1！！";
        QTest::newRow("lines only") << 3 << "打印模版没有需要打印的内容！！";
        // The message names the item's label, not the content expression stored for it.
        QTest::newRow("expression not in the catalogue") << 4
                                                         << "打印内容“出库单--单据号码”不是可以打印的项目，请在打印设置中重新选择！！";
        QTest::newRow("no printable line") << 5 << "该单据没有可以打印的明细！！";
        QTest::newRow("a number that is none") << 6 << "打印模版中的数字不正确：“大”！！";
    }
    void nothingPrints()
    {
        QFETCH(int, setup);
        QFETCH(QString, message);
        PrintingWorld w;
        qint64 key = w.issue(2);
        const TemplateRow number = W::text("出库单--单据号码", 0, 0);
        switch (setup) {
        case 0:
            key = 0;
            w.storeTemplate({number});
            break;
        case 1: {
            TemplateRow notDefault = number;
            notDefault.isDefault = false;
            w.storeTemplate({notDefault});
            break;
        }
        case 2:
            w.storeTemplate({number}, 0, 0, 0.5);
            break;
        case 3:
            w.storeTemplate({W::line(0, 0, 1, 1, 1)});
            break;
        case 4: {
            TemplateRow forged = number;
            forged.content = "(SELECT pwd FROM bduser)";
            w.storeTemplate({forged});
            break;
        }
        case 5:
            w.storeTemplate({number});
            // With every bdcust row deleted, neither of the voucher's two lines can print.
            w.t.open()->exec("DELETE FROM bdcust");
            break;
        case 6: {
            TemplateRow big = number;
            big.fontSize = "大";
            w.storeTemplate({big});
            break;
        }
        }
        // A key of 0 stands for a voucher that was never saved, and it is passed as an empty
        // string.
        const IssuePrintout out = composeIssuePrintout(*w.t.open(), key ? QString::number(key) : QString());
        // Every refusal carries the same title and comes with no pages at all.
        QVERIFY(out.refusal);
        QCOMPARE(out.refusal->text, message);
        QCOMPARE(out.refusal->title, QStringLiteral("提示！！"));
        QVERIFY(out.pages.empty());
    }

    void anotherKindsExpressionIsTheDatabasesFailure()
    {
        PrintingWorld w;
        // An item of the receipt kind gets no refusal like case 4. Composing an issue voucher with
        // it fails inside the database, and composeIssuePrintout lets the DbError out.
        w.storeTemplate({W::text("入库单--单据号码", 0, 0)});
        auto db = w.t.open();
        QVERIFY_THROWS_EXCEPTION(DbError, composeIssuePrintout(*db, QString::number(w.issue(1))));
    }
};

QTEST_GUILESS_MAIN(IssuePrintoutTest)
#include "test_issue_printout.moc"
