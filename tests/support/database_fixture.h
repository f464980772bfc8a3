#pragma once

#include "common/db.h"

#include <QTemporaryDir>
#include <QString>
#include <memory>
#include <vector>

// A fresh database from the starter script in a temporary folder and a logged-in superuser, for
// the tests of the widget-free logic. The superuser's code is "admin", name "管理员", password
// "secret". (The window tests use TestDb of fixture.h, which adds a recording prompt.)
class TestDatabase {
public:
    TestDatabase();

    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }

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
};
