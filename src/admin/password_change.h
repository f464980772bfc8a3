#pragma once

#include "common/outcome.h"

#include <QString>

// Changes the password of the user with the given code. The checks run in this order and stop at
// the first refusal, titled "提醒！": an empty new password, two new passwords that differ, no such
// user or an old password that does not match (the focus then goes to the old password's box
// "Text1(0)"). It checks the new password and its
// repetition, verifies the old one against the stored form and stores only the hashed form of
// the new one. The check of the old password and the update run in one transaction. A database
// failure throws DbError; nothing is logged here.
Outcome changePassword(const QString& userCode, const QString& oldPassword,
                       const QString& newPassword, const QString& newAgain);

// The log action written after a successful change.
QString passwordChangeLogAction();
