#pragma once
// dBase III tables as the social-security organisation reads them: a 32-byte header, one
// 32-byte descriptor a field, 0x0D, then the records (a blank deletion flag and the values at
// their widths) and the end-of-file byte 0x1A. Numbers are right-aligned ASCII digits, texts
// left-aligned in the Iran System code page; no field has decimals.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

struct TDbfField {
    QString name;   // at most 10 ASCII characters
    char type;      // 'C' character, 'N' numeric
    int width;
};

// One value at its field's width, or why it cannot be written.
struct TDbfCell {
    enum Problem { None, TooLong, Unwritable };
    QByteArray bytes;
    Problem problem = None;
    int length = 0;        // the value's length in bytes (for TooLong)
    QString unwritable;    // the characters without a byte in the code page
    bool ok() const { return problem == None; }
};

// A whole number, right-aligned and padded with spaces.
TDbfCell DbfNumber(const TDbfField &field, qint64 value);
// A text: the characters " ' < > & dropped, no blanks at either end, in the code page,
// left-aligned and padded with spaces. Too long a value is refused, never cut.
TDbfCell DbfText(const TDbfField &field, const QString &value);
// The text DbfText writes before encoding (for showing a value as it will be written).
QString DbfCleanText(const QString &value);

// The whole file: header (with `updated` as its date), descriptors, records (each a list of
// cells' bytes, one per field, already at their widths) and the end-of-file byte.
QByteArray DbfFile(const QVector<TDbfField> &fields, const QVector<QVector<QByteArray>> &records,
                   const QDate &updated);

// Writes each file under a temporary name in its folder, then renames them all into place,
// so a reader never meets a half-written list. False with `error` set when any step fails
// (the temporary files are removed; no final file was touched before every write succeeded).
bool WriteFilesInPlace(const QVector<QPair<QString, QByteArray>> &files, QString *error);
