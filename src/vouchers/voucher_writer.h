#pragma once

#include "common/db.h"
#include "vouchers/voucher_kind.h"

#include <QString>
#include <optional>
#include <vector>

// A voucher header as stored, for every writer of vouchers (the save, the opening-stock import,
// the test seed builder, the data generator).
struct VoucherHeaderRow {
    QString number;
    std::optional<QString> remark1; // nullopt leaves the column empty (NULL)
    std::optional<QString> remark2;
    QString remark;
    QString date; // "yyyy-MM-dd"
    qint64 counterpart = 0; // customer, or the receiving warehouse of a transfer
    qint64 type = 0;
    std::optional<QString> customType1;
    std::optional<QString> customType2;
    qint64 warehouse = 0; // warehouse, or the sending warehouse of a transfer
    double amount = 0;
    QString maker;
    // nullopt: a new header is "正常", an updated one keeps its status.
    std::optional<QString> status;
};

// A voucher line as stored; its number, status and date come from the header.
struct VoucherLineRow {
    qint64 goods = 0;
    QString unit;
    double quantity = 0;
    double price = 0;
    double writtenOff = 0; // the written-off quantity of a receipt or issue line (hxshu)
};

// Writes the headers and lines of one voucher kind through the kind's tables and columns, with
// statements prepared once on the caller's connection (which must outlive the writer). It
// checks nothing and opens no transaction: the caller decides and wraps.
class VoucherWriter {
public:
    VoucherWriter(Db& db, VoucherKind kind);

    qint64 insertHeader(const VoucherHeaderRow& header);
    void updateHeader(qint64 key, const VoucherHeaderRow& header);
    // The lines numbered from 1 under the header, each with the given status and date.
    void insertLines(qint64 key, const std::vector<VoucherLineRow>& lines, const QString& status,
                     const QString& date);
    void deleteLines(qint64 key);
    // A new voucher: its header, then its lines with the header's status and date.
    qint64 insertVoucher(const VoucherHeaderRow& header, const std::vector<VoucherLineRow>& lines);

private:
    Binds headerValues(const VoucherHeaderRow& header) const;

    Db& db_;
    const VoucherKindInfo& kind_;
    QString headerColumns_;
    bool writesOff_; // the kind's lines keep a written-off quantity (not transfers)
    Statement insertHeader_;
    Statement insertLine_;
};
