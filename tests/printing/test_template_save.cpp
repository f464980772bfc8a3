// The designer's save and delete of one template row: every refusal with its focus, replacing a
// row after the question, one default per kind, the template-wide stamp, the log rows, and a
// delete that finds nothing.
#include "printing_world.h"
#include "common/db.h"
#include "printing/template_save.h"

#include <QtTest>

namespace {
// A text row of the issue template "标准", as the designer's boxes hold it after its load.
TemplateRowEntry entry(const QString& number = "1")
{
    // These are the designer's values after its load: a 出库单 text row of template 标准 in 宋体 常规 12,
    // every distance 0, and 10 rows a page.
    TemplateRowEntry e;
    e.kind = "出库单";
    e.name = "标准";
    e.fontName = "宋体";
    e.fontStyle = "常规";
    e.fontSize = "12";
    e.item = "出库单--单据号码";
    e.offsetX = e.offsetY = e.startX = e.startY = e.endX = e.endY = e.lineWidth = "0";
    e.rowsPerPage = "10";
    e.number = number;
    return e;
}

// Saver answers every replace question with answer and keeps each question asked, so tests can
// check whether a question came and what it said.
struct Saver {
    PrintingWorld& w;
    std::vector<QString> questions;
    bool answer = true;

    TemplateSaveResult save(const TemplateRowEntry& e)
    {
        auto db = w.t.open();
        return saveTemplateRow(
            *db, e,
            [this](const QString& q) {
                questions.push_back(q);
                return answer;
            },
            "127.0.0.1  name: host");
    }
};

std::vector<TextRow> rowsOf(PrintingWorld& w, const QString& kind, const QString& name)
{
    // These are the grid rows of one template. Columns 8, 9 and 15 hold the item label, the
    // content text and start x.
    return templateGridRows(*w.t.open(), {kind, name});
}
} // namespace

