#pragma once

#include "../tools/datagen/large_database.h"

#include <QString>

// The generated large firm's database (by default 10^4 goods, 10^3 customers, 20 warehouses,
// 10^6 voucher lines, ten loan customers, seed 1), kept in the system's temporary folder and
// reused by later runs; other sizes and a changed starter script make files of their own.
// Benchmarks that write work on copies of it.
QString cachedLargeDatabase(const LargeDatabaseOptions& options = {});
