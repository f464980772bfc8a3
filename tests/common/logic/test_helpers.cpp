/*
 * Checks the shared helpers: date parsing and printing, reading numbers from text, money and
 * plain-number formatting, grid cell text and blank stripping. Each _data slot builds named rows,
 * and QtTest runs them one at a time through the slot of the same name. Each row compares the
 * helper's output with its expected columns.
 */
#include "common/dates.h"
#include "common/db.h"
#include "common/numbers.h"
#include "common/text_clean.h"

#include <QtTest>

class HelpersTest : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty = not a date
        QTest::newRow("iso") << "2026-12-14" << "2026-12-14";
        QTest::newRow("short parts") << "2026-1-5" << "2026-01-05";
        QTest::newRow("slashes") << "2026/1/5" << "2026-01-05";
        QTest::newRow("blanks around") << "  2026-03-01 " << "2026-03-01";
        // The time part is dropped from the result but still checked: the bad time row below, with
        // hour 25, rejects the whole text.
        QTest::newRow("with time") << "2026-11-14 13:56:19" << "2026-11-14";
        QTest::newRow("leap day") << "2024-02-29" << "2024-02-29";
        // Calendar validity counts: 29 February only in leap years, and no 30 February.
        QTest::newRow("no leap day") << "2023-02-29" << "";
        QTest::newRow("february 30") << "2009-02-30" << "";
        QTest::newRow("month 13") << "2026-13-01" << "";
        QTest::newRow("digits alone") << "20261214" << "";
        // A date must use one separator throughout, and bare digits with none are refused.
        QTest::newRow("mixed separators") << "2026-1/5" << "";
        QTest::newRow("bad time") << "2026-01-05 25:00" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("text") << "明天" << "";
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto d = parseDate(text);
        // parseDate returns nothing for a text that is no date, and the empty string stands for
        // that case in the expected column.
        QCOMPARE(d ? dateText(*d) : QString(), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "3" << true << 3.0;
        QTest::newRow("decimal") << "2.5" << true << 2.5;
        QTest::newRow("negative") << "-1" << true << -1.0;
        QTest::newRow("blanks") << "  7 " << true << 7.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        // Comma grouping is accepted only in groups of three, so 1,234.5 reads as a number while
        // 12,34 does not.
        QTest::newRow("grouped") << "1,234.5" << true << 1234.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("leading zeros") << "00123" << true << 123.0;
        // Text that does not read as a number has a numeric value of 0.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << " " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("bad grouping") << "12,34" << false << 0.0;
        QTest::newRow("date") << "2026-01-01" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QCOMPARE(readsAsNumber(text), isNumber);
        // QCOMPARE on doubles allows for floating-point rounding.
        QCOMPARE(numericValue(text), value);
    }

    void formats()
    {
        // formatMoney rounds to two decimals without digit grouping. -0.001 rounds to zero and
        // prints with no minus sign.
        QCOMPARE(formatMoney(3.5), QStringLiteral("3.50"));
        QCOMPARE(formatMoney(1234567.891), QStringLiteral("1234567.89"));
        QCOMPARE(formatMoney(-0.001), QStringLiteral("0.00"));
        QCOMPARE(formatMoney(0), QStringLiteral("0.00"));
        // 0.1 + 0.2 is 0.30000000000000004 in binary floating point, yet plainNumber prints 0.3.
        // Large and tiny values print without an exponent.
        QCOMPARE(plainNumber(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(plainNumber(100000), QStringLiteral("100000"));
        QCOMPARE(plainNumber(3.5), QStringLiteral("3.5"));
        QCOMPARE(plainNumber(-2), QStringLiteral("-2"));
        QCOMPARE(plainNumber(0.00001), QStringLiteral("0.00001"));
        QCOMPARE(plainNumber(123456789012.5), QStringLiteral("123456789012.5"));
    }

    void cellTexts()
    {
        const QMetaType boolType(QMetaType::Bool), textType(QMetaType::QString), realType(QMetaType::Double);
        QCOMPARE(cellText(QVariant(), textType), QString());
        // A Bool column holding the integers 1 or 0 prints True or False.
        QCOMPARE(cellText(QVariant(qlonglong(1)), boolType), QStringLiteral("True"));
        QCOMPARE(cellText(QVariant(qlonglong(0)), boolType), QStringLiteral("False"));
        QCOMPARE(cellText(QVariant(0.30000000000000004), realType), QStringLiteral("0.3"));
        QCOMPARE(cellText(QVariant(QStringLiteral("正常")), textType), QStringLiteral("正常"));
    }

    void stripBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Spaces and tabs are removed, and the text is cut at the first carriage return. So " x
        // \r\ny" becomes "x" and "\rabc" becomes empty, while line feeds and the ideographic space
        // stay.
        QTest::newRow("tab blanks and cr") << QStringLiteral("a b\tc\rmore text") << QStringLiteral("abc");
        QTest::newRow("starts with cr") << QStringLiteral("\rabc") << QString();
        QTest::newRow("line feed kept") << QStringLiteral("a b\nc") << QStringLiteral("ab\nc");
        QTest::newRow("ideographic space kept") << QStringLiteral("甲\u3000乙") << QStringLiteral("甲\u3000乙");
        QTest::newRow("only blanks") << QStringLiteral("  \t ") << QString();
        QTest::newRow("crlf") << QStringLiteral(" x \r\ny") << QStringLiteral("x");
    }
    void stripBlanks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripBlanks(text), expected);
    }
};

QTEST_GUILESS_MAIN(HelpersTest)
#include "test_helpers.moc"
