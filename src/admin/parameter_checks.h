#pragma once

#include "common/outcome.h"

#include <QString>
#include <optional>

// The checks of 保 存 in the parameters window, in their order: the goods code's digits, then the
// default goods quantity must read as numbers. A refusal puts the focus on the box ("Text3(0)",
// "Text3(1)").
std::optional<Outcome> parameterEntryRefusal(const QString& goodsCodeDigits, const QString& defaultQuantity);
