/*
 * Feeds a file block by block into one running hash and returns the digest as text.
 */
#include "common/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>

QString Sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 kBlock = 1048576;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), kBlock);
        // A read error gives empty text, never the digest of the part read so far.
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}
