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
    static std::atomic<int> counter{0};
    return QStringLiteral("qh-%1").arg(++counter);
}

QString describe(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库操作失败") : text;
}
} // namespace

QString Db::pathFromConnString(const QString& connString)
{
    QString path = connString;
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
    inTransaction_ = true;
}

void Db::commit()
{
    exec(QStringLiteral("COMMIT"));
    inTransaction_ = false;
}

void Db::rollback()
{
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
    if (value.typeId() == QMetaType::Double)
        return plainNumber(value.toDouble());
    return value.toString();
}
