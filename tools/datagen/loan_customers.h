#pragma once

#include <QtGlobal>

class Db;

struct LoanCustomersSummary {
    qint64 receipts = 0;
    qint64 issues = 0;
    qint64 lines = 0;
    qint64 writeOffs = 0; // hxzz records
};

// Adds customers who borrow goods and bring them back ("借用客户1", …): for each, a year of
// settled loans (issue and receipt vouchers of the same goods, written off against each other run
// by run through 2025) and 500 open issue lines and 500 open receipt lines of the same 25 goods.
// Runs on the caller's connection and transaction, after the rest of the data is written, so the
// rest stays as it was. Throws DbError.
LoanCustomersSummary addLoanCustomers(Db& db, int customers, quint32 seed);
