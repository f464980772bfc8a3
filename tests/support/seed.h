#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TestDatabase;

// A small builder of master data and vouchers for tests; every function returns the new key.
namespace seed {

qint64 lookup(TestDatabase& t, const QString& kind, const QString& name);
qint64 goods(TestDatabase& t, const QString& code, const QString& name, const QString& unit = QStringLiteral("个"),
             double price = 0, const QString& model = QString());
qint64 customer(TestDatabase& t, const QString& name, const QString& code = QString(), qint64 customerType = 0);
qint64 warehouse(TestDatabase& t, const QString& name, bool disabled = false, bool notUsable = false);

struct Line {
    qint64 goods;
    double quantity;
    double price = 0;
    QString unit = QStringLiteral("个");
};

// A voucher header with its lines, written straight into the tables. kind: "rk", "ck" or
// "db". For a transfer, counterpart is the receiving warehouse's key; warehouse the sender.
qint64 voucher(TestDatabase& t, const QString& kind, const QString& number, const QString& date,
               qint64 counterpart, qint64 type, qint64 warehouse, const std::vector<Line>& lines,
               const QString& status = QStringLiteral("正常"));

} // namespace seed
