/*
 * Routes the program's message boxes and file dialogs through one replaceable backend. The static
 * Prompt functions fill in the title and call the current backend. An empty title becomes the
 * application name, and failures always use it. The default DialogBackend shows modal QMessageBox
 * and QFileDialog windows with Chinese button texts. install swaps the backend and returns the
 * previous one, so a caller can put it back.
 */
#include "common/windows/prompt.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

namespace {
class DialogBackend : public Prompt::Backend {
public:
    void message(QWidget* parent, const QString& text, const QString& title, Prompt::Icon icon) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case Prompt::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Prompt::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Prompt::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Prompt::Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Prompt::Icon::None: break;
        }
        box.setStandardButtons(QMessageBox::Ok);
        // The OK button exists only after setStandardButtons, so its text is set afterwards.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
    }

    bool question(QWidget* parent, const QString& text, const QString& title) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        // Yes is the default button, so Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<QString> chooseFile(QWidget* parent, const Prompt::FileRequest& r) override
    {
        QFileDialog dialog(parent, r.title);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving accepts a new file name; opening requires an existing file.
        dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilters(r.filters);
        // An out-of-range filter index leaves the dialog's own default filter.
        if (r.selectedFilter >= 0 && r.selectedFilter < r.filters.size())
            dialog.selectNameFilter(r.filters.at(r.selectedFilter));
        if (!r.presetName.isEmpty())
            dialog.selectFile(r.presetName);
        // Cancel, or no file chosen, gives nullopt; otherwise the first selected file is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }
};

std::shared_ptr<Prompt::Backend>& current()
{
    // The default backend is made on first use and lives for the rest of the program.
    static std::shared_ptr<Prompt::Backend> backend = std::make_shared<DialogBackend>();
    return backend;
}

QString titleOrApp(const QString& title) { return title.isEmpty() ? Prompt::appTitle() : title; }
} // namespace

QString Prompt::appTitle() { return QStringLiteral("青禾仓库管理"); }

void Prompt::info(const QString& text, const QString& title, QWidget* parent)
{
    backend().message(parent, text, titleOrApp(title), Icon::None);
}

void Prompt::message(const QString& text, const QString& title, Icon icon, QWidget* parent)
{
    backend().message(parent, text, titleOrApp(title), icon);
}

void Prompt::failure(const QString& description, QWidget* parent)
{
    // Failures always use the application title and the Information icon, whatever the caller's
    // title.
    backend().message(parent, description, appTitle(), Icon::Information);
}

bool Prompt::yesNo(const QString& text, const QString& title, QWidget* parent)
{
    return backend().question(parent, text, titleOrApp(title));
}

std::optional<QString> Prompt::chooseFile(const FileRequest& request, QWidget* parent)
{
    return backend().chooseFile(parent, request);
}

std::shared_ptr<Prompt::Backend> Prompt::install(std::shared_ptr<Backend> backend)
{
    // The previous backend is copied out before the swap, so it stays alive for as long as the
    // caller holds it.
    auto previous = current();
    current() = std::move(backend);
    return previous;
}

Prompt::Backend& Prompt::backend() { return *current(); }
