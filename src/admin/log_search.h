#pragma once

#include "common/outcome.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The boxes of the log viewer's search, as typed.
struct LogSearchInput {
    QString startDate; // 开始日期
    QString endDate;   // 截止日期
    QString user;      // 操作人员
    QString content;   // 操作内容
};

struct LogSearch {
    // Done when the search may run; else refused, the focus on the date box "Text1(0)" or "Text1(1)".
    Outcome outcome;
    QString sql;      // the statement over bdusjl, typed texts and dates as bound parameters
    QVariantList binds;
};

// Builds the search: a box that is empty adds no condition. The start date keeps rows from
// midnight at the start of that day; the end date is taken at midnight too, so a row stamped
// later on the end day falls outside. User and content match anywhere in their column, and a
// "%" or "_" typed in them keeps its wildcard meaning.
LogSearch buildLogSearch(const LogSearchInput& input);

// Every row of the log, in the database's order.
QString allLogRowsSql();

// The headers of the log grid.
QStringList logGridHeaders();
