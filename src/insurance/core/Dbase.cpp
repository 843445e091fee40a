/*
 * Builds a dBASE table in memory and writes sets of files to disk. DbfNumber and DbfText turn
 * values into cells of exact width or report why they cannot; DbfFile joins finished cells into
 * header, field descriptors and records. WriteFilesInPlace then puts the bytes under their final
 * names.
 */
#include "insurance/core/Dbase.h"
#include "insurance/core/IranSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Lowest byte first: 300 (0x012C) in 2 bytes becomes 2C 01.
void putLittleEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

// Right-aligned: 42 in width 5 gives three spaces and 42, while 123456 gives TooLong with length
// 6. A minus sign takes a place too.
TDbfCell DbfNumber(const TDbfField &field, qint64 value)
{
    TDbfCell cell;
    const QByteArray digits = QByteArray::number(value);
    if (digits.size() > field.width) {
        cell.problem = TDbfCell::TooLong;
        cell.length = int(digits.size());
        return cell;
    }
    cell.bytes = QByteArray(field.width - digits.size(), ' ') + digits;
    return cell;
}

QString DbfCleanText(const QString &value)
{
    QString cleaned;
    cleaned.reserve(value.size());
    for (QChar c : value) {
        if (c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'&')
            continue;
        // Line breaks and tabs would break the fixed-width record: a space stands for them.
        cleaned.append(c.unicode() < 0x20 ? QChar(u' ') : c);
    }
    // Trimmed last, so spaces that replaced line breaks at either end go as well.
    return cleaned.trimmed();
}

TDbfCell DbfText(const TDbfField &field, const QString &value)
{
    TDbfCell cell;
    const IranSystem::TEncoded encoded = IranSystem::Encode(DbfCleanText(value));
    if (!encoded.ok()) {
        cell.problem = TDbfCell::Unwritable;
        cell.unwritable = encoded.unsupported;
        return cell;
    }
    // The width is compared with the encoded bytes, not with the characters of the value.
    if (encoded.bytes.size() > field.width) {
        cell.problem = TDbfCell::TooLong;
        cell.length = int(encoded.bytes.size());
        return cell;
    }
    cell.bytes = encoded.bytes + QByteArray(field.width - encoded.bytes.size(), ' ');
    return cell;
}

QByteArray DbfFile(const QVector<TDbfField> &fields, const QVector<QVector<QByteArray>> &records,
                   const QDate &updated)
{
    // Starts at 1 for the deletion mark before each record: widths 10 and 5 give 16.
    int recordLength = 1;
    for (const TDbfField &f : fields)
        recordLength += f.width;
    // Two fields give 32 + 64 + 1 = 97; the last byte is the 0x0D terminator.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;

    QByteArray out;
    out.reserve(headerLength + recordLength * records.size() + 1);
    out.append(char(0x03));
    // Years count from 1900, so 2024 is stored as 124.
    out.append(char(updated.year() - 1900));
    out.append(char(updated.month()));
    out.append(char(updated.day()));
    putLittleEndian(out, quint64(records.size()), 4);
    putLittleEndian(out, quint64(headerLength), 2);
    putLittleEndian(out, quint64(recordLength), 2);
    out.append(QByteArray(20, '\0'));

    for (const TDbfField &f : fields) {
        // At most 10 characters, filled up to 11 bytes, so at least one zero ends the name.
        QByteArray name = f.name.toLatin1().left(10);
        name.append(QByteArray(11 - name.size(), '\0'));
        out.append(name);
        out.append(f.type);
        out.append(QByteArray(4, '\0'));
        out.append(char(f.width));
        out.append(char(0));         // no decimals
        out.append(QByteArray(14, '\0'));
    }
    out.append(char(0x0D));

    for (const QVector<QByteArray> &record : records) {
        // A space marks the record as not deleted.
        out.append(' ');
        for (int i = 0; i < fields.size(); ++i) {
            // value(i) gives an empty array for a missing cell, which then becomes all spaces.
            const QByteArray &value = record.value(i);
            // Cells come at their widths; a short one is padded rather than shifting the row.
            out.append(value.left(fields[i].width));
            if (value.size() < fields[i].width)
                out.append(QByteArray(fields[i].width - value.size(), ' '));
        }
    }
    out.append(char(0x1A));
    return out;
}

// Writes every temporary before the first rename, so a failed write leaves all targets untouched.
// error must not be null.
bool WriteFilesInPlace(const QVector<QPair<QString, QByteArray>> &files, QString *error)
{
    QVector<QString> temporaries;
    auto removeTemporaries = [&] {
        for (const QString &t : temporaries)
            QFile::remove(t);
    };
    for (const auto &[path, bytes] : files) {
        const QFileInfo target(path);
        // Placed in the target's own directory, because rename() cannot cross file systems.
        QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        // The file must outlive this object until its rename; removeTemporaries cleans up on
        // failure.
        file.setAutoRemove(false);
        if (!file.open()) {
            *error = file.errorString();
            removeTemporaries();
            return false;
        }
        temporaries << file.fileName();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            *error = file.errorString();
            file.close();
            removeTemporaries();
            return false;
        }
        // Temporary files are created for the owner only; this lets others read the result.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        file.close();
    }
    for (int i = 0; i < files.size(); ++i) {
        // rename() replaces an older list in one step.
        if (std::rename(QFile::encodeName(temporaries[i]).constData(),
                        QFile::encodeName(files[i].first).constData()) != 0) {
            *error = QStringLiteral("cannot rename %1 to %2").arg(temporaries[i], files[i].first);
            removeTemporaries();
            return false;
        }
    }
    return true;
}
