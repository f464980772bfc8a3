/*
 * Fills a newly created database with generated data for a large firm. generateLargeDatabase
 * checks the counts and creates the file, drops the stock-total triggers, and then, inside one
 * transaction, runs Filler and addLoanCustomers before the totals are rebuilt. Filler writes in a
 * fixed order: lookup lists, goods, customers, warehouses, vouchers. Each step picks keys from
 * rows that earlier steps inserted. Every random choice comes from one mt19937 seeded from the
 * options, so the same seed gives the same rows only while the order of draws stays the same.
 */
#include "large_database.h"
#include "loan_customers.h"

#include "common/database_setup.h"
#include "common/db.h"
#include "common/stock_totals.h"
#include "vouchers/voucher_writer.h"

#include <QDate>
#include <QStringList>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

// Units become lookup rows, but goods carry the unit text itself, so the keys from this list are
// not kept.
const QStringList kUnits{"个", "箱", "件", "千克", "米", "套", "包", "瓶", "台", "张"};
const QStringList kGoodsTypes{"五金",     "电器",     "办公用品", "劳保用品", "化工", "包装材料", "电子元件",
                              "机械配件", "建材",     "日用品",   "食品",     "饮料", "文具",     "灯具",
                              "管件",     "阀门",     "轴承",     "工具",     "线缆", "仪表"};
const QStringList kMaterials{"不锈钢", "碳钢", "铜", "铝合金", "塑料", "尼龙", "橡胶", "陶瓷", "玻璃", "实木"};
const QStringList kItems{"螺丝", "螺母", "垫片", "轴承", "阀门", "弯头", "法兰", "开关", "插座", "灯泡",
                         "电缆", "胶带", "手套", "纸箱", "扳手", "钳子", "胶水", "油漆", "管卡", "链条"};
// Cities, brands and trades together give 20×10×10 = 2000 distinct customer names before a number
// suffix is needed.
const QStringList kCities{"北京", "上海", "广州", "深圳", "杭州", "南京", "苏州", "成都", "武汉", "西安",
                          "天津", "重庆", "青岛", "宁波", "厦门", "长沙", "郑州", "济南", "合肥", "福州"};
const QStringList kBrands{"恒达", "新华", "宏发", "永盛", "金源", "华泰", "鑫隆", "广利", "东升", "瑞丰"};
const QStringList kTrades{"五金", "机电", "贸易", "建材", "电子", "物流", "化工", "商贸", "科技", "实业"};
const QStringList kCustomerTypes{"供应商", "客户", "经销商", "零售"};
const QStringList kReceiptTypes{"采购入库", "生产入库", "退货入库", "其他入库"};
const QStringList kIssueTypes{"销售出库", "领料出库", "借出", "其他出库"};
const QStringList kTransferTypes{"移库", "补货调拨"};
const QStringList kCustomTexts{"加急", "常规"};

// An empty text as stored (not NULL).
const QString kNone = QStringLiteral("");

// The three years the vouchers are dated in.
const QDate kFirstDay(2023, 1, 1);
// Vouchers are spread over every day from kFirstDay to kLastDay inclusive, which is 1096 days.
const QDate kLastDay(2025, 12, 31);

// A goods row's key, with the unit and list price that voucher lines copy from it.
struct Goods {
    qint64 key;
    QString unit;
    double price;
};

// One kind's writer and running numbers.
struct KindWriter {
    // Empty until startWriter emplaces it with the database and the kind.
    std::optional<VoucherWriter> writer;
    std::vector<qint64> types;
    // Inclusive range that each line's quantity is drawn from.
    int quantityLow = 1, quantityHigh = 50;
    // Day index that counter belongs to. It starts at -1 so the first voucher of each kind starts
    // a new day.
    int dayOfCounter = -1;
    // Last sequence number used for this kind on that day; it becomes the three digits after the
    // date in the voucher number.
    int counter = 0;
    qint64 vouchers = 0;
};

class Filler {
public:
    // o_ keeps a reference, so the options must outlive the Filler.
    Filler(Db& db, const LargeDatabaseOptions& options) : db_(db), o_(options), random_(options.seed) {}

