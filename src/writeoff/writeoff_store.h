#pragma once

#include "writeoff/open_lines.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <optional>

class Db;

// The clock of the write-off: the write-off number and each record's moment. Tests set it.
using WriteOffClock = std::function<QDateTime()>;
QDateTime systemNow();

// The write-off number of a run: the moment as "yyyymmddhhmmss", or the next second whose number
// no record of hxzz or hxzf carries yet. Call it inside the run's transaction.
QString takeWriteOffNumber(Db& db, const QDateTime& moment);

// Reads, on the run's connection, what a voucher line has outstanding now.
class LineReader {
public:
    explicit LineReader(Db& db);
    // The outstanding quantity (quantity minus written-off quantity) of the line, or nullopt when
    // the line is gone, its voucher is not normal, or its goods code is no longer goodsCode.
    std::optional<double> outstanding(LineSide side, const QString& key, const QString& lineNo,
                                      const QString& goodsCode);

private:
    QSqlQuery issue_;
    QSqlQuery receipt_;
};

// Changes a line's written-off quantity by delta (rounded to 9 decimals). A line that is not
// there is a failure: the run's transaction rolls back. Throws DbError.
void addToLine(Db& db, LineSide side, const QString& key, const QString& lineNo, double delta);

// One hxzz record: an issue line matched with a receipt line.
struct PairRecord {
    QString number;
    QString userKey;
    QString issueKey, issueLine, receiptKey, receiptLine;
    double quantity = 0;
};
void insertPairRecord(Db& db, const PairRecord& r, const QDateTime& moment);

// One hxzf record: the larger line in ckxl/ckxh, the smaller in rkxl/rkxh.
struct OffsetRecord {
    QString number;
    QString userKey;
    QString largerKey, largerLine, smallerKey, smallerLine;
    double quantity = 0;
    QString kind; // "出库单" / "入库单"
    QString customer;
    QString largerNumber, smallerNumber;
};
void insertOffsetRecord(Db& db, const OffsetRecord& r, const QDateTime& moment);

// The message shown after an action that found lines changed since the grids were filled.
QString staleLinesNotice();
