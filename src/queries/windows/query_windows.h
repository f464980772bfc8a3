/*
 * Query windows for receipts, issues and transfers, each a VoucherQueryWindow fixed to one kind,
 * from which the base class builds everything.
 */
#pragma once

#include "queries/windows/voucher_query_window.h"

// 入库单查询
class Fywchark : public VoucherQueryWindow {
    Q_OBJECT
public:
    explicit Fywchark(QWidget* parent = nullptr) : VoucherQueryWindow(VoucherKind::Receipt, parent) {}
};

// 出库单查询
class Fywchack : public VoucherQueryWindow {
    Q_OBJECT
public:
    explicit Fywchack(QWidget* parent = nullptr) : VoucherQueryWindow(VoucherKind::Issue, parent) {}
};

// 调拨单查询
class Fywchadb : public VoucherQueryWindow {
    Q_OBJECT
public:
    explicit Fywchadb(QWidget* parent = nullptr) : VoucherQueryWindow(VoucherKind::Transfer, parent) {}
};
