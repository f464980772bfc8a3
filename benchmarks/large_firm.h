#pragma once

#include <QString>

// The generated large firm's database (10^4 goods, 10^3 customers, 20 warehouses, 10^6 voucher
// lines, seed 1), kept in the system's temporary folder and reused by later runs; a changed
// starter script makes a new file. Benchmarks work on copies of it.
QString cachedLargeDatabase();
