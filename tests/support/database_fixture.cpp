/*
 * Gives each test a fresh database file in its own temporary folder and points the process-wide
 * login state at it. Order matters in the constructor: the file is created first, then the login
 * state is reset and given its connection string, and only then can loginAs read bduser through
 * that string. open, rows, scalar and count each open a new Db on the file path, so they do not
 * depend on the login state.
 */
#include "database_fixture.h"

#include "common/app_file.h"
#include "common/database_setup.h"
#include "common/login_state.h"

const QString TestDatabase::kPassword = QStringLiteral("secret");

TestDatabase::TestDatabase()
{
    path_ = dir_.filePath(QStringLiteral("db1.mdb"));
    createDatabase(path_, QStringLiteral("admin"), QStringLiteral("管理员"), kPassword);
    setProgramFolder(dir_.path());
    LoginState& s = loginState();
    // Resetting drops settings an earlier fixture left behind, such as RightsEnabled, before this
    // test starts.
    s = LoginState();
    s.DbPath = path_ + QLatin1Char(';');
    s.ConnString = Db::connStringForPath(s.DbPath);
    // The lowest user key is taken as the user createDatabase just added.
    loginAs(scalar(QStringLiteral("SELECT min(xulie) FROM bduser")).toLongLong());
}

qint64 TestDatabase::addUser(const QString& code, const QString& name, bool disabled)
{
    Db db(loginState().ConnString);
    return db.insert(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, yesno) VALUES (?, ?, '', ?)"),
                     {code, name, disabled ? 1 : 0});
}

void TestDatabase::loginAs(qint64 key)
{
    Db db(loginState().ConnString);
    const auto row = db.firstRow(QStringLiteral("SELECT xulie, usbm, usmc FROM bduser WHERE xulie = ?"), {key});
    LoginState& s = loginState();
    s.CurrentUserKey = row->at(0);
    s.CurrentUserCode = row->at(1);
    s.CurrentUserName = row->at(2);
}

std::unique_ptr<Db> TestDatabase::open() const { return std::make_unique<Db>(Db::connStringForPath(path_)); }

std::vector<TextRow> TestDatabase::rows(const QString& sql, const Binds& binds) const { return open()->rows(sql, binds); }

QString TestDatabase::scalar(const QString& sql, const Binds& binds) const
{
    // A query that yields no value gives an empty string, which count turns into 0.
    return open()->scalar(sql, binds).value_or(QString());
}

int TestDatabase::count(const QString& table) const
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}