class TemplateSaveTest : public QObject {
    Q_OBJECT
private slots:
    void saveRefusals_data()
    {
        // Each data row spoils one field of a valid entry and expects its message plus the box
        // named by focus.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("kind typed") << "kind" << "出库" << false << "请选择单据类型！" << "Combo1(0)";
        QTest::newRow("no name") << "name" << "" << false << "请选择或者填写打印名称！" << "Text1(0)";
        QTest::newRow("font size") << "fontSize" << "大" << false << "字号必须为数字！" << "Combo1(3)";
        QTest::newRow("offset x") << "offsetX" << "" << false << "距离必须为数字！" << "Text1(1)";
        QTest::newRow("start y") << "startY" << "1.2.3" << false << "距离必须为数字！" << "Text1(4)";
        QTest::newRow("end x shown") << "endX" << "a" << true << "距离必须为数字！" << "Text1(5)";
        // With the line tick off, a bad end y or width still refuses the save. Focus goes to
        // Check1(3), since those boxes are hidden.
        QTest::newRow("end y hidden") << "endY" << "a" << false << "距离必须为数字！" << "Check1(3)";
        QTest::newRow("width shown") << "lineWidth" << "粗" << true << "直线宽度必须为数字！" << "Text1(8)";
        QTest::newRow("width hidden") << "lineWidth" << "" << false << "直线宽度必须为数字！" << "Check1(3)";
        // Rows per page is checked even on a line.
        QTest::newRow("rows per page, on a line") << "rowsPerPage" << "" << true << "表体行数必须为数字！" << "Text1(9)";
        QTest::newRow("number") << "number" << "一" << false << "序号必须为数字！" << "Text1(10)";
        // 固定字符 with no fixed text and an item outside the catalogue give the same message.
        QTest::newRow("no content") << "item" << "固定字符" << false << "请选择需要打印的内容！" << "Combo2";
        QTest::newRow("not in the catalogue") << "item" << "运费" << false << "请选择需要打印的内容！" << "Combo2";
    }
    void saveRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, line);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TemplateRowEntry e = entry();
        e.line = line;
        // fields and names are parallel, so index i of names selects the QString at index i of
        // fields.
        QString* fields[] = {&e.kind, &e.name, &e.fontSize, &e.offsetX, &e.startY, &e.endX,
                             &e.endY, &e.lineWidth, &e.rowsPerPage, &e.number, &e.item};
        const char* names[] = {"kind", "name", "fontSize", "offsetX", "startY", "endX",
                               "endY", "lineWidth", "rowsPerPage", "number", "item"};
        for (size_t i = 0; i < std::size(names); ++i)
            if (field == QLatin1String(names[i]))
                *fields[i] = value;
        const auto refusal = templateSaveRefusal(e);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->title, QStringLiteral("提示！！"));
        QCOMPARE(refusal->focus, focus);
    }

    void checksStopAtTheFirstFailure()
    {
        TemplateRowEntry e = entry();
        e.name.clear();
        e.number = "x";
        // The name is checked before the number, so only the name message comes back.
        QCOMPARE(templateSaveRefusal(e)->text, QStringLiteral("请选择或者填写打印名称！"));
        // A line needs no content; numbers may carry fractions, signs and blanks.
        e = entry();
        // A line row passes with 固定字符 and no fixed text, and start x " -2.5 " passes as a number.
        e.item = "固定字符";
        e.line = true;
        e.startX = " -2.5 ";
        QVERIFY(!templateSaveRefusal(e));
    }

    void addThenReplaceAfterTheQuestion()
    {
        PrintingWorld w;
        Saver s{w};
        TemplateRowEntry e = entry("3");
        // Number 3 is new, so it is added without a question.
        const TemplateSaveResult added = s.save(e);
        QVERIFY(added.outcome.done());
        QVERIFY(!added.modified);
        QCOMPARE(added.outcome.text, QStringLiteral("保存成功！！"));
        QCOMPARE(added.outcome.title, QStringLiteral("提示！"));
        QVERIFY(s.questions.empty());

        // fixedText is set twice, and only the second value is stored.
        e.fixedText = "ignored";
        e.item = "固定字符";
        e.fixedText = "签收：'王'";
        e.startX = "12.5";
        s.answer = false;
        // An existing number asks first. Once declined, the stored row keeps its old item.
        const TemplateSaveResult declined = s.save(e);
        QVERIFY(declined.cancelled);
        QCOMPARE(s.questions.back(), QStringLiteral("真的修改：标准--出库单--3！"));
        QCOMPARE(rowsOf(w, "出库单", "标准").at(0).at(8), QStringLiteral("出库单--单据号码"));

        s.answer = true;
        const TemplateSaveResult replaced = s.save(e);
        QVERIFY(replaced.outcome.done());
        QCOMPARE(replaced.outcome.text, QStringLiteral("修改成功！！"));
        const auto rows = rowsOf(w, "出库单", "标准");
        // The replace leaves one row, not two.
        QCOMPARE(rows.size(), size_t(1));
        // nr is the label, neirong the text as typed, the start point a fraction.
        QCOMPARE(rows.at(0).at(8), QStringLiteral("固定字符"));
        QCOMPARE(rows.at(0).at(9), QStringLiteral("签收：'王'"));
        QCOMPARE(rows.at(0).at(15), QStringLiteral("12.5"));
        QCOMPARE(w.log(), QStringList({"单据打印增加--标准--出库单--3", "单据打印修改--标准--出库单--3"}));
    }

    void storedColumnsInTheirOrder()
    {
        PrintingWorld w;
        Saver s{w};
        TemplateRowEntry e = entry("2");
        e.body = true;
        e.numeric = true;
        e.item = "出库单--表体--数量";
        e.fontStyle = "加粗";
        e.fontSize = "9";
        e.offsetX = "1";
        e.offsetY = "2";
        e.startX = "3";
        e.startY = "4";
        e.endX = "5";
        e.endY = "6";
        e.lineWidth = "7";
        e.rowsPerPage = "8";
        QVERIFY(s.save(e).outcome.done());
        // SELECT * returns bddy's columns in table order. Flags are stored as True and False,
        // number 2 sits before rows per page 8, and the item's expression is stored beside its
        // label.
        const auto stored = w.t.rows("SELECT * FROM bddy");
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored.at(0), QStringList({"出库单", "标准", "False", "True", "出库单--表体--数量", " b.ckshu  ", "宋体",
                                            "加粗", "9", "True", "False", "1", "2", "3", "4", "5", "6", "7", "2", "8"}));
    }

    void oneDefaultPerKind()
    {
        PrintingWorld w;
        Saver s{w};
        TemplateRowEntry a = entry("1");
        a.isDefault = true;
        QVERIFY(s.save(a).outcome.done());
        // Template A goes on being saved as the default.
        a.number = "2";
        QVERIFY(s.save(a).outcome.done());

        TemplateRowEntry b = entry("1");
        b.name = "简易";
        b.isDefault = true;
        // B as a second default of 出库单 is refused and stores nothing.
        const TemplateSaveResult refused = s.save(b);
        QVERIFY(!refused.outcome.done());
        QCOMPARE(refused.outcome.text, QStringLiteral("单据名称：出库单 只能有一个默认！"));
        QVERIFY(rowsOf(w, "出库单", "简易").empty());

        // The same name under another kind is another template.
        b.kind = "入库单";
        b.item = "入库单--单据号码";
        QVERIFY(s.save(b).outcome.done());
        b.kind = "出库单";
        b.isDefault = false;
        // As a non-default, B joins 出库单 beside A. The count then finds that the only default 简易 is
        // the receipt one.
        QVERIFY(s.save(b).outcome.done());
        QCOMPARE(w.t.scalar("SELECT count(*) FROM bddy WHERE dymc = '简易' AND moren = 1"), QStringLiteral("1"));
        // Four saves succeeded and wrote four log rows. The refusal added none.
        QCOMPARE(w.log().size(), 4);
    }

    void everySaveStampsTheWholeTemplate()
    {
        PrintingWorld w;
        Saver s{w};
        for (const char* n : {"1", "2", "3"}) {
            TemplateRowEntry e = entry(n);
            e.isDefault = true;
            QVERIFY(s.save(e).outcome.done());
        }
        // Row 2 is saved again as a non-default with new offsets and rows per page.
        TemplateRowEntry e = entry("2");
        e.isDefault = false;
        e.offsetX = "5";
        e.offsetY = "-1.5";
        e.rowsPerPage = "7";
        QVERIFY(s.save(e).outcome.done());
        // The default flag, offsets and rows per page are rewritten on all three rows. DISTINCT
        // therefore finds one tuple, and the count stays 3.
        const auto stamps = w.t.rows("SELECT DISTINCT moren, gdx1, gdy1, btshu FROM bddy WHERE dymc = '标准'");
        QCOMPARE(stamps.size(), size_t(1));
        QCOMPARE(stamps.at(0), QStringList({"False", "5", "-1.5", "7"}));
        QCOMPARE(w.t.count("bddy"), 3);
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A kind with a blank inside is not a kind.
        QTest::newRow("kind") << "出 库单" << "标准" << "1" << "请选择需要删除的单据类型！" << "Combo1(0)";
        QTest::newRow("name") << "出库单" << "" << "1" << "请选择需要删除的打印名称！" << "Text1(0)";
        QTest::newRow("number") << "出库单" << "标准" << "" << "请选择需要删除的序号！" << "Text1(10)";
    }
    void deleteRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TemplateRowEntry e = entry(number);
        e.kind = kind;
        e.name = name;
        const auto refusal = templateDeleteRefusal(e);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->focus, focus);
    }

    void deleteOneRowAndNothingForAMissingOne()
    {
        PrintingWorld w;
        Saver s{w};
        QVERIFY(s.save(entry("1")).outcome.done());
        TemplateRowEntry other = entry("1");
        other.kind = "入库单";
        QVERIFY(s.save(other).outcome.done());
        // Clearing bdusjl drops the two add log rows, so log() below shows only the delete.
        w.t.open()->exec("DELETE FROM bdusjl");

        auto db = w.t.open();
        // There is no row 2, so the result is Vanished and nothing is logged.
        const Outcome missing = deleteTemplateRow(*db, entry("2"), "m");
        QCOMPARE(missing.kind, Outcome::Kind::Vanished);
        QCOMPARE(missing.text, QStringLiteral("该记录已经被删除！！"));
        QVERIFY(w.log().isEmpty());

        // Only 出库单's row 1 goes. The receipt template's row 1, with the same number and name,
        // stays.
        const Outcome done = deleteTemplateRow(*db, entry("1"), "m");
        QVERIFY(done.done());
        QCOMPARE(done.text, QStringLiteral("删除成功！！"));
        QCOMPARE(done.title, QStringLiteral("提示！"));
        QCOMPARE(w.log(), QStringList({"单据打印删除--标准--出库单--1"}));
        // The last row gone, the template leaves the list; the receipt template stays whole.
        QCOMPARE(listTemplates(*db), std::vector<TemplateId>({{"入库单", "标准"}}));
    }

    void aFailedInsertKeepsTheEarlierRow()
    {
        PrintingWorld w;
        Saver s{w};
        QVERIFY(s.save(entry("1")).outcome.done());
        // The trigger aborts any insert of a 固定字符 row, so replacing row 1 throws DbError. The
        // earlier row and the single log row survive, so the failed replace leaves both the table
        // and the log as they were.
        w.t.open()->exec("CREATE TRIGGER no_fixed BEFORE INSERT ON bddy WHEN NEW.nr = '固定字符' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
        TemplateRowEntry e = entry("1");
        e.item = "固定字符";
        e.fixedText = "x";
        QVERIFY_THROWS_EXCEPTION(DbError, s.save(e));
        QCOMPARE(rowsOf(w, "出库单", "标准").at(0).at(8), QStringLiteral("出库单--单据号码"));
        QCOMPARE(w.log().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TemplateSaveTest)
#include "test_template_save.moc"
