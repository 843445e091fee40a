#pragma once
// Signing of releases: an Ed25519 key pair (libsodium) whose secret half stays with whoever
// publishes releases, and detached signatures over a file's exact bytes. The program holds
// the public half and accepts only an update document signed with it.
#include <QByteArray>
#include <QString>

namespace ReleaseSigning {

// Writes DIR/release.key (the secret key, base64, readable by its owner only) and
// DIR/release.pub (the public key, base64). Refuses to overwrite an existing key file.
// False with `error` set on failure.
bool GenerateKeyPair(const QString &dir, QString *error);

// Signs the bytes of `file` with the secret key file and writes FILE.sig (the signature,
// base64). False with `error` set on failure.
bool SignFile(const QString &keyFile, const QString &file, QString *error);

// The raw 32-byte public key from its base64 text; empty when the text is not one.
QByteArray DecodePublicKey(const QString &base64);

// True when `signatureBase64` (base64 of 64 bytes, blanks around it ignored) is a valid
// signature of exactly `message` under `publicKey` (32 bytes).
bool Verify(const QByteArray &message, const QByteArray &signatureBase64, const QByteArray &publicKey);

// The public key of this program's releases, base64.
QString PinnedPublicKey();

} // namespace ReleaseSigning
