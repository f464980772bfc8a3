#pragma once

#include <QString>

// What a password change came to. The checks run in this order and stop at the first refusal.
enum class PasswordChangeResult {
    Changed,
    EmptyNew,  // the new password is empty
    Mismatch,  // the two new passwords differ
    WrongOld,  // no such user, or the old password does not match
};

struct PasswordChangeOutcome {
    PasswordChangeResult result = PasswordChangeResult::Changed;
    // The refusal's message ("" after a change) and the box that gets the focus: 0 for the old
    // password, -1 when the focus stays where it is.
    QString message;
    int focusBox = -1;
};

// Changes the password of the user with the given code: checks the new password and its
// repetition, verifies the old one against the stored form and stores only the hashed form of
// the new one. The check of the old password and the update run in one transaction. A database
// failure throws DbError; nothing is logged here.
PasswordChangeOutcome changePassword(const QString& userCode, const QString& oldPassword,
                                     const QString& newPassword, const QString& newAgain);

// The log action written after a successful change.
QString passwordChangeLogAction();
