// Failures the engine reports reach the user in the program's language: a lock held past the
// wait, and a search text too long for the engine's patterns in every search that matches text.
#include "admin/log_search.h"
#include "common/db.h"
#include "fixture.h"
#include "masterdata/goods_form.h"
#include "seed.h"
#include "vouchers/goods_pick.h"

#include <QtTest>
#include <functional>

namespace {
const QString kTooLong = QStringLiteral("查询的文字太长，请缩短后再查询！");

using Search = std::function<void(Db&, const QString&)>;
} // namespace

// Registers the std::function alias with Qt's type system so it can be a data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Search)

class DatabaseFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void lockHeldPastTheWait()
    {
        TestDb t;
        Db holder(Db::connStringForPath(t.path()));
        // holder takes an exclusive lock on the test database file and keeps it while a second
        // connection to the same file tries to write.
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        try {
            Db other(Db::connStringForPath(t.path()), 200);
            // The delete runs inside other's transaction while holder still holds the lock, so it
            // has to end in a DbError with the program's busy message; reaching QFAIL means the
            // write was not blocked.
            other.transaction([&] { other.exec(QStringLiteral("DELETE FROM bdusjl")); });
            QFAIL("the save went through a held lock");
        } catch (const DbError& e) {
            QCOMPARE(e.description(), QStringLiteral("数据库正被其他用户使用，等待超时，这次操作没有完成。请稍后再试。"));
        }
        // Releases the exclusive lock once the check is done.
        holder.exec(QStringLiteral("ROLLBACK"));
    }

    // The engine takes patterns up to 50,000 bytes; a longer search text is refused with our
    // message, one just within the limit searches as any other.
    void longSearchTexts_data()
    {
        QTest::addColumn<Search>("search");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("refused");
        // Each entry wraps one text-matching search, so the same three rows run against every one
        // of them. Results are thrown away: only whether the call throws matters.
        const Search goodsLookup = [](Db& db, const QString& text) { findGoodsForPick(db, VoucherKind::Receipt, text); };
        const Search transferLookup = [](Db& db, const QString& text) { findGoodsForPick(db, VoucherKind::Transfer, text); };
        const Search goodsQueryByName = [](Db& db, const QString& text) { goodsQueryRows(db, text, QString(), false); };
        const Search goodsQueryByCode = [](Db& db, const QString& text) { goodsQueryRows(db, QString(), text, false); };
        const Search logByContent = [](Db& db, const QString& text) {
            const LogSearch s = buildLogSearch({QString(), QString(), QString(), text});
            db.rows(s.sql, s.binds);
        };
        const Search logByUser = [](Db& db, const QString& text) {
            const LogSearch s = buildLogSearch({QString(), QString(), text, QString()});
            db.rows(s.sql, s.binds);
        };
        const std::pair<const char*, Search> searches[] = {
            {"goods lookup", goodsLookup},           {"transfer goods lookup", transferLookup},
            {"goods query by name", goodsQueryByName}, {"goods query by code", goodsQueryByCode},
            {"log search by content", logByContent}, {"log search by user", logByUser},
        };
        for (const auto& [name, search] : searches) {
            // Chinese characters take three bytes each.
            QTest::addRow("%s, 60000 characters", name) << search << 60000 << true;
            // A negative count means that many Chinese characters. 16700 × 3 = 50100 bytes is over
            // the 50,000-byte limit, while 16600 × 3 = 49800 bytes is within it. The 60000 row
            // uses one-byte letters.
            QTest::addRow("%s, 16700 characters", name) << search << -16700 << true;
            QTest::addRow("%s, 16600 characters", name) << search << -16600 << false;
        }
    }
    void longSearchTexts()
    {
        QFETCH(Search, search);
        QFETCH(int, characters);
        QFETCH(bool, refused);
        TestDb t;
        seed::goods(t, QStringLiteral("A001"), QStringLiteral("螺丝"));
        // Seeds one goods row and one log row so every search has something to scan.
        t.open()->exec(QStringLiteral("INSERT INTO bdusjl (bsus, dowhy, ipus) VALUES ('admin', '登录', '')"));
        const QString text = characters > 0 ? QString(characters, QLatin1Char('a')) : QString(-characters, QChar(u'螺'));
        auto db = t.open();
        try {
            // A normal return fails the row when refused is set. A DbError fails it when refused
            // is unset and shows the engine's description. A refused row must carry exactly
            // kTooLong.
            search(*db, text);
            QVERIFY2(!refused, "a text too long for the engine was searched");
        } catch (const DbError& e) {
            QVERIFY2(refused, qPrintable(e.description()));
            QCOMPARE(e.description(), kTooLong);
        }
    }
};

QTEST_GUILESS_MAIN(DatabaseFailuresTest)
#include "test_database_failures.moc"
