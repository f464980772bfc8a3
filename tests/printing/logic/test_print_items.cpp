// The printable item catalogue: the lists each voucher kind offers with every caption at its
// default and with captions in use, and the expression stored for a label.
#include "database_fixture.h"
#include "printing/print_items.h"
#include "printing/print_template.h"

#include <QtTest>

namespace {
// Stores a caption for a custom field key in bdcombo, where the catalogue reads it.
void setCaption(TestDatabase& t, const QString& key, const QString& caption)
{
    t.open()->exec("INSERT INTO bdcombo (bsbm, bsmc) VALUES (?, ?)", {key, caption});
}

QStringList labels(TestDatabase& t, const QString& kind) { return printItemLabels(*t.open(), kind); }

// The nine default goods labels and the four default customer labels.
const QStringList kGoods{"商品档案--商品编码", "商品档案--商品名称", "商品档案--规格型号", "商品档案--标准价格",
                         "商品档案--最高库存", "商品档案--最低库存", "商品档案--备注",     "商品档案--计量单位",
                         "商品档案--商品类型"};
const QStringList kCustomers{"客商档案--客商编码", "客商档案--客商全称", "客商档案--备注", "客商档案--客商类型"};
} // namespace

class PrintItemsTest : public QObject {
    Q_OBJECT
private slots:
    // Lists start with "固定字符", then the goods labels, then the customer labels, then the voucher's
    // own labels.
    void listsWithEveryCaptionAtItsDefault()
    {
        TestDatabase t;
        const QStringList issueVoucher{"出库单--序列号",     "出库单--单据号码",   "出库单--备注",
                                       "出库单--仓库名称",   "出库单--出库日期",   "出库单--金额",
                                       "出库单--制单人",     "出库单--单据状态",   "出库单--表体--序号",
                                       "出库单--表体--数量", "出库单--表体--价格", "出库单--表体--金额"};
        // 1 + 9 + 4 + 12 = 26 labels for an issue.
        QCOMPARE(labels(t, "出库单"), QStringList{"固定字符"} + kGoods + kCustomers + issueVoucher);

        const QStringList receipt = labels(t, "入库单");
        QCOMPARE(receipt.size(), 26);
        // A receipt also has 26 labels, and its first 14 are the shared 1 + 9 + 4.
        QCOMPARE(receipt.mid(0, 14), QStringList{"固定字符"} + kGoods + kCustomers);
        QCOMPARE(receipt.at(18), QStringLiteral("入库单--入库日期"));
        QCOMPARE(receipt.last(), QStringLiteral("入库单--表体--金额"));

        const QStringList transfer = labels(t, "调拨单");
        // A transfer has 1 + 9 shared labels and 13 of its own, with no customer labels.
        QCOMPARE(transfer.size(), 23);
        QCOMPARE(transfer.mid(0, 10), QStringList{"固定字符"} + kGoods);
        QCOMPARE(transfer.mid(10, 6), QStringList({"调拨单--序列号", "调拨单--单据号码", "调拨单--备注",
                                                   "调拨单--出库名称", "调拨单--入库名称", "调拨单--调拨日期"}));
        for (const QString& label : transfer)
            QVERIFY2(!label.startsWith("客商档案"), qPrintable(label));

        // A kind outside the three gives an empty list.
        QVERIFY(labels(t, "出库").isEmpty());
    }

    // A custom key is offered only when its caption differs from the default text, compared
    // exactly. The label is the slot's prefix, then "--", then the caption.
    void customFieldsOfferedUnderAChangedCaption()
    {
        TestDatabase t;
        setCaption(t, "text22", "批次");
        setCaption(t, "text24", "颜色");          // an issue field: not in the receipt list
        setCaption(t, "text10", "商品类型一");    // equal to its default: not offered
        setCaption(t, "text11", "商品类型二 ");   // a trailing blank differs
        setCaption(t, "text16", "");              // empty differs too: the bare prefix
        // Index 25 is the last default receipt label. After it come the voucher, goods and
        // customer custom labels, in that order.
        QCOMPARE(labels(t, "入库单").mid(25),
                 QStringList({"入库单--表体--金额", "入库单备注一--批次", "商品档案类型二--商品类型二 ", "客商档案类型一--"}));
        QCOMPARE(labels(t, "出库单").mid(26), QStringList({"出库单类型一--颜色", "商品档案类型二--商品类型二 ", "客商档案类型一--"}));
        // Transfers have no customer: their list never offers a customer field.
        QCOMPARE(labels(t, "调拨单").mid(23), QStringList({"商品档案类型二--商品类型二 "}));
    }

