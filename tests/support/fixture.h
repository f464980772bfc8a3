#pragma once

#include "common/windows/prompt.h"
#include "database_fixture.h"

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

// The fixture of the window tests: a TestDatabase and a recording prompt installed for its
// lifetime.
class TestDb : public TestDatabase {
public:
    TestDb();
    ~TestDb();

    std::shared_ptr<RecordingPrompt> prompt() const { return prompt_; }

private:
    std::shared_ptr<RecordingPrompt> prompt_;
    std::shared_ptr<Prompt::Backend> previous_;
};
