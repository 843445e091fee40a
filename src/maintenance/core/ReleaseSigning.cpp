/*
 * Creates release keys, signs files and verifies signatures with libsodium's Ed25519 functions.
 * Keys and signatures travel as base64 text and are turned back into raw bytes, with their length
 * checked, before the library sees them. GenerateKeyPair and SignFile serve the publishing side
 * and share writeFile; DecodePublicKey and Verify serve the receiving side. The functions that
 * call the library's signing code go through sodiumReady first.
 */
#include "maintenance/core/ReleaseSigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace {
// The public half of the key this program's releases are signed with. The secret half never
// enters the source tree.
const char kPinnedPublicKey[] = "kmA0Ii+LjvzbWLTjD9oa0YxLmGe5ZjN61CzV+xnvtv8=";

// The static is initialised once, even with several threads calling. sodium_init returns 0 on its
// first success, 1 when it had already run and -1 on failure, hence the test for 0 or more.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Creates the file with `permissions` from its first byte on (a secret is never readable by
// others, not even for a moment); `fresh` refuses an existing file.
bool writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions, bool fresh,
               QString *error)
{
    // The old file has to go first: NewOnly below refuses an existing one, and the permissions
    // take effect only when a file is created.
    if (!fresh && QFileInfo::exists(path) && !QFile::remove(path)) {
        *error = QStringLiteral("cannot replace %1").arg(path);
        return false;
    }
    QFile file(path);
    // The flush belongs to the test because write may only fill QFile's buffer, so a full disk
    // might not show until the bytes are handed to the system.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
} // namespace

bool ReleaseSigning::GenerateKeyPair(const QString &dir, QString *error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("the signing library cannot start");
        return false;
    }
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }
    const QString keyPath = QDir(dir).filePath(QStringLiteral("release.key"));
    const QString pubPath = QDir(dir).filePath(QStringLiteral("release.pub"));
    // Only the secret key blocks a new pair; an existing release.pub without its release.key is
    // replaced.
    if (QFileInfo::exists(keyPath)) {
        *error = QStringLiteral("%1 exists already; a release key is never overwritten").arg(keyPath);
        return false;
    }
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    QByteArray sk(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(pk, reinterpret_cast<unsigned char *>(sk.data()));
    const QByteArray secretText = sk.toBase64() + '\n';
    // The raw key is wiped as soon as its base64 text exists.
    sodium_memzero(sk.data(), size_t(sk.size()));
    const QByteArray publicText = QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64() + '\n';
    // The secret goes first, and && skips the public file if that fails, so release.pub is not
    // replaced by a key whose secret half was never stored.
    return writeFile(keyPath, secretText, QFileDevice::ReadOwner | QFileDevice::WriteOwner, true, error)
           && writeFile(pubPath, publicText,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                        false, error);
}

bool ReleaseSigning::SignFile(const QString &keyFile, const QString &file, QString *error)
{
    if (!sodiumReady()) {
        *error = QStringLiteral("the signing library cannot start");
        return false;
    }
    QFile key(keyFile);
    if (!key.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the key %1: %2").arg(keyFile, key.errorString());
        return false;
    }
    QByteArray sk = QByteArray::fromBase64(key.readAll().trimmed());
    // The size is what tells a key file from another one: an Ed25519 secret key has 64 bytes, 88
    // characters in base64. A release.pub passed by mistake decodes to 32 bytes and is refused.
    if (sk.size() != crypto_sign_SECRETKEYBYTES) {
        sodium_memzero(sk.data(), size_t(sk.size()));
        *error = QStringLiteral("%1 is not a release key").arg(keyFile);
        return false;
    }
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        // From here on, each way out of the function has to wipe sk, this early return included.
        sodium_memzero(sk.data(), size_t(sk.size()));
        *error = QStringLiteral("cannot read %1: %2").arg(file, input.errorString());
        return false;
    }
    const QByteArray message = input.readAll();
    unsigned char signature[crypto_sign_BYTES];
    // The length pointer may be null because a detached signature always has crypto_sign_BYTES
    // (64) bytes.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(message.constData()),
                         quint64(message.size()), reinterpret_cast<const unsigned char *>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    const QByteArray text = QByteArray(reinterpret_cast<const char *>(signature), sizeof signature).toBase64() + '\n';
    return writeFile(file + QStringLiteral(".sig"), text,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                     false, error);
}

QByteArray ReleaseSigning::DecodePublicKey(const QString &base64)
{
    // Strict decoding: by default Qt skips characters outside the alphabet, which would let a
    // mistyped key through as other bytes. Trimming comes first because the newline that ends
    // release.pub would otherwise abort it.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The size test also turns away empty text, which decodes without error to no bytes.
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return {};
    return decoded.decoded;
}

bool ReleaseSigning::Verify(const QByteArray &message, const QByteArray &signatureBase64, const QByteArray &publicKey)
{
    // The library takes bare pointers and reads fixed lengths from them, so the key here and the
    // signature below must have exactly the right size before the call.
    if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const auto signature = QByteArray::fromBase64Encoding(signatureBase64.trimmed(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.decoded.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
           == 0;
}

QString ReleaseSigning::PinnedPublicKey()
{
    return QString::fromLatin1(kPinnedPublicKey);
}
