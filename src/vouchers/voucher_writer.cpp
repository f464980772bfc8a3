/*
 * Writes voucher headers and lines for one kind, using statements built from that kind's column
 * names. The constructor prepares the header and line inserts once, so one writer serves many
 * lines. Updates and line deletes run as single statements. Callers insert the header first to get
 * its key, then call deleteLines before insertLines when lines are rewritten. Receipts and issues
 * also write hxshu on each line; transfers do not.
 */
#include "vouchers/voucher_writer.h"

#include <QStringList>

namespace {

const QString kNormal = QStringLiteral("正常");

QVariant textOrNull(const std::optional<QString>& text)
{
    // An absent text binds as a null of string type rather than as an empty string.
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

QString headerColumns(const VoucherKindInfo& k)
{
    // These twelve columns are in the same order as headerValues, and the question-mark counts in
    // the insert and the update depend on that count.
    return QStringList{k.numberColumn,     k.remark1Column,     k.remark2Column,     k.remarkColumn,
                       k.dateColumn,       k.counterpartColumn, k.typeColumn,        k.customType1Column,
                       k.customType2Column, QStringLiteral("ckmc"), QStringLiteral("jine"), QStringLiteral("usbm")}
        .join(QStringLiteral(", "));
}

} // namespace

VoucherWriter::VoucherWriter(Db& db, VoucherKind kind)
    : db_(db),
      kind_(voucherKindInfo(kind)),
      headerColumns_(headerColumns(kind_)),
      writesOff_(kind != VoucherKind::Transfer),
      insertHeader_(db.prepare(QStringLiteral("INSERT INTO %1 (%2, djzt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(kind_.headerTable, headerColumns_))),
      insertLine_(db.prepare(
          QStringLiteral("INSERT INTO %1 (%2, xuhao, spbm, jldw, %3, %4, djzt, %5%6) VALUES (?, ?, ?, ?, ?, ?, ?, ?%7)")
              .arg(kind_.lineTable, kind_.lineHeaderColumn, kind_.quantityColumn, kind_.priceColumn, kind_.dateColumn,
                   writesOff_ ? QStringLiteral(", hxshu") : QString(), writesOff_ ? QStringLiteral(", ?") : QString())))
{
}

Binds VoucherWriter::headerValues(const VoucherHeaderRow& h) const
{
    // Only remark one, remark two and the two custom types can bind as null. The main remark is
    // bound as given.
    return {h.number,  textOrNull(h.remark1), textOrNull(h.remark2), h.remark,   h.date,   h.counterpart,
            h.type,    textOrNull(h.customType1), textOrNull(h.customType2), h.warehouse, h.amount, h.maker};
}

qint64 VoucherWriter::insertHeader(const VoucherHeaderRow& header)
{
    Binds values = headerValues(header);
    // A header with no status is inserted as normal.
    values << header.status.value_or(kNormal);
    return insertHeader_.insert(values);
}

void VoucherWriter::updateHeader(qint64 key, const VoucherHeaderRow& header)
{
    Binds values = headerValues(header);
    QString columns = headerColumns_;
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    // With no status, djzt is left out of the SET list, so the stored status stays unchanged.
    if (header.status) {
        columns += QStringLiteral(", djzt");
        marks += QStringLiteral(", ?");
        values << *header.status;
    }
    // The key is bound last, to match the WHERE mark that follows all the SET marks.
    values << key;
    db_.exec(QStringLiteral("UPDATE %1 SET (%2) = (%3) WHERE xulie = ?").arg(kind_.headerTable, columns, marks), values);
}

void VoucherWriter::insertLines(qint64 key, const std::vector<VoucherLineRow>& lines, const QString& status,
                                const QString& date)
{
    // Line numbers start at 1 on each call, so three lines get xuhao 1, 2 and 3. Callers therefore
    // delete the old lines first.
    int n = 0;
    Binds values;
    for (const VoucherLineRow& line : lines) {
        // The bind list is cleared for each line, so no value from the previous line carries over.
        values.clear();
        values << key << ++n << line.goods << line.unit << line.quantity << line.price << status << date;
        if (writesOff_)
            values << line.writtenOff;
        insertLine_.run(values);
    }
}

void VoucherWriter::deleteLines(qint64 key)
{
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind_.lineTable, kind_.lineHeaderColumn), {key});
}

// Writes a whole new voucher. Its lines take the header's status, or normal when it has none, and
// the header's date.
qint64 VoucherWriter::insertVoucher(const VoucherHeaderRow& header, const std::vector<VoucherLineRow>& lines)
{
    const qint64 key = insertHeader(header);
    insertLines(key, lines, header.status.value_or(kNormal), header.date);
    return key;
}
