/*
 * Wraps one QSQLITE connection per Db object under a unique connection name, and turns engine
 * failures into Chinese messages thrown as DbError. Construction checks the file, opens it and
 * sets the journal mode, and unregisters the connection again on any failure. The destructor rolls
 * back an open transaction and removes the connection. All queries go through exec or prepare.
 * rows, firstRow and scalar convert each cell with cellText using the declared column types, so
 * they return text only.
 */
#include "common/db.h"

#include "common/login_state.h"
#include "common/numbers.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>

namespace {
const QString kPrefix = QStringLiteral("provider=sqlite; data source=");

QString uniqueConnectionName()
{
    // The atomic counter gives each Db its own connection name, even across threads; the third
    // open, for example, gets "qh-3".
    static std::atomic<int> counter{0};
    return QStringLiteral("qh-%1").arg(++counter);
}

QString describe(const QSqlError& e)
{
    // Prefers the engine's own text and falls back to Qt's. A numeric native code goes through
    // engineFailureText so that known codes get the program's wording.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        return QStringLiteral("数据库操作失败");
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric);
    return numeric ? engineFailureText(code, text) : text;
}
} // namespace

QString searchTextTooLong() { return QStringLiteral("查询的文字太长，请缩短后再查询！"); }

bool likePatternTooLong(const QString& pattern)
{
    // The engine's limit on LIKE patterns, counted in UTF-8 bytes (at most three per UTF-16 unit).
    constexpr qsizetype kMaxPatternBytes = 50000;
    // The cheap length test runs first: a pattern of at most 16,666 UTF-16 units cannot exceed
    // 50,000 bytes, so no conversion is made. 20,000 ASCII letters pass (20,000 bytes), while
    // 20,000 Chinese characters fail (60,000 bytes).
    return pattern.size() * 3 > kMaxPatternBytes && pattern.toUtf8().size() > kMaxPatternBytes;
}

QString likePattern(const QString& pattern)
{
    if (likePatternTooLong(pattern))
        throw DbError(searchTextTooLong());
    return pattern;
}

QString engineFailureText(int resultCode, const QString& engineText)
{
    // Primary result codes of the engine.
    switch (resultCode & 0xFF) {
    // The switch masks the code to its low byte, so an extended code such as 261 lands on case 5.
    // Under code 1, only the pattern-complexity text is reworded; other statement faults pass
    // through as the engine wrote them.
    case 1:
        if (engineText.contains(QLatin1String("pattern too complex")))
            return searchTextTooLong();
        return engineText;
    case 3: return QStringLiteral("没有访问数据库文件的权限。");
    case 5:
    case 6:
    case 15: return QStringLiteral("数据库正被其他用户使用，等待超时，这次操作没有完成。请稍后再试。");
    case 7: return QStringLiteral("内存不足，这次数据库操作没有完成。");
    case 8: return QStringLiteral("数据库文件不能写入（只读），这次操作没有完成。请检查文件的权限。");
    case 9: return QStringLiteral("数据库操作被中断，没有完成。");
    case 10: return QStringLiteral("读写数据库文件时出错，这次操作没有完成。请检查磁盘或网络连接。");
    case 11: return QStringLiteral("数据库文件已损坏。");
    case 13: return QStringLiteral("磁盘已满，数据库无法写入。");
    case 14: return QStringLiteral("无法打开数据库文件。");
    case 18: return QStringLiteral("数据太大，数据库无法保存。");
    case 26: return QStringLiteral("这个文件不是数据库文件。");
    default: return engineText;
    }
}

QString Db::pathFromConnString(const QString& connString)
{
    QString path = connString;
    // Finds "data source=" in any letter case, takes everything after it, then drops one trailing
    // semicolon. "provider=sqlite; data source=/d/db1.mdb;" gives "/d/db1.mdb", and a text without
    // the key is taken as the path itself.
    const int at = connString.indexOf(QStringLiteral("data source="), 0, Qt::CaseInsensitive);
    if (at >= 0)
        path = connString.mid(at + int(qstrlen("data source=")));
    if (path.endsWith(QLatin1Char(';')))
        path.chop(1);
    return path;
}

QString notProgramDatabaseText(const QString& path)
{
    return QStringLiteral("所选文件不是本系统的数据库：%1").arg(path);
}

QString Db::connStringForPath(const QString& dbPath) { return kPrefix + dbPath; }

Db::Db(const QString& connString, int timeoutMs) { open(pathFromConnString(connString), timeoutMs); }

Db::Db() : Db(loginState().ConnString) {}

