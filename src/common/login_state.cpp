/*
 * Reads two login switches as numbers, and hands out the one process-wide LoginState, which is
 * created on the first call.
 */
#include "common/login_state.h"

#include "common/numbers.h"

bool LoginState::showTips() const { return numericValue(ShowTips) == 1; }
bool LoginState::rightsEnabled() const { return numericValue(RightsEnabled) == 1; }

LoginState& loginState()
{
    static LoginState state;
    return state;
}
