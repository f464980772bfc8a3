/*
 * Adds borrowing customers to a database that already holds data. Each customer gets issue and
 * receipt vouchers of the same goods, and settled pairs are linked line by line by write-off
 * records; more vouchers on both sides stay unsettled. LoanWriter's constructor reads the lookup
 * keys, the first warehouse, the first user and the goods with yesno 0 from existing rows, so
 * those rows must be written first. addLoanCustomers then calls customer() once per index.
 * numbers_ keeps the JC and GH numbering running across all customers.
 */
#include "loan_customers.h"

#include "common/db.h"
#include "vouchers/voucher_writer.h"

#include <QDateTime>
#include <random>
#include <vector>

namespace {

// Each customer borrows only from a fixed pool of this many goods.
constexpr int kGoodsPerCustomer = 25;
constexpr int kSettledRuns = 250;   // write-off runs per customer over 2025
constexpr int kLinesPerRun = 4;
// Counted per side, so 100 open issues and 100 open receipts per customer.
constexpr int kOpenVouchers = 100;  // per side and customer
constexpr int kLinesPerOpenVoucher = 5;

class LoanWriter {
public:
    // The generator's seed is derived from seed, so the same seed gives the same loans.
    LoanWriter(Db& db, quint32 seed)
        : db_(db),
          random_(seed ^ 0x10a4u),
          vouchers_{VoucherWriter(db, VoucherKind::Issue), VoucherWriter(db, VoucherKind::Receipt)},
          record_(db.prepare(QStringLiteral("INSERT INTO hxzz (hxdate, hxdh, hxren, ckxl, ckxh, rkxl, rkxh, hxshu) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))),
          customer_(db.prepare(QStringLiteral("INSERT INTO bdcust (csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3, "
                                              "yesno) VALUES (?, ?, '', '', '', '', ?, '', '', '', 0)")))
    {
        // key returns 0 when no row matches.
        issueType_ = key("SELECT xulie FROM bdcombo WHERE bsbm = 'cklx' AND bsmc = '借出'");
        receiptType_ = key("SELECT xulie FROM bdcombo WHERE bsbm = 'rklx' AND bsmc = '退货入库'");
        // The first customer type by key order.
        customerType_ = key("SELECT xulie FROM bdcombo WHERE bsbm = 'kslx' ORDER BY xulie");
        warehouse_ = key("SELECT xulie FROM bdck ORDER BY xulie");
        user_ = key("SELECT xulie FROM bduser ORDER BY xulie");
        userName_ = db.scalar(QStringLiteral("SELECT usmc FROM bduser ORDER BY xulie LIMIT 1")).value_or(QString());
        // Only goods with yesno 0 are used, in key order, so the pool indices always point to the
        // same goods.
        for (const TextRow& r : db.rows(QStringLiteral("SELECT xulie, jldw, bbprice FROM bdfoods WHERE yesno = 0 "
                                                       "ORDER BY xulie")))
            goods_.push_back({r[0].toLongLong(), r[1], r[2].toDouble()});
    }

    void customer(int index, int customers, LoanCustomersSummary& sum)
    {
        const qint64 cust = customer_.insert({QStringLiteral("借用客户%1").arg(index + 1),
                                              QStringLiteral("JY%1").arg(index + 1, 3, 10, QLatin1Char('0')),
                                              customerType_});
        std::vector<const Goods*> pool;
        for (int g = 0; g < kGoodsPerCustomer && !goods_.empty(); ++g)
            pool.push_back(&goods_[size_t((index * 397 + g * 131) % int(goods_.size()))]);

        // A year of settled loans: each run writes off one issue voucher against its return.
        const QDateTime start(QDate(2025, 1, 1), QTime(0, 0));
        for (int r = 0; r < kSettledRuns; ++r) {
            // Steps are 12600 s (3.5 h) apart, with customers interleaved. With 10 customers the
            // last step is 2499 × 3.5 h ≈ 364 days in, still in 2025.
            const QDateTime moment = start.addSecs(qint64(r * customers + index) * 12600);
            // Lent seven days before it comes back.
            const QString lent = moment.date().addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
            const QString back = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
            // The same reference goes into remark1 of both vouchers in the pair.
            const QString reference = QStringLiteral("JC%1-%2").arg(index + 1).arg(r + 1);
            std::vector<Line> lines;
            for (int n = 0; n < kLinesPerRun; ++n)
                lines.push_back({pool[size_t(between(0, int(pool.size()) - 1))], double(between(1, 20))});
            // Issue and receipt get the same lines, so the quantities match line for line.
            const qint64 issue = voucher(0, QStringLiteral("JC%1").arg(++numbers_[0], 7, 10, QLatin1Char('0')),
                                         reference, lent, cust, lines, true, sum);
            const qint64 receipt = voucher(1, QStringLiteral("GH%1").arg(++numbers_[1], 7, 10, QLatin1Char('0')),
                                           reference, back, cust, lines, true, sum);
            const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString number = moment.toString(QStringLiteral("yyyyMMddHHmmss"));
            // The write-off records: each issue line against the same line of the receipt.
            for (int n = 0; n < kLinesPerRun; ++n) {
                // Pairs issue line n+1 with receipt line n+1 for the full quantity, which matches
                // the written-off quantity that voucher() stores for settled lines.
                record_.run({stamp, number, user_, issue, n + 1, receipt, n + 1, lines[size_t(n)].quantity});
                ++sum.writeOffs;
            }
        }

        // What is still out: 500 issue lines and 500 returned lines of the same goods, in the
        // second half of the year.
        for (int side = 0; side < 2; ++side) {
            for (int v = 0; v < kOpenVouchers; ++v) {
                // Dates from 2025-07-01 plus 0–183 days, so the last is 2025-12-31.
                const QString date = QDate(2025, 7, 1).addDays(between(0, 183)).toString(QStringLiteral("yyyy-MM-dd"));
                std::vector<Line> lines;
                for (int n = 0; n < kLinesPerOpenVoucher; ++n)
                    lines.push_back({pool[size_t(between(0, int(pool.size()) - 1))], double(between(1, 20))});
                const QString number = side == 0 ? QStringLiteral("JC%1").arg(++numbers_[0], 7, 10, QLatin1Char('0'))
                                                 : QStringLiteral("GH%1").arg(++numbers_[1], 7, 10, QLatin1Char('0'));
                // Four open vouchers share one reference, numbered after the settled runs: v 0–3
                // use JC1-251, and v 99 uses JC1-275.
                voucher(side, number, QStringLiteral("JC%1-%2").arg(index + 1).arg(kSettledRuns + v / 4 + 1), date,
                        cust, lines, false, sum);
            }
        }
    }

private:
    struct Goods {
        qint64 key;
        QString unit;
        double price;
    };
    struct Line {
        const Goods* goods;
        double quantity;
    };

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Falls back to 0 when the query yields nothing.
    qint64 key(const char* sql) { return db_.scalar(QString::fromUtf8(sql)).value_or(QStringLiteral("0")).toLongLong(); }

    // Side 0 an issue (lent), 1 a receipt (brought back); the lines of a settled one are written off in full.
    qint64 voucher(int side, const QString& number, const QString& reference, const QString& date, qint64 cust,
                   const std::vector<Line>& lines, bool settled, LoanCustomersSummary& sum)
    {
        // The fifth field is the written-off quantity: the full quantity on settled vouchers, 0 on
        // open ones.
        std::vector<VoucherLineRow> rows;
        rows.reserve(lines.size());
        double amount = 0;
        for (const Line& l : lines) {
            amount += l.quantity * l.goods->price;
            rows.push_back({l.goods->key, l.goods->unit, l.quantity, l.goods->price, settled ? l.quantity : 0.0});
        }
        const QString none = QStringLiteral("");
        // Fields not named keep their defaults.
        const VoucherHeaderRow header{.number = number,
                                      .remark1 = reference,
                                      .remark2 = none,
                                      .remark = none,
                                      .date = date,
                                      .counterpart = cust,
                                      .type = side == 0 ? issueType_ : receiptType_,
                                      .customType1 = none,
                                      .customType2 = none,
                                      .warehouse = warehouse_,
                                      .amount = amount,
                                      .maker = userName_};
        const qint64 key = vouchers_[side].insertVoucher(header, rows);
        (side == 0 ? sum.issues : sum.receipts) += 1;
        sum.lines += qint64(lines.size());
        return key;
    }

    Db& db_;
    std::mt19937 random_;
    VoucherWriter vouchers_[2];
    Statement record_, customer_;
    qint64 issueType_ = 0, receiptType_ = 0, customerType_ = 0, warehouse_ = 0, user_ = 0;
    QString userName_;
    std::vector<Goods> goods_;
    // Running numbers per side across all customers, e.g. JC0000001 and GH0000001 for the first
    // run.
    int numbers_[2] = {0, 0};
};

} // namespace

// Returns an empty summary for zero or negative counts, without reading anything from the
// database.
LoanCustomersSummary addLoanCustomers(Db& db, int customers, quint32 seed)
{
    LoanCustomersSummary sum;
    if (customers <= 0)
        return sum;
    LoanWriter writer(db, seed);
    for (int c = 0; c < customers; ++c)
        writer.customer(c, customers, sum);
    return sum;
}
