#pragma once

#include "common/db.h"
#include "common/prompt.h"

#include <QTemporaryDir>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Records every message box and answers questions and file dialogs as scripted.
class RecordingPrompt : public Prompt::Backend {
public:
    struct Message {
        QString text;
        QString title;
        Prompt::Icon icon;
        bool question;
    };

    void message(QWidget*, const QString& text, const QString& title, Prompt::Icon icon) override;
    bool question(QWidget*, const QString& text, const QString& title) override;
    std::optional<QString> chooseFile(QWidget*, const Prompt::FileRequest& request) override;

    std::vector<Message> messages;
    std::vector<Prompt::FileRequest> fileRequests;
    std::deque<bool> answers;                      // Yes/No answers; Yes when empty
    std::deque<std::optional<QString>> fileChoices; // nullopt = cancel; cancel when empty

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
    QString lastTitle() const { return messages.empty() ? QString() : messages.back().title; }
    QStringList texts() const;
    void clear() { messages.clear(); fileRequests.clear(); }
};

// A fresh database from the starter script in a temporary folder, a logged-in superuser and a
// recording prompt. The superuser's code is "admin", name "管理员", password "secret".
class TestDb {
public:
    TestDb();
    ~TestDb();

    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }
    std::shared_ptr<RecordingPrompt> prompt() const { return prompt_; }

    // Adds a user and returns its key.
    qint64 addUser(const QString& code, const QString& name, bool disabled = false);
    // Logs the given user in (login state only).
    void loginAs(qint64 key);

    std::unique_ptr<Db> open() const;
    // Shortcut for one query's rows.
    std::vector<TextRow> rows(const QString& sql, const Binds& binds = {}) const;
    QString scalar(const QString& sql, const Binds& binds = {}) const;
    int count(const QString& table) const;

    static const QString kPassword;

private:
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<RecordingPrompt> prompt_;
    std::shared_ptr<Prompt::Backend> previous_;
};