    // "TEXT27" matches the text27 slot.
    void keysOfCaptionsMatchIgnoringCase()
    {
        TestDatabase t;
        setCaption(t, "TEXT27", "合同号");
        QCOMPARE(labels(t, "出库单").last(), QStringLiteral("出库单备注二--合同号"));
    }

    void everyCaptionInUse()
    {
        TestDatabase t;
        const QStringList keys{"text10", "text11", "text12", "text13", "text14", "text15", "text16", "text17",
                               "text18", "text19", "text110", "text111", "text20", "text21", "text22", "text23",
                               "text24", "text25", "text26", "text27", "text28", "text29", "text210", "text211"};
        for (const QString& key : keys)
            setCaption(t, key, "自定义" + key);
        // 42 = 26 defaults + 4 voucher + 6 goods + 6 customer slots. A transfer gets 23 + 4 + 6 =
        // 33, with no customer slots.
        QCOMPARE(labels(t, "入库单").size(), 42);
        QCOMPARE(labels(t, "出库单").size(), 42);
        QCOMPARE(labels(t, "调拨单").size(), 33);
        // Voucher fields first, then goods, then customers.
        QCOMPARE(labels(t, "出库单").mid(26, 5),
                 QStringList({"出库单类型一--自定义text24", "出库单类型二--自定义text25", "出库单备注一--自定义text26",
                              "出库单备注二--自定义text27", "商品档案类型一--自定义text10"}));
        QCOMPARE(labels(t, "出库单").last(), QStringLiteral("客商档案备注三--自定义text111"));
    }

    // Catalogue labels map to column expressions that keep their surrounding blanks. Custom labels
    // match on the slot prefix whatever follows. "固定字符" returns the fixed text as typed. Anything
    // else, including a trailing blank, returns "".
    void expressionOfALabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("fixedText");
        QTest::addColumn<QString>("expression");
        QTest::newRow("fixed text as typed") << "固定字符" << "客户签收：'甲'" << "客户签收：'甲'";
        QTest::newRow("fixed text empty") << "固定字符" << "" << "";
        QTest::newRow("goods code") << "商品档案--商品编码" << "x" << " c.spbm ";
        QTest::newRow("customer type, two blanks") << "客商档案--客商类型" << "" << " d.kslx  ";
        QTest::newRow("issue date") << "出库单--出库日期" << "" << " a.ckdate  ";
        QTest::newRow("issue line amount") << "出库单--表体--金额" << "" << " b.ckshu*b.ckprice  ";
        QTest::newRow("receipt number, any kind") << "入库单--单据号码" << "" << " a.rkdjbm  ";
        QTest::newRow("transfer receiving warehouse") << "调拨单--入库名称" << "" << " d.ckmc  ";
        QTest::newRow("custom with caption") << "入库单备注一--批次" << "" << "a.rkbz1";
        QTest::newRow("custom bare prefix") << "入库单类型一--" << "" << "a.rklx1";
        QTest::newRow("custom without dashes") << "出库单类型一" << "" << "a.cklx1";
        QTest::newRow("custom with any ending") << "出库单类型一abc" << "" << "a.cklx1";
        QTest::newRow("goods custom") << "商品档案备注三--产地" << "" << "c.bz3";
        QTest::newRow("customer custom") << "客商档案备注二--x" << "" << "d.bz2";
        QTest::newRow("transfer custom") << "调拨单备注二--y" << "" << "a.dbbz2";
        QTest::newRow("trailing blank is no label") << "出库单--金额 " << "" << "";
        QTest::newRow("unknown") << "出库单--运费" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void expressionOfALabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, fixedText);
        QFETCH(QString, expression);
        QCOMPARE(PrintItemExpression(label, fixedText), expression);
    }

    // An expression is accepted when, blanks around it aside, it equals an expression from the
    // catalogue of any voucher kind. Any inner change, a subquery, a second column or an empty
    // string is rejected.
    void onlyCatalogueExpressionsAreTrusted_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("as stored") << " a.ckdjbm  " << true;
        QTest::newRow("blanks aside") << "b.ckshu*b.ckprice" << true;
        QTest::newRow("custom") << "a.ckbz1" << true;
        QTest::newRow("another kind's") << " a.rkdjbm  " << true;
        QTest::newRow("changed inside") << "b.ckshu * b.ckprice" << false;
        QTest::newRow("a subquery") << "(SELECT pwd FROM bduser)" << false;
        QTest::newRow("two columns") << "a.ckdjbm, a.usbm" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyCatalogueExpressionsAreTrusted()
    {
        QFETCH(QString, expression);
        QFETCH(bool, trusted);
        QCOMPARE(isCatalogueExpression(expression), trusted);
    }
};

QTEST_GUILESS_MAIN(PrintItemsTest)
#include "test_print_items.moc"
