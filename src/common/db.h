#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>
#include <vector>

// A failed database action. what() carries the description shown to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

private:
    QString description_;
};

// The description of a failure the engine reported by its result code and English text, in the
// program's language: locks held too long, files that cannot be written or read, a damaged file,
// a full disk, a search text too long for a pattern. Other texts (faults of a statement) pass on.
QString engineFailureText(int resultCode, const QString& engineText);

// The message for a search text too long for a pattern: "查询的文字太长，请缩短后再查询！".
QString searchTextTooLong();
// Whether the engine would refuse pattern as a LIKE pattern (over 50,000 bytes).
bool likePatternTooLong(const QString& pattern);

// A pattern to bind to LIKE, as given; throws DbError with the message of a search text too long
// when the engine would refuse it (over 50,000 bytes), whatever rows the search would meet.
QString likePattern(const QString& pattern);

// The message for a file that is not a database of this program.
QString notProgramDatabaseText(const QString& path);

using Binds = QVariantList;
using TextRow = QStringList;

// A statement prepared once that binds and runs many times on its connection (bulk writes).
class Statement {
public:
    // Binds the values in order and runs the statement; throws DbError.
    void run(const Binds& binds);
    // run, then the key the database gave the new row.
    qint64 insert(const Binds& binds);

private:
    friend class Db;
    explicit Statement(QSqlQuery query) : query_(std::move(query)) {}
    QSqlQuery query_;
};

// One database connection for one action: opened from the connection string, closed when the
// object goes out of scope. Every statement takes its typed values as bound parameters.
class Db {
public:
    // Opens the database named by connString ("provider=sqlite; data source=<path>;").
    explicit Db(const QString& connString, int timeoutMs = 30000);
    // Opens the connection string of the login state.
    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // The plain file path that a connection string names.
    static QString pathFromConnString(const QString& connString);
    static QString connStringForPath(const QString& dbPath);

    QSqlQuery exec(const QString& sql, const Binds& binds = {});
    // Every row of the result, each cell converted by cellText().
    std::vector<TextRow> rows(const QString& sql, const Binds& binds = {});
    std::optional<TextRow> firstRow(const QString& sql, const Binds& binds = {});
    // The first cell of the first row, or nullopt without a row.
    std::optional<QString> scalar(const QString& sql, const Binds& binds = {});
    // Runs an insert and returns the key the database gave the new row.
    qint64 insert(const QString& sql, const Binds& binds = {});
    // Runs an update or delete and returns how many rows it touched.
    int execAffected(const QString& sql, const Binds& binds = {});
    // Prepares a statement to run many times on this connection (which must outlive it).
    Statement prepare(const QString& sql);

    void beginImmediate();
    void commit();
    void rollback();
    // Runs f inside one BEGIN IMMEDIATE transaction; any exception rolls it back and passes on.
    template <class F> void transaction(F&& f)
    {
        beginImmediate();
        try {
            f();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    QSqlDatabase& handle() { return db_; }

private:
    void open(const QString& path, int timeoutMs);
    QString name_;
    QSqlDatabase db_;
    bool inTransaction_ = false;
};

// The declared column types of a result, for cellText().
std::vector<QMetaType> columnTypes(const QSqlQuery& query);
// The current row of a result, every cell converted by cellText().
TextRow currentTextRow(const QSqlQuery& query, const std::vector<QMetaType>& types);

// The one conversion of a result cell to text: NULL is "", Yes/No columns are "True"/"False",
// reals are plain decimals of at most 15 significant digits, everything else as stored.
QString cellText(const QVariant& value, QMetaType columnType);
