// The three statistics kinds as data: their texts and their dimension catalogues, each caption
// with its exact expression text (the blanks are part of what a saved layout stores).
#include "statistics/statistics_kind.h"

#include <QtTest>

// CatalogueTest is a data-driven Qt test. Each test slot reads its rows from the matching _data
// slot through QFETCH, and QCOMPARE checks the values exactly, so blanks, order and count all
// matter.
class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void catalogue_data()
    {
        QTest::addColumn<int>("kind");
        // The expressions keep their odd blanks, such as the trailing blank after year(a.rkdate)
        // and the two blanks before c.spbm. The comparisons below are exact, so removing a blank
        // here makes the test fail.
        QTest::addColumn<QStringList>("entries"); // "caption=expression" in list order
        QTest::newRow("receipts") << int(VoucherKind::Receipt)
                                  << QStringList{"入库年份= year(a.rkdate) ", "入库月份= month(a.rkdate)",
                                                 "序列号= a.xulie",            "单据号码= a.rkdjbm",
                                                 "入库类型= g.bsmc",           "客商编码= d.csbm",
                                                 "客商名称= d.csmc",           "客商类型= j.bsmc",
                                                 "商品编码=  c.spbm",          "商品名称= c.spmc",
                                                 "商品类型= i.bsmc",           "仓库名称= h.ckmc"};
        QTest::newRow("issues") << int(VoucherKind::Issue)
                                << QStringList{"出库年份= year(a.ckdate) ", "出库月份= month(a.ckdate)",
                                               "序列号= a.xulie",            "单据号码= a.ckdjbm",
                                               "出库类型= g.bsmc",           "客商编码= d.csbm",
                                               "客商名称= d.csmc",           "客商类型= j.bsmc",
                                               "商品编码=  c.spbm",          "商品名称= c.spmc",
                                               "商品类型= i.bsmc",           "仓库名称= h.ckmc"};
        // Transfers have ten entries, not twelve: there are no customer captions, and 入库名称 reads
        // d.ckmc where the other kinds read customer fields from d.
        QTest::newRow("transfers") << int(VoucherKind::Transfer)
                                   << QStringList{"调拨年份= year(a.dbdate) ", "调拨月份= month(a.dbdate)",
                                                  "序列号= a.xulie",            "单据号码= a.dbdjbm",
                                                  "调拨类型= g.bsmc",           "入库名称= d.ckmc",
                                                  "商品编码=  c.spbm",          "商品名称= c.spmc",
                                                  "商品类型= i.bsmc",           "出库名称= h.ckmc"};
    }
    // Checks the catalogue three ways against one list: the joined caption and expression, the
    // caption list, and the lookup of each caption.
    void catalogue()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        const StatisticsKind& k = statisticsKind(VoucherKind(kind));
        QStringList captions, actual;
        for (const QString& e : entries)
            captions << e.section(QLatin1Char('='), 0, 0);
        for (const Dimension& d : k.catalogue)
            actual << d.caption + QLatin1Char('=') + d.expression;
        QCOMPARE(actual, entries);
        // FillDimensionList is expected to give the captions alone, in catalogue order.
        QCOMPARE(FillDimensionList(k), captions);
        for (const QString& e : entries)
            QCOMPARE(DimensionExpression(k, e.section(QLatin1Char('='), 0, 0)), e.section(QLatin1Char('='), 1));
    }

    // The lookup is by exact caption. A caption of another kind, the same caption with a trailing
    // blank, a customer caption asked of transfers, and the empty text all miss.
    void expressionOfUnknownCaptionIsEmpty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("another kind's caption") << int(VoucherKind::Receipt) << "出库年份";
        QTest::newRow("an added blank") << int(VoucherKind::Issue) << "商品名称 ";
        QTest::newRow("a customer caption of transfers") << int(VoucherKind::Transfer) << "客商名称";
        QTest::newRow("empty") << int(VoucherKind::Issue) << "";
    }
    void expressionOfUnknownCaptionIsEmpty()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        // A miss must give an empty QString. The test cannot tell a miss from a caption whose
        // expression is empty.
        QCOMPARE(DimensionExpression(statisticsKind(VoucherKind(kind)), caption), QString());
    }

    // Eight texts per kind, in the order listed in kindTexts. The save and delete log actions
    // append the given name after "--", and the layout list query embeds the layout kind in its
    // tjlx filter.
    void kindTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("receipts") << int(VoucherKind::Receipt)
                                  << QStringList{"Fywtjrk", "ywtjrk", "入库单统计", "入库单统计",
                                                 "select tjmc from tjjl where tjlx='入库单统计' order by tjmc",
                                                 "入库统计--新增名称--X", "入库统计--删除名称--X", "入库单统计--导出"};
        QTest::newRow("issues") << int(VoucherKind::Issue)
                                << QStringList{"Fywtjck", "ywtjck", "出库单统计", "出库单统计",
                                               "select tjmc from tjjl where tjlx='出库单统计' order by tjmc",
                                               "出库统计--新增名称--X", "出库统计--删除名称--X", "出库单统计--导出"};
        QTest::newRow("transfers") << int(VoucherKind::Transfer)
                                   << QStringList{"Fywtjdb", "ywtjdb", "调拨单统计", "调拨单统计",
                                                  "select tjmc from tjjl where tjlx='调拨单统计' order by tjmc",
                                                  "调拨统计--新增名称--X", "调拨统计--删除名称--X", "调拨单统计--导出"};
    }
    void kindTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        const StatisticsKind& k = statisticsKind(VoucherKind(kind));
        // The extra parentheses are needed because QCOMPARE is a macro. Commas inside the braced
        // list would otherwise split it into separate macro arguments.
        QCOMPARE((QStringList{k.window, k.menuItem, k.caption, k.layoutKind, k.layoutListQuery, k.saveLogAction("X"),
                              k.deleteLogAction("X"), k.exportLogAction()}),
                 texts);
    }

    // Checks the raw SQL fragments character for character, irregular spacing such as "a  ,ckmx"
    // included. Issues have eight sources and seven join conditions. Transfers drop j and the
    // customer join and bind d to bdck through a.rkmc.
    void plainStatementSources()
    {
        const StatisticsKind& issue = statisticsKind(VoucherKind::Issue);
        QCOMPARE(issue.fromList, QStringLiteral("bdfoods as c , bdcust as d , ckzz as a  ,ckmx as b ,  bdcombo as g , "
                                                "bdck as h ,bdcombo as i , bdcombo as j"));
        QCOMPARE(issue.joinConditions, QStringLiteral("c.splx=i.xulie and d.kslx=j.xulie and a.xulie=b.ckxulie and "
                                                      "d.xulie=a.custbm and c.xulie=b.spbm and g.xulie=a.cklx and "
                                                      "h.xulie=a.ckmc"));
        QCOMPARE(issue.amountSum, QStringLiteral("sum(b.ckshu*b.ckprice)"));
        const StatisticsKind& transfer = statisticsKind(VoucherKind::Transfer);
        QCOMPARE(transfer.fromList, QStringLiteral("bdfoods as c , bdck as d , dbzz as a  ,dbmx as b ,  bdcombo as g , "
                                                   "bdck as h ,bdcombo as i"));
        QCOMPARE(transfer.joinConditions, QStringLiteral("c.splx=i.xulie and a.xulie=b.dbxulie and d.xulie=a.rkmc and "
                                                         "c.xulie=b.spbm and g.xulie=a.dblx and h.xulie=a.ckmc"));
        // Only the quantity sum of receipts is checked, not its other fragments.
        QCOMPARE(statisticsKind(VoucherKind::Receipt).quantitySum, QStringLiteral("sum(b.rkshu)"));
    }
};

// QTEST_GUILESS_MAIN runs the test under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "test_catalogue.moc"
