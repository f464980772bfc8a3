/*
 * Hashes passwords into libsodium's Argon2id string form and checks a typed password against
 * either that form or a stored clear-text value. libsodium is initialised once, the first time a
 * hash or a check of a hash needs it.
 */
#include "common/password.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void ensureSodium()
{
    // sodium_init returns 0 when it initialises, 1 when it was already initialised, and -1 when it
    // fails. The result is cached, so a failure throws on every later call as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
// The prefix that crypto_pwhash_str writes for Argon2id hashes; it tells a hashed value from clear
// text.
const char kMarker[] = "$argon2id$";
} // namespace

bool isHashedPassword(const QString& stored) { return stored.startsWith(QLatin1String(kMarker)); }

QString HashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_STRBYTES is large enough for the hash string and its terminating nul.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash string is ASCII, so converting it as Latin-1 loses nothing.
    return QString::fromLatin1(out);
}

bool CheckPassword(const QString& typed, const QVariant& stored)
{
    // Null and invalid values are refused before toString, which would otherwise give an empty
    // string that an empty typed password could match.
    if (stored.isNull() || !stored.isValid())
        return false;
    const QString value = stored.toString();
    if (isHashedPassword(value)) {
        ensureSodium();
        const QByteArray hash = value.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // Clear-text values are compared ignoring case, so "Abc" matches a stored "abc".
    return typed.compare(value, Qt::CaseInsensitive) == 0;
}
