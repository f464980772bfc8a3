#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

// The one seam for message boxes and file dialogs. Windows call the static functions; tests
// install a recording backend that keeps every message and answers as scripted.
class Prompt {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    struct FileRequest {
        QString title;
        QStringList filters;    // e.g. "所有文件 (*.*)"
        int selectedFilter = 0; // index into filters
        QString presetName;
        bool save = true;       // save dialog (with overwrite prompt) or open dialog
    };

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void message(QWidget* parent, const QString& text, const QString& title, Icon icon) = 0;
        virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
        // The chosen path, or nullopt when the user cancelled.
        virtual std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) = 0;
    };

    // The application's title, shown by a box without a title of its own.
    static QString appTitle();

    // An OK box. An empty title shows the application's title.
    static void info(const QString& text, const QString& title = QString(), QWidget* parent = nullptr);
    static void message(const QString& text, const QString& title, Icon icon, QWidget* parent = nullptr);
    // A failed action: the failure's description with the information icon.
    static void failure(const QString& description, QWidget* parent = nullptr);
    // A Yes/No question; true for Yes.
    static bool yesNo(const QString& text, const QString& title = QString(), QWidget* parent = nullptr);
    static std::optional<QString> chooseFile(const FileRequest& request, QWidget* parent = nullptr);

    // Replaces the backend (tests); returns the previous one.
    static std::shared_ptr<Backend> install(std::shared_ptr<Backend> backend);
    static Backend& backend();
};
