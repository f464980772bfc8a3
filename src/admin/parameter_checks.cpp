/*
 * Checks the two parameter boxes with readsAsNumber and returns the first refusal, or nullopt when
 * both read as numbers.
 */
#include "admin/parameter_checks.h"

#include "common/numbers.h"

std::optional<Outcome> parameterEntryRefusal(const QString& goodsCodeDigits, const QString& defaultQuantity)
{
    if (!readsAsNumber(goodsCodeDigits))
        return Outcome::refused(QStringLiteral("商品编码位数必须为数字！"), QStringLiteral("Text3(0)"));
    if (!readsAsNumber(defaultQuantity))
        return Outcome::refused(QStringLiteral("默认商品数量必须为数字！"), QStringLiteral("Text3(1)"));
    return std::nullopt;
}
