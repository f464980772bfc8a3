/*
 * Builds the large firm's database once for each set of generation options and starter schema, in
 * a folder under the system's temporary folder, and returns its path. Later calls with the same
 * options find the file and return it at once.
 */
#include "large_firm.h"

#include "common/database_setup.h"

#include <QDir>
#include <QFile>

QString cachedLargeDatabase(const LargeDatabaseOptions& options)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("qh_bench_vouchers"));
    QDir().mkpath(folder);
    // A changed starter script (new indexes) makes a new file.
    const QString path = QDir(folder).filePath(QStringLiteral("large-s%1-g%2-c%3-w%4-l%5-loans%6-%7.mdb")
                                                   .arg(options.seed)
                                                   .arg(options.goods)
                                                   .arg(options.customers)
                                                   .arg(options.warehouses)
                                                   .arg(options.lines)
                                                   .arg(options.loanCustomers)
                                                   .arg(qHash(QByteArray(starterSchemaSql())), 0, 16));
    // A file exists at this name only once it is fully built, because the build writes under
    // another name.
    if (QFile::exists(path))
        return path;
    // Any file left under the ".building" name by an interrupted build is removed, then the new
    // file is generated there and renamed into place.
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    LargeDatabaseOptions o = options;
    o.password = QStringLiteral("bench");
    generateLargeDatabase(building, o);
    QFile::rename(building, path);
    return path;
}
