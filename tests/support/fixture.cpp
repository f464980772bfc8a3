/*
 * RecordingPrompt stores every message, question and file request and answers them from its
 * queues, front first. TestDb installs it when built and puts the earlier backend back when
 * destroyed.
 */
#include "fixture.h"

void RecordingPrompt::message(QWidget*, const QString& text, const QString& title, Prompt::Icon icon)
{
    messages.push_back({text, title, icon, false});
}

bool RecordingPrompt::question(QWidget*, const QString& text, const QString& title)
{
    messages.push_back({text, title, Prompt::Icon::Question, true});
    // An empty answer queue means Yes.
    if (answers.empty())
        return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> RecordingPrompt::chooseFile(QWidget*, const Prompt::FileRequest& request)
{
    fileRequests.push_back(request);
    // An empty file queue means cancel, and so does a queued nullopt, which is consumed.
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

TestDb::TestDb() : prompt_(std::make_shared<RecordingPrompt>()) { previous_ = Prompt::install(prompt_); }

TestDb::~TestDb() { Prompt::install(previous_); }
