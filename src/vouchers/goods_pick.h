#pragma once

#include "vouchers/voucher_kind.h"

#include <QString>
#include <QStringList>
#include <vector>

class Db;

// The goods lookup behind a voucher line's code (and, on receipts and issues, name) cell: every
// goods item, disabled ones included, whose code contains the typed text, or on receipts and
// issues whose code or name contains it. The text is bound inside the pattern "%text%", so the
// pattern characters a user types keep their meaning. Rows in the database's order, one per
// goods item: 编码 名称 规格 单位, and 价格 on receipts and issues.
std::vector<QStringList> findGoodsForPick(Db& db, VoucherKind kind, const QString& text);
// The pick list's captions for the kind, in the order of findGoodsForPick's columns.
QStringList goodsPickCaptions(VoucherKind kind);
// Whether the kind's name cell looks goods up and its pick fills the standard price: receipts and
// issues do, transfers look up by code alone and never take a price from the pick.
bool pickMatchesName(VoucherKind kind);
