#include "fixture.h"

#include "common/app_file.h"
#include "common/database_setup.h"
#include "common/login_state.h"

const QString TestDb::kPassword = QStringLiteral("secret");

void RecordingPrompt::message(QWidget*, const QString& text, const QString& title, Prompt::Icon icon)
{
    messages.push_back({text, title, icon, false});
}

bool RecordingPrompt::question(QWidget*, const QString& text, const QString& title)
{
    messages.push_back({text, title, Prompt::Icon::Question, true});
    if (answers.empty())
        return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> RecordingPrompt::chooseFile(QWidget*, const Prompt::FileRequest& request)
{
    fileRequests.push_back(request);
    if (fileChoices.empty())
        return std::nullopt;
    const bool cancel = !fileChoices.front().has_value();
    const QString path = cancel ? QString() : *fileChoices.front();
    fileChoices.pop_front();
    if (cancel)
        return std::nullopt;
    return path;
}

QStringList RecordingPrompt::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

TestDb::TestDb() : prompt_(std::make_shared<RecordingPrompt>())
{
    path_ = dir_.filePath(QStringLiteral("db1.mdb"));
    createDatabase(path_, QStringLiteral("admin"), QStringLiteral("管理员"), kPassword);
    setProgramFolder(dir_.path());
    LoginState& s = loginState();
    s = LoginState();
    s.DbPath = path_ + QLatin1Char(';');
    s.ConnString = Db::connStringForPath(s.DbPath);
    loginAs(scalar(QStringLiteral("SELECT min(xulie) FROM bduser")).toLongLong());
    previous_ = Prompt::install(prompt_);
}

TestDb::~TestDb() { Prompt::install(previous_); }

qint64 TestDb::addUser(const QString& code, const QString& name, bool disabled)
{
    Db db(loginState().ConnString);
    return db.insert(QStringLiteral("INSERT INTO bduser (usbm, usmc, bz, yesno) VALUES (?, ?, '', ?)"),
                     {code, name, disabled ? 1 : 0});
}

void TestDb::loginAs(qint64 key)
{
    Db db(loginState().ConnString);
    const auto row = db.firstRow(QStringLiteral("SELECT xulie, usbm, usmc FROM bduser WHERE xulie = ?"), {key});
    LoginState& s = loginState();
    s.CurrentUserKey = row->at(0);
    s.CurrentUserCode = row->at(1);
    s.CurrentUserName = row->at(2);
}

std::unique_ptr<Db> TestDb::open() const { return std::make_unique<Db>(Db::connStringForPath(path_)); }

std::vector<TextRow> TestDb::rows(const QString& sql, const Binds& binds) const { return open()->rows(sql, binds); }

QString TestDb::scalar(const QString& sql, const Binds& binds) const
{
    return open()->scalar(sql, binds).value_or(QString());
}

int TestDb::count(const QString& table) const
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}
