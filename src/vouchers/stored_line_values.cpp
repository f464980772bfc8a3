#include "vouchers/stored_line_values.h"

#include "common/db.h"
#include "common/numbers.h"

QString exactNumberText(double value)
{
    const QString plain = plainNumber(value);
    if (parseNumber(plain) == value)
        return plain;
    return QString::number(value, 'g', 17);
}

std::map<QString, StoredLineValues> readStoredLineValues(VoucherKind kind, const QString& key)
{
    const VoucherKindInfo& info = voucherKindInfo(kind);
    // The same join as the reader of the shown lines, so that a line without goods is left out
    // here as there.
    const QString sql = QStringLiteral("SELECT a.xuhao, a.%1, a.%2 FROM %3 a INNER JOIN bdfoods b ON a.spbm = b.xulie "
                                       "WHERE a.%4 = ? ORDER BY a.xuhao")
                            .arg(info.quantityColumn, info.priceColumn, info.lineTable, info.lineHeaderColumn);
    Db db;
    QSqlQuery q = db.exec(sql, {key});
    std::map<QString, StoredLineValues> out;
    while (q.next()) {
        auto text = [&](int i) { return q.value(i).isNull() ? QString() : exactNumberText(q.value(i).toDouble()); };
        out[q.value(0).toString()] = {text(1), text(2)};
    }
    return out;
}
