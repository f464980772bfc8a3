// Writes a database of a large firm for trying out and measuring the program:
//
//   qh_datagen [--seed N] [--goods 10000] [--customers 1000] [--warehouses 20] [--lines 1000000]
//              [--loans 10] [--code CODE] [--name NAME] --password PASSWORD path/db1.mdb
//
// The password may also come from QH_SUPER_PASSWORD (code and name from QH_SUPER_CODE and
// QH_SUPER_NAME). The same seed always gives the same data.
#include "large_database.h"

#include "common/db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <map>

namespace {

// Printed for every malformed command line.
const char* const kUsage = "用法：qh_datagen [--seed N] [--goods 10000] [--customers 1000] [--warehouses 20] "
                           "[--lines 1000000] [--loans 10] [--code 编码] [--name 名称] --password 密码 数据库文件\n";

// An empty variable counts as unset.
QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

int usage()
{
    std::fprintf(stderr, "%s", kUsage);
    // Exit code 2 means a usage error; 1 means a database error.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LargeDatabaseOptions o;
    // Environment values come first, and command-line flags parsed later override them.
    o.superCode = envOr("QH_SUPER_CODE", o.superCode);
    o.superName = envOr("QH_SUPER_NAME", o.superName);
    o.password = qEnvironmentVariable("QH_SUPER_PASSWORD");

    // Numeric flags start from the option defaults, held as qint64, and are converted back after
    // parsing.
    std::map<QString, qint64> numbers{{"--seed", o.seed},           {"--goods", o.goods},
                                      {"--customers", o.customers}, {"--warehouses", o.warehouses},
                                      {"--lines", o.lines},         {"--loans", o.loanCustomers}};
    QString path;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Any argument without "--" is the path; if there are several, the last one wins.
        if (!a.startsWith(QLatin1String("--"))) {
            path = a;
            continue;
        }
        // Every flag takes a value, so a flag in the last position is a usage error.
        if (i + 1 >= args.size())
            return usage();
        const QString value = args.at(++i);
        if (a == QLatin1String("--code")) {
            o.superCode = value;
        } else if (a == QLatin1String("--name")) {
            o.superName = value;
        } else if (a == QLatin1String("--password")) {
            o.password = value;
        } else if (numbers.count(a)) {
            bool ok = false;
            numbers[a] = value.toLongLong(&ok);
            // Rejects non-numbers and negatives. Counts below the generator's minimum pass here
            // and are turned down by generateLargeDatabase with a DbError.
            if (!ok || numbers[a] < 0)
                return usage();
        } else {
            return usage();
        }
    }
    if (path.isEmpty() || o.password.isEmpty())
        return usage();
    // The cast wraps larger seeds modulo 2^32.
    o.seed = quint32(numbers["--seed"]);
    o.goods = int(numbers["--goods"]);
    o.customers = int(numbers["--customers"]);
    o.warehouses = int(numbers["--warehouses"]);
    o.lines = numbers["--lines"];
    o.loanCustomers = int(numbers["--loans"]);
    // The code is lowercased whether it came from the environment, a flag or the default.
    o.superCode = o.superCode.toLower();

    QElapsedTimer timer;
    timer.start();
    try {
        const LargeDatabaseSummary s = generateLargeDatabase(path, o);
        // The time covers creating the file, the fill and the stock-total rebuild.
        std::printf("已建立数据库：%s\n入库单 %lld 张，出库单 %lld 张，调拨单 %lld 张，单据明细 %lld 行，用时 %.1f 秒\n",
                    path.toUtf8().constData(), s.receipts, s.issues, s.transfers, s.lines,
                    double(timer.elapsed()) / 1000);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
