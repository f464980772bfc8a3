#pragma once

#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class Db;

// The two kinds of history: "核销" (hxzz) and "红蓝对冲" (hxzf).
QString matchKindText();
QString offsetKindText();

// The filter boxes of the history, as typed.
struct HistoryInput {
    QString kind;         // 核销类型
    QString writeOffFrom; // Text1(0)
    QString writeOffTo;   // Text1(1)
    QString voucherFrom;  // Text1(2), "核销" only
    QString voucherTo;    // Text1(3), "核销" only
    QString customer;     // 客商名称, contained
    QString serial;       // 单据序列, contained in a voucher key
    QString number;       // 单据号码, contained
};

struct HistorySearch {
    // Done when the query may run; else refused, with the focus on the date box ("Text1(2)") that failed.
    Outcome outcome;
    QString sql;          // rows of hxdate, hxdh, user name, by hxdate
    QVariantList binds;
};

// Checks the boxes in the window's order (kind, then the dates Text1(2), (0), (1), (3)) and
// builds the query: one row per moment, number and user among the records that meet every
// condition. A date stands for the start of its day.
HistorySearch buildHistorySearch(const HistoryInput& input);

// The list rows of a search: date as "yyyy-mm-dd", number, kind text, user name. Throws DbError.
std::vector<QStringList> historyRows(Db& db, const HistorySearch& search, const QString& kind);

// The detail of one write-off number: one 12-column row per record that still has its lines
// (客商名称, 商品编码, 商品名称, 核销数, then kind, key, number and line of each of the two
// lines). For an offset only the first row names its customer and goods. Throws DbError.
std::vector<QStringList> writeOffDetail(Db& db, const QString& kind, const QString& number);

// Reverses a write-off number in one transaction: re-reads its records, gives each one's quantity
// back to its own two lines (by the record's own kind) and deletes exactly the records it gave
// back. Records whose lines are gone stay. Returns how many records were reversed. Throws DbError
// with nothing changed.
int reverseWriteOff(Db& db, const QString& kind, const QString& number);

QStringList historyListHeaders();
QStringList historyDetailHeaders();
