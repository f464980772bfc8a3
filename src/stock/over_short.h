#pragma once

#include "stock/goods_filters.h"

#include <QStringList>
#include <vector>

class Db;

enum class OverShort { Over, Short }; // 超储 (above the upper limit), 短缺 (below the lower limit)

struct OverShortReport {
    bool anyGoods = false;          // some goods item passed the filters
    std::vector<QStringList> rows;  // listed goods rows, then the 合计 row (when anyGoods)
};

QStringList overShortHeaders();

// Usable stock (every warehouse whose stock counts, in use or disabled) against the upper or
// lower limit, strictly: a stock equal to its limit is not listed. A limit the database does not
// hold shows empty and reads as 0.
OverShortReport overShortReport(Db& db, OverShort option, const GoodsFilters& filters);
