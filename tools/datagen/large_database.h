#pragma once

#include <QString>
#include <QtGlobal>

// A database of a large firm, filled with made-up but realistic data: goods with units and
// types, customers, warehouses, the lookup lists, and receipts, issues and transfers over three
// years. The same options always give the same rows.
struct LargeDatabaseOptions {
    quint32 seed = 1;
    int goods = 10000;
    int customers = 1000;
    int warehouses = 20;
    qint64 lines = 1000000;
    int loanCustomers = 10; // customers who borrow goods and return them (write-off)
    QString superCode = QStringLiteral("admin");
    QString superName = QStringLiteral("系统管理员");
    QString password;
};

struct LargeDatabaseSummary {
    qint64 receipts = 0;
    qint64 issues = 0;
    qint64 transfers = 0;
    qint64 lines = 0;
};

// Writes a new database file at path from the starter script and fills it in one transaction.
// Throws DbError.
LargeDatabaseSummary generateLargeDatabase(const QString& path, const LargeDatabaseOptions& options);
