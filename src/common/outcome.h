#pragma once

#include <QString>

// The title of every refusal and of "删除成功！！".
inline QString refusalTitle() { return QStringLiteral("提示！！"); }
// The title of "保存成功！！" and "修改成功！！".
inline QString successTitle() { return QStringLiteral("提示！"); }

// What a logic function that can refuse came to; a window shows any of them with showRefusal.
// Done: the action ran (text may hold its success message). Refused: a check stopped it, nothing
// written. Vanished: the row it worked on was gone (deleted on another machine), nothing written.
// Failed: a step failed; text is the failure's description, shown as a failure.
// focus is the objectName of the control that gets the focus after the message ("Text1(2)"),
// empty for none; when it names a grid, row and col are the cell (grid coordinates) it moves to.
struct Outcome {
    enum class Kind { Done, Refused, Vanished, Failed };
    Kind kind = Kind::Done;
    QString text;
    QString title;
    QString focus;
    int row = -1;
    int col = -1;

    bool done() const { return kind == Kind::Done; }
    bool failed() const { return kind == Kind::Failed; }
    bool focusesCell() const { return row >= 0 && col >= 0; }

    static Outcome success(const QString& text = QString(), const QString& title = successTitle())
    {
        return {Kind::Done, text, title, QString()};
    }
    static Outcome refused(const QString& text, const QString& focus = QString(), const QString& title = refusalTitle())
    {
        return {Kind::Refused, text, title, focus};
    }
    // A refusal that puts the focus on a cell of the grid named grid.
    static Outcome cellRefused(const QString& text, const QString& grid, int row, int col,
                               const QString& title = refusalTitle())
    {
        return {Kind::Refused, text, title, grid, row, col};
    }
    static Outcome vanished(const QString& text = QStringLiteral("该记录已经被删除！！"), const QString& title = refusalTitle())
    {
        return {Kind::Vanished, text, title, QString()};
    }
    static Outcome failure(const QString& description) { return {Kind::Failed, description, QString(), QString()}; }
};
