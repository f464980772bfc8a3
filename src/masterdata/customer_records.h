#pragma once

#include "masterdata/master_records.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Db;

// The work of the customers and suppliers window 客商档案, apart from its widgets.

// The boxes of the window. key empty = a new customer (add mode).
struct CustomerEntry {
    QString key;                    // Text1(0)
    QString name;                   // Text1(1)
    QString code;                   // Text1(2)
    QString remark;                 // Text1(3)
    std::array<QString, 3> remarks; // Text1(4..6), the custom remarks
    QString type;                   // Combo1(0), the customer type by name
    std::array<QString, 3> types;   // Combo1(1..3), the custom types
    bool disabled = false;          // 停用
};

// The grid's columns: key, name, code, remark, three custom remarks, type name, three custom
// types, 停用.
constexpr int kCustomerColumns = 12;
constexpr int kCustomerCodeColumn = 2;
constexpr int kCustomerDisabledColumn = 11;

// Every customer, 停用 shown as "是"/"否".
std::vector<QStringList> customerGridRows(Db& db);

// The six custom fields in the order the window reads them: 类型一..三 (text16..text18), then
// 备注一..三 (text19..text111). nullopt = not in use.
std::vector<std::optional<QString>> customerCustomCaptions(Db& db);

struct CustomerSaved {
    Outcome outcome;
    QString typeKey; // Label2(0)
    std::array<std::optional<QString>, 3> remembered;
};
// 保 存: the checks in their order (name, code, type, code unique, name unique), then the insert
// or update, the remembered custom types and the log row, all in one transaction.
CustomerSaved saveCustomer(Db& db, const CustomerEntry& entry, const QString& machine);

// 删 除 after the user answered Yes: the delete guard, the delete and its log row in one
// transaction.
Outcome deleteCustomer(Db& db, const QString& key, const QString& name, const QString& machine);
