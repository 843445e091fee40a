#include "users/core/PasswordHash.h"

#include "common/Errors.h"

#include <sodium.h>

namespace {

// libsodium's "interactive" limits: two passes over 64 MiB, about a tenth of a second on an
// office desktop. A login waits for one hash; anyone holding a copy of the file pays that per
// guess and per account, because every account has its own salt.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void initSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw RostivalError(QStringLiteral("The password library could not be initialised."));
}

} // namespace

QString HashPassword(const QString &password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), quint64(utf8.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw RostivalError(QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool IsHashedPassword(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) // "$argon2id$"
        || stored.startsWith(QLatin1String("$argon2i$"));
}

bool VerifyPassword(const QString &stored, const QString &typed)
{
    if (!IsHashedPassword(stored))
        return !stored.isEmpty() && stored.compare(typed, Qt::CaseInsensitive) == 0;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

bool PasswordNeedsRehash(const QString &stored)
{
    if (!IsHashedPassword(stored))
        return true;
    initSodium();
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), kOpsLimit, kMemLimit) != 0;
}
