#include "maintenance/core/ProgramVersion.h"

#include <QFile>
#include <QStringList>

#include <cstring>

// The stamp: a mark, then the version text, zero-padded to a fixed width. Kept in the
// executable even though nothing but ProgramFileVersion reads it directly.
#define ROSTIVAL_VERSION_MARK "\x7fRSTV-FILEVERSION="
extern "C" {
__attribute__((used)) const char kRostivalFileVersionStamp[64] = ROSTIVAL_VERSION_MARK ROSTIVAL_VERSION;
}

namespace {
constexpr int kStampWidth = int(sizeof(kRostivalFileVersionStamp));

// "%d.%d.%d.%d" of a dotted text: four parts, missing ones 0.
QString fourParts(const QString &dotted)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    QStringList four;
    for (int i = 0; i < 4; ++i)
        four << QString::number(i < parts.size() ? parts.at(i).toInt() : 0);
    return four.join(QLatin1Char('.'));
}

// The version text that follows a mark at `at`, or empty when digits do not follow (the
// mark's own text elsewhere in the file, as the reading code keeps it).
QString versionAt(QByteArrayView bytes, qsizetype at)
{
    QByteArray text;
    for (qsizetype i = at; i < bytes.size() && text.size() < kStampWidth; ++i) {
        const char c = bytes.at(i);
        if ((c >= '0' && c <= '9') || c == '.')
            text.append(c);
        else
            break;
    }
    if (text.isEmpty() || text.at(0) == '.')
        return {};
    return fourParts(QString::fromLatin1(text));
}
} // namespace

QString ProgramFileVersion()
{
    const qsizetype markLength = qsizetype(std::strlen(ROSTIVAL_VERSION_MARK));
    return versionAt(QByteArrayView(kRostivalFileVersionStamp, kStampWidth), markLength);
}

QByteArray FileVersionMark() { return QByteArray(ROSTIVAL_VERSION_MARK); }
int FileVersionStampWidth() { return kStampWidth; }

QString ReadExeVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return {};
    const uchar *mapped = file.map(0, file.size());
    QByteArray read;
    if (!mapped) {
        read = file.readAll();
        mapped = reinterpret_cast<const uchar *>(read.constData());
    }
    const QByteArrayView bytes(reinterpret_cast<const char *>(mapped), file.size());
    const QByteArray mark = FileVersionMark();
    for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 1)) {
        const QString version = versionAt(bytes, at + mark.size());
        if (!version.isEmpty())
            return version;
    }
    return {};
}

int CompareVersion(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const qsizetype count = qMax(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // toLongLong gives 0 for a missing, empty or non-numeric part.
        const qint64 x = i < left.size() ? left.at(i).toLongLong() : 0;
        const qint64 y = i < right.size() ? right.at(i).toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
