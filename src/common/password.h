#pragma once

#include <QString>
#include <QVariant>

// The stored form of a password: Argon2id with a random salt ("$argon2id$..." text).
QString HashPassword(const QString& password);
// A hashed stored value is verified exactly; any other value (clear text from an older file)
// is compared ignoring case. A null stored value matches nothing.
bool CheckPassword(const QString& typed, const QVariant& stored);
bool isHashedPassword(const QString& stored);
