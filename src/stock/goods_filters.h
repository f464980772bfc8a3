#pragma once

#include "common/db.h"

#include <QString>

// The four goods filters of the stock reports, each a containment match when its box is not
// empty: code, name, remark, and the goods type's name.
struct GoodsFilters {
    QString code;
    QString name;
    QString remark;
    QString type;
};

// The conditions " AND goods.spbm LIKE ? …" over a goods alias and its type row's alias, in the
// order code, name, remark, type; their patterns are appended to binds.
QString goodsFilterSql(const GoodsFilters& filters, const QString& goods, const QString& type, Binds& binds);

// Messages shared by the stock reports.
QString notInitialisedText();  // "系统没有初始化！！", titled "提示！！"
QString noRecordsText();       // "没有符合要求的记录！！", titled "提示！"