void Db::open(const QString& path, int timeoutMs)
{
    const QFileInfo info(path);
    // Missing paths and paths that are not files are refused before the driver is touched, because
    // SQLite would otherwise create an empty file at a missing path.
    if (path.isEmpty() || !info.exists())
        throw DbError(QStringLiteral("找不到数据库文件“%1”。").arg(path));
    if (!info.isFile())
        throw DbError(QStringLiteral("“%1”不是一个数据库文件。").arg(path));

    name_ = uniqueConnectionName();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutMs));
    if (!db_.open()) {
        const QString text = describe(db_.lastError());
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(text);
    }
    try {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))) {
            // SQLITE_NOTADB: the file is something else altogether.
            if (q.lastError().nativeErrorCode() == QLatin1String("26"))
                throw DbError(notProgramDatabaseText(path));
            throw DbError(describe(q.lastError()));
        }
    } catch (...) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

Db::~Db()
{
    if (name_.isEmpty())
        return;
    // A transaction still open at this point, for example after an exception outside
    // transaction(), is rolled back before the connection closes.
    if (inTransaction_)
        db_.rollback();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery Db::exec(const QString& sql, const Binds& binds)
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(describe(q.lastError()));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(describe(q.lastError()));
    return q;
}

Statement Db::prepare(const QString& sql)
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(describe(q.lastError()));
    return Statement(std::move(q));
}

void Statement::run(const Binds& binds)
{
    for (int i = 0; i < binds.size(); ++i)
        query_.bindValue(i, binds.at(i));
    if (!query_.exec())
        throw DbError(describe(query_.lastError()));
}

qint64 Statement::insert(const Binds& binds)
{
    run(binds);
    return query_.lastInsertId().toLongLong();
}

std::vector<TextRow> Db::rows(const QString& sql, const Binds& binds)
{
    QSqlQuery q = exec(sql, binds);
    const auto types = columnTypes(q);
    std::vector<TextRow> out;
    while (q.next())
        out.push_back(currentTextRow(q, types));
    // When next() returns false it is checked for an error, so a failure partway through the rows
    // throws instead of yielding a short result.
    if (q.lastError().isValid())
        throw DbError(describe(q.lastError()));
    return out;
}

std::optional<TextRow> Db::firstRow(const QString& sql, const Binds& binds)
{
    QSqlQuery q = exec(sql, binds);
    if (!q.next()) {
        if (q.lastError().isValid())
            throw DbError(describe(q.lastError()));
        return std::nullopt;
    }
    return currentTextRow(q, columnTypes(q));
}

std::optional<QString> Db::scalar(const QString& sql, const Binds& binds)
{
    auto row = firstRow(sql, binds);
    if (!row || row->isEmpty())
        return std::nullopt;
    return row->first();
}

qint64 Db::insert(const QString& sql, const Binds& binds)
{
    QSqlQuery q = exec(sql, binds);
    return q.lastInsertId().toLongLong();
}

int Db::execAffected(const QString& sql, const Binds& binds)
{
    QSqlQuery q = exec(sql, binds);
    return q.numRowsAffected();
}

void Db::beginImmediate()
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The flag is set only after BEGIN succeeds, so a failed BEGIN leaves nothing for rollback or
    // the destructor to undo.
    inTransaction_ = true;
}

void Db::commit()
{
    exec(QStringLiteral("COMMIT"));
    inTransaction_ = false;
}

void Db::rollback()
{
    // Without an open transaction this does nothing, so a rollback after a commit, or a second
    // rollback, is a no-op. The result of ROLLBACK is ignored, so this never throws inside the
    // catch of transaction().
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
}

std::vector<QMetaType> columnTypes(const QSqlQuery& query)
{
    const QSqlRecord rec = query.record();
    std::vector<QMetaType> types;
    types.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i)
        types.push_back(rec.field(i).metaType());
    return types;
}

TextRow currentTextRow(const QSqlQuery& query, const std::vector<QMetaType>& types)
{
    TextRow row;
    row.reserve(qsizetype(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        row << cellText(query.value(int(i)), types[i]);
    return row;
}

QString cellText(const QVariant& value, QMetaType columnType)
{
    if (value.isNull() || !value.isValid())
        return QString();
    // Bool columns may come back as integers or as words. 1 or -3 gives "True", 0 gives "False",
    // "TRUE" gives "True", and any other text passes unchanged.
    if (columnType.id() == QMetaType::Bool) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            return n != 0 ? QStringLiteral("True") : QStringLiteral("False");
        const QString s = value.toString();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("True");
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("False");
        return s;
    }
    // Only a value whose runtime type is double goes through plainNumber; integer and text cells
    // keep Qt's own conversion to text.
    if (value.typeId() == QMetaType::Double)
        return plainNumber(value.toDouble());
    return value.toString();
}