    // The order matters: goods need goodsTypes_, and vouchers need goods_, customers_ and
    // warehouses_.
    LargeDatabaseSummary run()
    {
        fillLookups();
        fillGoods();
        fillCustomers();
        fillWarehouses();
        fillVouchers();
        return summary_;
    }

private:
    // Both ends are inclusive. Each call uses up generator output, so reordering calls changes
    // every later row.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool oneIn(int n) { return between(1, n) == 1; }
    // Needs a non-empty vector. The options check and the fixed lists guarantee this for every
    // vector picked from here.
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(between(0, int(v.size()) - 1))]; }
    const QString& pick(const QStringList& v) { return v[between(0, int(v.size()) - 1)]; }
    // Rounds to two decimals, e.g. 3.14159 → 314.159 → 314 → 3.14.
    static double cents(double value) { return std::round(value * 100) / 100; }

    // Returns the new keys in the same order as names.
    std::vector<qint64> lookupRows(Statement& q, const QString& kind, const QStringList& names)
    {
        std::vector<qint64> keys;
        for (const QString& name : names)
            keys.push_back(q.insert({kind, name}));
        return keys;
    }

    void fillLookups()
    {
        // One statement is prepared once and reused for every kind; bsbz is always empty.
        Statement q = db_.prepare(QStringLiteral("INSERT INTO bdcombo (bsbm, bsmc, bsbz) VALUES (?, ?, '')"));
        lookupRows(q, QStringLiteral("jldw"), kUnits);
        goodsTypes_ = lookupRows(q, QStringLiteral("splx"), kGoodsTypes);
        customerTypes_ = lookupRows(q, QStringLiteral("kslx"), kCustomerTypes);
        receiptTypes_ = lookupRows(q, QStringLiteral("rklx"), kReceiptTypes);
        issueTypes_ = lookupRows(q, QStringLiteral("cklx"), kIssueTypes);
        transferTypes_ = lookupRows(q, QStringLiteral("dblx"), kTransferTypes);
        // The same two texts are stored under three kinds. Their keys are not kept because
        // vouchers store the text itself.
        for (const char* kind : {"rklx1", "cklx1", "dblx1"})
            lookupRows(q, QLatin1String(kind), kCustomTexts);
    }

    void fillGoods()
    {
        Statement q = db_.prepare(QStringLiteral(
            "INSERT INTO bdfoods (spmc, spbm, spgg, bbprice, upp, downp, bz, bz1, bz2, bz3, jldw, splx, lx1, lx2, lx3, "
            "yesno) VALUES (?, ?, ?, ?, 100000, 0, '', '', '', '', ?, ?, '', '', '', ?)"));
        // i starts at 1 so codes run SP00001, SP00002, ….
        for (int i = 1; i <= o_.goods; ++i) {
            const QString name = pick(kMaterials) + pick(kItems);
            // Gives a model such as "M12×150".
            const QString model = QStringLiteral("M%1×%2").arg(between(2, 64)).arg(between(5, 300));
            const QString unit = pick(kUnits);
            const double price = cents(std::uniform_real_distribution<double>(0.5, 2000)(random_));
            // About one goods in 100 gets yesno 1.
            const qint64 key = q.insert({name, QStringLiteral("SP%1").arg(i, 5, 10, QLatin1Char('0')), model, price,
                                          unit, pick(goodsTypes_), oneIn(100) ? 1 : 0});
            goods_.push_back({key, unit, price});
        }
    }

    void fillCustomers()
    {
        Statement q = db_.prepare(QStringLiteral("INSERT INTO bdcust (csmc, csbm, bz, bz1, bz2, bz3, kslx, lx1, lx2, lx3, "
                                             "yesno) VALUES (?, ?, '', '', '', '', ?, '', '', '', ?)"));
        for (int i = 0; i < o_.customers; ++i) {
            const int combos = int(kCities.size() * kBrands.size() * kTrades.size());
            // Index digits in mixed radix, e.g. i = 2345: city 2345 % 20 = 5 (杭州), brand (2345/20
            // = 117) % 10 = 7 (鑫隆), trade (2345/200 = 11) % 10 = 1 (机电).
            QString name = kCities[i % kCities.size()] + kBrands[(i / kCities.size()) % kBrands.size()] +
                           kTrades[(i / (kCities.size() * kBrands.size())) % kTrades.size()] +
                           QStringLiteral("有限公司");
            // Names repeat every 2000 customers. The suffix i / combos (1 for 2000–3999) keeps
            // them apart from the unsuffixed first 2000.
            if (i >= combos)
                name += QString::number(i / combos);
            // Codes count from KH0001; about one customer in 50 gets yesno 1.
            customers_.push_back(q.insert({name, QStringLiteral("KH%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                                            pick(customerTypes_), oneIn(50) ? 1 : 0}));
        }
    }

    void fillWarehouses()
    {
        Statement q = db_.prepare(QStringLiteral("INSERT INTO bdck (ckmc, yesno, jsyesno, bz) VALUES (?, 0, ?, '')"));
        for (int i = 1; i <= o_.warehouses; ++i)
            warehouses_.push_back(q.insert({QStringLiteral("%1号仓库").arg(i), i == o_.warehouses && i > 2 ? 1 : 0}));
    }

    void startWriter(KindWriter& w, VoucherKind kind, std::vector<qint64> types, int low, int high)
    {
        w.writer.emplace(db_, kind);
        w.types = std::move(types);
        w.quantityLow = low;
        w.quantityHigh = high;
    }

    void fillVouchers()
    {
        KindWriter receipts, issues, transfers;
        // Quantity ranges per kind: receipts 20–200, issues 1–60, transfers 1–30.
        startWriter(receipts, VoucherKind::Receipt, receiptTypes_, 20, 200);
        startWriter(issues, VoucherKind::Issue, issueTypes_, 1, 60);
        startWriter(transfers, VoucherKind::Transfer, transferTypes_, 1, 30);
        const qint64 days = kFirstDay.daysTo(kLastDay) + 1;
        qint64 written = 0;
        std::vector<VoucherLineRow> lines;
        // Each pass writes one voucher, and written counts lines, not vouchers.
        while (written < o_.lines) {
            // Kind shares: 1–40 receipts (40%), 41–85 issues (45%), 86–100 transfers (15%).
            const int draw = between(1, 100);
            KindWriter& w = draw <= 40 ? receipts : draw <= 85 ? issues : transfers;
            // The date follows the share of lines already written, so dates only move forward and
            // cover the whole range. For example, with 1,000,000 lines, written 500,000 gives day
            // 548, which is 2024-07-02. Since written < lines, day never passes 1095.
            const int day = int(written * days / o_.lines);
            const QDate date = kFirstDay.addDays(day);
            if (w.dayOfCounter != day) {
                w.dayOfCounter = day;
                w.counter = 0;
            }
            // E.g. the first receipt on 2023-01-01 is numbered "230101001".
            const QString number = date.toString(QStringLiteral("yyMMdd")) +
                                   QStringLiteral("%1").arg(++w.counter, 3, 10, QLatin1Char('0'));

            lines.clear();
            // The last voucher is cut down to the lines still missing, so the total equals
            // o_.lines exactly.
            const int count = int(std::min<qint64>(between(1, 20), o_.lines - written));
            double amount = 0;
            for (int n = 0; n < count; ++n) {
                const Goods& g = pick(goods_);
                // Price varies within ±10% of the list price, then is rounded to cents.
                const double price = cents(g.price * between(90, 110) / 100.0);
                const double quantity = between(w.quantityLow, w.quantityHigh);
                lines.push_back({g.key, g.unit, quantity, price});
                // Sums unrounded line totals; the header gets the rounded sum.
                amount += quantity * price;
            }

            const qint64 warehouse = pick(warehouses_);
            qint64 counterpart = 0;
            // A transfer's counterpart is a second warehouse, drawn again until it differs from
            // the first. At least two warehouses are guaranteed by the options check.
            if (&w == &transfers) {
                do
                    counterpart = pick(warehouses_);
                while (counterpart == warehouse && warehouses_.size() > 1);
            } else {
                counterpart = pick(customers_);
            }
            // About one voucher in 30 is voided.
            const QString status = oneIn(30) ? QStringLiteral("作废") : QStringLiteral("正常");
            // The draws in the order that gives the same rows for the same seed.
            const QString remark = oneIn(10) ? QStringLiteral("备注%1").arg(written) : kNone;
            const qint64 type = pick(w.types);
            // About one voucher in five gets a custom text.
            const QString customType = oneIn(5) ? pick(kCustomTexts) : kNone;
            // The header fields are positional, in VoucherHeaderRow's order as the named form in
            // loan_customers.cpp shows, so both remark1 and remark2 stay empty here.
            w.writer->insertVoucher({number, kNone, kNone, remark, date.toString(QStringLiteral("yyyy-MM-dd")),
                                     counterpart, type, customType, kNone, warehouse, cents(amount), o_.superName,
                                     status},
                                    lines);
            ++w.vouchers;
            written += count;
        }
        // Copied out only after the loop; the loan vouchers are added by the caller.
        summary_.receipts = receipts.vouchers;
        summary_.issues = issues.vouchers;
        summary_.transfers = transfers.vouchers;
        summary_.lines = written;
    }

    Db& db_;
    const LargeDatabaseOptions& o_;
    std::mt19937 random_;
    LargeDatabaseSummary summary_;
    std::vector<qint64> goodsTypes_, customerTypes_, receiptTypes_, issueTypes_, transferTypes_;
    std::vector<Goods> goods_;
    std::vector<qint64> customers_, warehouses_;
};

} // namespace

// Creates the file, then fills it, then rebuilds the stock totals; the summary covers both the
// Filler rows and the loan rows.
LargeDatabaseSummary generateLargeDatabase(const QString& path, const LargeDatabaseOptions& options)
{
    // Checked before any file is created. Filler's picks need at least one goods row and one
    // customer, and transfers need two warehouses.
    if (options.goods < 1 || options.customers < 1 || options.warehouses < 2 || options.lines < 0)
        throw DbError(QStringLiteral("商品、客商至少一个，仓库至少两个。"));
    createDatabase(path, options.superCode, options.superName, options.password);
    Db db(Db::connStringForPath(path), 300000);
    LargeDatabaseSummary summary;
    // Bulk loading runs without the stock totals' triggers; the totals are built once at the end.
    dropStockTotalTriggers(db);
    db.transaction([&] {
        summary = Filler(db, options).run();
        // Runs after Filler on the same connection, so it finds the lookup rows, warehouses and
        // goods already written. It adds no transfers, and its write-off count does not go into
        // the summary.
        const LoanCustomersSummary loans = addLoanCustomers(db, options.loanCustomers, options.seed);
        summary.receipts += loans.receipts;
        summary.issues += loans.issues;
        summary.lines += loans.lines;
    });
    // Runs after the transaction, once, over all rows.
    ensureStockTotals(db);
    return summary;
}
