/*
 * Turns the log of an attendance device, or a text export of it, into rows of Attendance_tbl.
 * Reading keeps only a sample of rows plus what is needed to read the source again; the guessing
 * functions work on that sample to find the columns and the calendar. PlanImport then streams
 * every row, groups the punches by person and work day, pairs them and gives each day an outcome
 * without writing anything. A caller may change the tick of a day before WriteImport, which checks
 * every ticked day again inside one transaction and inserts what still passes. The texts at the
 * end turn outcomes and counts into English and Persian lines.
 */
#include "attendance/core/DeviceImport.h"

#include "common/CrashPoint.h"

#include "app/core/Schema.h"
#include "attendance/core/Attendance.h"
#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "common/Errors.h"
#include "leave/core/AbsenceRows.h"
#include "personnel/core/People.h"
#include "schedule/core/Durations.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <tuple>
#include <map>

namespace {

// Punches of one person at most this many seconds after the last kept one are dropped by
// PlanImport. The distance is measured from the kept punch, not from the dropped one: of punches
// at 0, 100 and 200 seconds, the second goes and the third stays, because 200 - 0 is more than
// 120.
constexpr int RepeatSeconds = 120;

// Persian and Arabic-Indic digits as ASCII digits; everything else as it is.
QString asciiDigits(QString text)
{
    // The replacement is one character for one, so the length of the line and the places of its
    // separators do not change. It has to run before any parsing, since readNumber accepts only
    // '0' to '9'.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

// One line of a text export: fields between `sep`, double quotes around a field allowed.
QStringList splitQuoted(const QString &line, QChar sep)
{
    // A small state machine: inside quotes the separator is ordinary text, outside it ends the
    // field. The line "Smith, J",5 gives the two fields Smith, J and 5. A quote that is not closed
    // takes the rest of the line into its field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside a quoted field stands for one quote character; the extra
                // step over the second one keeps it from closing the field.
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            // A quote opens a quoted field only when nothing but blanks came before it, and those
            // blanks are dropped here. A quote in the middle of other text is kept as a character.
            field.clear();
            quoted = true;
        } else if (c == sep) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no separator behind it, so it is added here. Empty fields are kept, which
    // holds the later columns in their places: "5,,08:00" has three fields, and the time is still
    // the third.
    fields << field.trimmed();
    return fields;
}

// Any run of blanks or tabs counts as one separator, so no field is empty, and a date and a time
// with a blank between them become two columns. "  12  2024-01-05 08:00:00 0" gives four fields.
// The price is that an omitted value shifts the later ones to the left.
QStringList splitBlanks(const QString &line)
{
    QStringList fields;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        const int start = i;
        while (i < n && !line[i].isSpace())
            ++i;
        if (i > start)
            fields << line.mid(start, i - start);
    }
    return fields;
}

// The numbers as they stand in the file, before it is known which calendar they belong to; toSolar
// decides whether they name a real day.
struct DateParts {
    int year = 0, month = 0, day = 0;
};

// Reads up to `maxDigits` digits at `i`; -1 when there is none.
int readNumber(const QString &t, int &i, int maxDigits)
{
    // Moves `i` past the digits it took and no further, so the caller can check both how many
    // there were and what follows. Of "12345" with a limit of 4 it returns 1234 and leaves `i` at
    // the 5. The callers pass limits of 2 and 4, so the value cannot overflow.
    int value = 0, digits = 0;
    while (i < t.size() && digits < maxDigits && t[i] >= u'0' && t[i] <= u'9') {
        value = value * 10 + (t[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// A year-first date "YYYY-MM-DD", "YYYY/MM/DD" or "YYYY.MM.DD" at the start of `text`
// (a time may follow after a blank or "T").
bool parseDateParts(const QString &text, DateParts *out)
{
    // The year must have exactly four digits and both separators must be the same character; month
    // and day may have one digit. "2024/1/5 08:00" is read as 2024, 1, 5, while "05/01/2024" and
    // "2024/01-05" are refused. Ranges are not checked here, so month 13 passes and is refused
    // later by toSolar. On false `out` may be partly filled.
    const QString t = text.trimmed();
    int i = 0;
    const int start = i;
    out->year = readNumber(t, i, 4);
    if (out->year < 0 || i - start != 4 || i >= t.size())
        return false;
    const QChar sep = t[i];
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return false;
    ++i;
    out->month = readNumber(t, i, 2);
    if (out->month < 0 || i >= t.size() || t[i] != sep)
        return false;
    ++i;
    out->day = readNumber(t, i, 2);
    // What follows the day must be the end, a blank or "T". Without this test "2024/01/055" would
    // be taken for the fifth.
    return out->day >= 0 && (i == t.size() || t[i] == u' ' || t[i] == u'T');
}

// A time "H:MM" or "HH:MM:SS" (with an optional date in front); seconds after midnight.
bool parseTimeSeconds(const QString &text, int *seconds)
{
    const QString t = text.trimmed();
    // The time is the last word (after a blank or "T" when a date comes first).
    int i = int(t.size());
    // Walks back from the end to the start of the last word, so "2024-01-05T08:30:15" is read from
    // "08:30:15". A time followed by another word, such as "8:05 PM", is refused because the last
    // word does not begin with a digit.
    while (i > 0 && t[i - 1] != u' ' && t[i - 1] != u'T')
        --i;
    const int h = readNumber(t, i, 2);
    if (h < 0 || i >= t.size() || t[i] != u':')
        return false;
    ++i;
    const int begin = i;
    const int mi = readNumber(t, i, 2);
    // Minutes, and seconds when there are any, need exactly two digits; only the hour may have
    // one. So "8:05" is a time and "8:5" is not.
    if (mi < 0 || i - begin != 2)
        return false;
    int s = 0;
    if (i < t.size()) {
        if (t[i] != u':')
            return false;
        ++i;
        const int sb = i;
        s = readNumber(t, i, 2);
        if (s < 0 || i - sb != 2 || i != t.size())
            return false;
    }
    // 24:00 is refused as well: the result must lie between 0 and 86399, because PersonPunches
    // adds it to a day count and divides by 86400 to get both back. 08:30:15 becomes 28800 + 1800
    // + 15 = 30615.
    if (h > 23 || mi > 59 || s > 59)
        return false;
    *seconds = h * 3600 + mi * 60 + s;
    return true;
}

// The solar date and its Julian day; false when it is no valid day of that calendar.
bool toSolar(const DateParts &p, TDateSystem system, QString *solar, qint64 *day)
{
    // Both calendars end in the same pair: the solar date as text and the Julian day number. The
    // Julian day counts days without gaps, so the planning can step to the day before by
    // subtracting 1, across month and year ends too. On false the outputs must not be used, since
    // `solar` may already be set.
    const QString text = FormatDateText(p.year, p.month, p.day);
    if (system == TDateSystem::Gregorian) {
        const QDate g(p.year, p.month, p.day);
        if (!g.isValid() || !Date_IsValidDate(text, dbGregorian))
            return false;
        *solar = Date_GregorianToSolar(text);
        if (*solar == INVALID_SOLAR_DATE)
            return false;
        *day = g.toJulianDay();
        return true;
    }
    if (!IsProgramDate(text))
        return false;
    // A solar date has no Julian day of its own here; it is converted to its Gregorian date, and
    // QDate gives the number.
    const QDate g = QDate::fromString(Date_SolarToGregorian(text), QStringLiteral("yyyy/MM/dd"));
    if (!g.isValid())
        return false;
    *solar = text;
    *day = g.toJulianDay();
    return true;
}

// The same, for any line of a file: a day the calendar cannot convert, or one outside the
// years the program keeps, is a refused line, never the end of the import.
bool toProgramDay(const DateParts &p, TDateSystem system, QString *solar, qint64 *day)
{
    try {
        // The second test matters for Gregorian dates: toSolar has by then only shown that the day
        // exists and converts, not that its solar year is one the program keeps.
        return toSolar(p, system, solar, day) && IsProgramDate(*solar);
    } catch (const RostivalError &) {
        return false;
    }
}

// Whole minutes, with the seconds cut off and not rounded: 30615 seconds and 30659 seconds are
// both minute 510, that is 08:30. Since kept punches lie more than 120 seconds apart, two of them
// cannot fall into the same minute.
QString hhmm(int seconds)
{
    return TimeOfDayText(seconds / 60);
}

// Lower case without blanks, dots, underscores, dashes and slashes: "C/In" -> "cin".
QString normalizedTitle(const QString &title)
{
    // Both sides of a comparison go through this, so "Date/Time", "DateTime" and "date_time" are
    // one title, and "AC-No." equals "ac no". It serves the column titles and also the in/out
    // words of ParseDirection.
    QString t;
    t.reserve(title.size());
    for (QChar c : title)
        if (!c.isSpace() && c != u'.' && c != u'_' && c != u'-' && c != u'/')
            t += c.toLower();
    return t;
}

// The order of `names` ranks before the order of the columns: the first name found anywhere wins.
// With the titles "Time, Date" and the names Date, then Time, the result is column 1, not column
// 0. The index counts from 0; -1 means no title matched.
int headerColumn(const QStringList &header, const QStringList &names)
{
    for (const QString &name : names)
        for (int i = 0; i < header.size(); ++i)
            if (normalizedTitle(header[i]) == normalizedTitle(name))
                return i;
    return -1;
}

} // namespace

// -- reading ------------------------------------------------------------------------------

int TPunchFile::fieldCount() const
{
    // The widest of the header, the widest row met while reading (`fields` also counts rows that
    // were not kept) and the kept rows. A header shorter than its rows therefore does not hide
    // their last columns.
    int n = std::max(int(header.size()), fields);
    for (const QStringList &r : rows)
        n = std::max(n, int(r.size()));
    return n;
}

namespace {

// A null separator means splitting at blanks. That is the case for a device log, and also for a
// text export whose first line has none of the four known separators.
QStringList splitFields(const TPunchFile &file, const QString &line)
{
    return file.separator.isNull() ? splitBlanks(line) : splitQuoted(line, file.separator);
}

// Builds a TPunchFile one line at a time, keeping only the first rows: the first line that is
// not empty decides the separator and whether it is a header.
class PunchFileBuilder {
public:
    // The suffix alone, in any case of letters, makes a file a device log, which is split at
    // blanks without looking for a separator.
    explicit PunchFileBuilder(const QString &fileName)
    {
        m_file.path = fileName;
        m_file.deviceLog = QFileInfo(fileName).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0;
    }

    void addLine(const QString &raw)
    {
        // Counted before blank lines are skipped, so the number is the line's place in the source.
        // ForEachPunchRow counts in the same way, and the line numbers of both agree.
        ++m_lineNumber;
        if (raw.trimmed().isEmpty())
            return;
        const QString line = asciiDigits(raw);
        if (!m_started) {
            m_started = true;
            if (!m_file.deviceLog) {
                // The separator of a text export: the most frequent of , ; tab | on its first line.
                int best = 0;
                // The comparison is strict, so on a tie the earlier character of this list wins.
                // "5;2024-01-05;08:00,0" has two semicolons and one comma and is split at the
                // semicolon. With no hit at all the separator stays null.
                for (QChar sep : {QChar(u','), QChar(u';'), QChar(u'\t'), QChar(u'|')}) {
                    const int n = int(line.count(sep));
                    if (n > best) {
                        best = n;
                        m_file.separator = sep;
                    }
                }
            }
            // A first line none of whose fields is a date is a header.
            const QStringList fields = splitFields(m_file, line);
            DateParts p;
            const bool hasDate = std::any_of(fields.begin(), fields.end(), [&](const QString &f) {
                return parseDateParts(f, &p);
            });
            // A header line is remembered and ends here; it is not counted as a row. A first line
            // that does hold a date falls through and is stored as the first row.
            if (!hasDate) {
                m_file.hasHeader = true;
                m_file.header = fields;
                return;
            }
        }
        QStringList fields = splitFields(m_file, line);
        // Each data row is counted and its width noted, but only the first SamplePunchRows are
        // stored, which keeps the memory small for a long log. The width has to be taken before
        // `fields` is moved into the list.
        ++m_file.rowCount;
        m_file.fields = std::max(m_file.fields, int(fields.size()));
        if (m_file.rows.size() < SamplePunchRows) {
            m_file.rows << std::move(fields);
            m_file.lineNumbers << m_lineNumber;
            m_file.lines << line;
        }
    }

    TPunchFile finish()
    {
        // Without a header the columns get the titles "1", "2" and so on, up to the widest row.
        // This can only be done at the end, when all widths are known. The builder gives its file
        // away here, so it must not be used afterwards.
        if (!m_file.hasHeader)
            for (int i = 0; i < m_file.fieldCount(); ++i)
                m_file.header << QString::number(i + 1);
        return std::move(m_file);
    }

private:
    TPunchFile m_file;
    int m_lineNumber = 0;
    bool m_started = false;
};

// Calls `onLine` for each line of `text`; `rest` keeps an unfinished last line for the next
// piece (`last`: there is none).
template <typename OnLine>
void splitLines(const QString &text, QString *rest, bool last, OnLine onLine)
{
    // Line ends may be "\n", "\r" or "\r\n". If one piece ends in "a\r" and the next begins with
    // "\nb", the first call keeps "a\r" in `rest` and the second sees "a\r\nb" as a whole. Taking
    // the "\r" at once would give an additional empty line and shift every later line number.
    const QString all = *rest + text;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == u'\n' || all[i] == u'\r') {
            if (all[i] == u'\r' && i + 1 == all.size() && !last)
                break; // a "\r\n" may be split between two pieces
            onLine(all.mid(start, i - start));
            if (i + 1 < all.size() && all[i] == u'\r' && all[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    *rest = all.mid(start);
    // A last line without a line end is still a line. A text that does end with one leaves `rest`
    // empty, and no additional empty line is given.
    if (last && !rest->isEmpty()) {
        onLine(*rest);
        rest->clear();
    }
}

// 1 MiB at a time: besides the piece itself, only the unfinished last line is carried over to the
// next one.
constexpr qint64 PieceBytes = 1 << 20;

// Decodes `f` from where it stands in pieces and calls `onLine` for each line; false when the
// decoder met bytes that are no text of `encoding` (the lines up to there were given).
template <typename OnLine>
bool readLines(QFile &f, const QString &path, QStringConverter::Encoding encoding, OnLine onLine)
{
    // One decoder serves the whole loop because it remembers an unfinished character: a Persian
    // letter of two bytes may lie across the border of two pieces. A new decoder for each piece
    // would report such a letter as an error.
    QStringDecoder decoder(encoding);
    QString rest;
    while (!f.atEnd()) {
        const QByteArray piece = f.read(PieceBytes);
        // A read error raises an exception, so a file on a failing disk is not mistaken for a
        // shorter one.
        if (piece.isEmpty() && f.error() != QFileDevice::NoError)
            throw EConvertError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()),
                                QStringLiteral("فایل %1 خوانده نشد: %2").arg(path, f.errorString()));
        splitLines(decoder(piece), &rest, false, onLine);
        if (decoder.hasError())
            return false;
    }
    splitLines(QString(), &rest, true, onLine);
    return true;
}

// Both the first reading and every later one open their file through here, so the size limit also
// holds for a file that has grown in between. The same `f` is returned, open and positioned at its
// start; the caller owns it.
QFile &openPunchFile(QFile &f, const QString &path)
{
    if (!f.open(QIODevice::ReadOnly))
        throw EConvertError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()),
                            QStringLiteral("فایل %1 خوانده نشد: %2").arg(path, f.errorString()));
    // No device keeps a log near this size: a larger file is something else, and reading it
    // would take the computer's time for nothing.
    if (f.size() > MaxPunchFileBytes)
        throw EConvertError(QStringLiteral("%1 is %2 MB; a device log is never larger than %3 MB, so it is not read.")
                                .arg(path)
                                .arg(f.size() / (1024 * 1024))
                                .arg(MaxPunchFileBytes / (1024 * 1024)),
                            QStringLiteral("فایل %1 %2 مگابایت است؛ فایل دستگاه حضور و غیاب هرگز بزرگ تر از %3 "
                                           "مگابایت نیست، پس خوانده نمی شود.")
                                .arg(path)
                                .arg(f.size() / (1024 * 1024))
                                .arg(MaxPunchFileBytes / (1024 * 1024)));
    return f;
}

} // namespace

// Returns the sample together with the path, the encoding and the number of bytes to skip. Those
// three let ForEachPunchRow read the whole file again in the same way without detecting anything
// anew.
TPunchFile ReadPunchFile(const QString &path)
{
    QFile f(path);
    openPunchFile(f, path);
    // Decoded as it goes (UTF-16 by its mark, else UTF-8; a file that is no UTF-8 is read
    // again as Latin-1: codes, dates and times are ASCII in any case).
    const QByteArray mark = f.peek(3);
    // The first round uses the encoding of the byte-order mark, or UTF-8 without one. The second
    // is reached only when that round failed as UTF-8; in Latin-1 every byte is a character, so it
    // cannot fail in the same way.
    for (bool latin1 : {false, true}) {
        QStringConverter::Encoding encoding = QStringConverter::Utf8;
        qint64 skip = 0;
        if (latin1) {
            encoding = QStringConverter::Latin1;
        } else if (mark.startsWith("\xFF\xFE") || mark.startsWith("\xFE\xFF")) {
            encoding = mark.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
            skip = 2;
        } else if (mark.startsWith("\xEF\xBB\xBF")) {
            skip = 3;
        }
        // The failed round left the file somewhere in the middle, so each round goes back to the
        // start, behind the mark. The builder is new each time too; otherwise the rows given
        // before the bad bytes would be counted twice.
        f.seek(skip);
        PunchFileBuilder builder(path);
        if (!readLines(f, path, encoding, [&](const QString &line) { builder.addLine(line); })
            && encoding == QStringConverter::Utf8)
            continue;
        TPunchFile file = builder.finish();
        file.encoding = int(encoding);
        file.skip = skip;
        return file;
    }
    return PunchFileBuilder(path).finish();
}

// The file name serves for its suffix, which decides how lines are split. The text itself is kept
// in the result, and `fromText` makes ForEachPunchRow read that copy and not open the path.
TPunchFile ParsePunchText(const QString &text, const QString &fileName)
{
    PunchFileBuilder builder(fileName);
    QString rest;
    splitLines(text, &rest, true, [&](const QString &line) { builder.addLine(line); });
    TPunchFile file = builder.finish();
    file.fromText = true;
    file.text = text;
    return file;
}

// Goes through every row of the source, not only the sample kept in `file.rows`, and hands over
// the line with its digits already in ASCII. Each call reads the source again from the start, and
// for a file this can raise EConvertError when it can no longer be opened.
void ForEachPunchRow(const TPunchFile &file,
                     const std::function<void(int line, const QString &text, const QStringList &fields)> &onRow)
{
    int lineNumber = 0;
    bool headerPassed = !file.hasHeader;
    auto onLine = [&](const QString &raw) {
        ++lineNumber;
        if (raw.trimmed().isEmpty())
            return;
        const QString line = asciiDigits(raw);
        // Only the first line that is not blank can be the header, as in PunchFileBuilder. Blank
        // lines before it return earlier and do not use up the flag.
        if (!headerPassed) {
            headerPassed = true;
            return;
        }
        onRow(lineNumber, line, splitFields(file, line));
    };
    if (file.fromText) {
        QString rest;
        splitLines(file.text, &rest, true, onLine);
        return;
    }
    QFile f(file.path);
    openPunchFile(f, file.path);
    f.seek(file.skip);
    // A file changed since it was first read is read as it is now; bytes that are no longer
    // text of its encoding become replacement characters and refused lines.
    readLines(f, file.path, QStringConverter::Encoding(file.encoding), onLine);
}

QStringList PunchCodes(const TPunchFile &file, int column, int limit)
{
    QStringList codes;
    // Without a chosen column or a loaded file there is nothing to list; the test keeps an empty
    // path from being opened and raising an error.
    if (column < 0 || (!file.fromText && file.path.isEmpty()))
        return codes;
    QSet<QString> seen;
    ForEachPunchRow(file, [&](int, const QString &, const QStringList &fields) {
        // The rows cannot be stopped from here, so once `limit` codes are found the rest of the
        // file is still read but ignored. Rows too short to have the column are passed over.
        if (codes.size() >= limit || column >= fields.size())
            return;
        const QString code = fields[column].trimmed();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    });
    return codes;
}

TPunchDirection ParseDirection(const QString &text)
{
    // Compared in normalized form, so "Check-Out" matches "checkout". The status digits are
    // matched as text. Anything in neither list, empty text included, is None, which pairDay
    // resolves by taking arrivals and exits in turn.
    const QString t = normalizedTitle(text);
    static const QStringList ins{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("in"),
                                 QStringLiteral("i"), QStringLiteral("checkin"), QStringLiteral("cin"),
                                 QStringLiteral("entry"), QStringLiteral("breakin"), QStringLiteral("otin"),
                                 QStringLiteral("ورود")};
    static const QStringList outs{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("out"),
                                  QStringLiteral("o"), QStringLiteral("checkout"), QStringLiteral("cout"),
                                  QStringLiteral("exit"), QStringLiteral("breakout"), QStringLiteral("otout"),
                                  QStringLiteral("خروج")};
    if (ins.contains(t))
        return TPunchDirection::In;
    if (outs.contains(t))
        return TPunchDirection::Out;
    return TPunchDirection::None;
}

// Titles come first, then the values of the sample. For date and time a title is only a proposal
// that the values must confirm; a code title is taken as it stands. A column that cannot be found
// stays -1.
TPunchColumns GuessPunchColumns(const TPunchFile &file)
{
    TPunchColumns c;
    if (file.hasHeader) {
        c.code = headerColumn(file.header, {QStringLiteral("AC-No."), QStringLiteral("EnNo"), QStringLiteral("User ID"),
                                            QStringLiteral("UserID"), QStringLiteral("PIN"), QStringLiteral("No."),
                                            QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Card"),
                                            QStringLiteral("کد"), QStringLiteral("شماره")});
        // "Time" stands in this list after the real date titles because one column may hold both.
        // With the titles "AC-No., Time, State" and values like "2024-01-05 08:00", both date and
        // time become column 1. If the column holds bare times, the check of the values below
        // rejects it as a date.
        c.date = headerColumn(file.header, {QStringLiteral("Date"), QStringLiteral("DateTime"),
                                            QStringLiteral("Date/Time"), QStringLiteral("Check Time"),
                                            QStringLiteral("Time"), QStringLiteral("تاریخ")});
        c.time = headerColumn(file.header, {QStringLiteral("Time"), QStringLiteral("DateTime"),
                                            QStringLiteral("Date/Time"), QStringLiteral("Check Time"),
                                            QStringLiteral("ساعت"), QStringLiteral("زمان")});
        c.direction = headerColumn(file.header, {QStringLiteral("State"), QStringLiteral("In/Out"),
                                                 QStringLiteral("InOut"), QStringLiteral("Direction"),
                                                 QStringLiteral("Status"), QStringLiteral("Type"),
                                                 QStringLiteral("وضعیت"), QStringLiteral("ورود/خروج")});
    }
    // By the values of the first rows for whatever the titles left open.
    const int sample = std::min(int(file.rows.size()), 20);
    // A column "holds" a kind of value when three rows in four of the sample do: a damaged
    // line does not hide the column.
    auto all = [&](int column, auto test) {
        // An empty sample confirms nothing. Without this test 0 >= 0 would hold and every column
        // would pass.
        if (sample == 0)
            return false;
        int good = 0;
        for (int r = 0; r < sample; ++r)
            if (column < file.rows[r].size() && test(file.rows[r][column]))
                ++good;
        // Three quarters in whole numbers: of 20 rows 15 must pass (60 >= 60), of 3 rows all 3,
        // since 2 would give 8 against 9.
        return good * 4 >= sample * 3;
    };
    DateParts p;
    int s = 0;
    const int fields = file.fieldCount();
    if (c.date < 0 || !all(c.date, [&](const QString &v) { return parseDateParts(v, &p); })) {
        c.date = -1;
        for (int i = 0; i < fields && c.date < 0; ++i)
            if (all(i, [&](const QString &v) { return parseDateParts(v, &p); }))
                c.date = i;
    }
    auto isTime = [&](const QString &v) { return parseTimeSeconds(v, &s); };
    // When the chosen date column also ends in a time of day, it serves as the time column as
    // well. Otherwise the first matching column after the date is taken. If no date was found,
    // `c.date` is -1 and the search starts at column 0.
    if (c.time < 0 || !all(c.time, isTime)) {
        c.time = -1;
        if (c.date >= 0 && all(c.date, isTime))
            c.time = c.date;
        for (int i = c.date + 1; i < fields && c.time < 0; ++i)
            if (all(i, isTime))
                c.time = i;
    }
    if (c.code < 0) {
        // The first column that is neither date nor time and is filled in three rows of four.
        for (int i = 0; i < fields && c.code < 0; ++i)
            if (i != c.date && i != c.time && all(i, [](const QString &v) { return !v.isEmpty(); }))
                c.code = i;
    }
    // A direction column holds in and out values both; a status column of one value is no
    // direction (it would leave every punch unpaired).
    auto isDirection = [&](int column) {
        // Looks at all kept rows, not only the 20 of the sample, because one direction may be rare
        // at the start of a file. Both directions must occur, and at most a quarter of the rows
        // may hold something else: 25 of 100 pass, 26 do not.
        bool in = false, out = false;
        int other = 0;
        for (int r = 0; r < file.rows.size(); ++r) {
            const TPunchDirection d = column < file.rows[r].size() ? ParseDirection(file.rows[r][column])
                                                                   : TPunchDirection::None;
            if (d == TPunchDirection::None)
                ++other;
            else
                (d == TPunchDirection::In ? in : out) = true;
        }
        return in && out && other * 4 <= file.rows.size();
    };
    if (c.direction >= 0 && (c.direction == c.code || c.direction == c.date || !isDirection(c.direction)))
        c.direction = -1;
    if (c.direction < 0 && c.date >= 0) {
        // Without a title that says so: in a file without header the first status column
        // after the time is the in/out state (the others are verify modes and work codes, whose
        // 0 and 1 would read as in and out); with a header any other column that holds in and
        // out values is.
        const int first = std::max(c.date, c.time) + 1;
        // In a file without header exactly one column is tried. With code, date and time in
        // columns 0, 1 and 2, `first` is 3 and the loop ends before 4, so if column 3 does not
        // qualify, the direction stays unset.
        for (int i = file.hasHeader ? 0 : first; i < (file.hasHeader ? fields : std::min(first + 1, fields)); ++i)
            if (i != c.code && i != c.date && i != c.time && isDirection(i)) {
                c.direction = i;
                break;
            }
    }
    return c;
}

// The first kept row with a readable date decides for the whole file. A solar year such as 1403
// lies below 1700, a Gregorian one such as 2024 above it. With no readable date the answer is
// Gregorian.
TDateSystem GuessDateSystem(const TPunchFile &file, const TPunchColumns &columns)
{
    DateParts p;
    for (const QStringList &row : file.rows)
        if (columns.date >= 0 && columns.date < row.size() && parseDateParts(row[columns.date], &p))
            return p.year >= 1700 ? TDateSystem::Gregorian : TDateSystem::Solar;
    return TDateSystem::Gregorian;
}

// Each item is a column number counted from 1 or a title. "1,2,2" means code in the first column,
// and date and time together in the second. With three items the direction stays -1. `columns` is
// written only on success.
bool ParseColumnList(const TPunchFile &file, const QString &list, TPunchColumns *columns, QString *error)
{
    const QStringList items = list.split(u',');
    if (items.size() < 3 || items.size() > 4) {
        *error = QStringLiteral("--columns needs code,date,time[,direction]");
        return false;
    }
    int found[4] = {-1, -1, -1, -1};
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        bool number = false;
        const int n = item.toInt(&number);
        // A number outside the file's width is not refused at once; it gets a second chance as a
        // title, which allows a column that is really called by a number.
        if (number && n >= 1 && n <= std::max(file.fieldCount(), 1))
            found[i] = n - 1;
        else
            found[i] = headerColumn(file.header, {item});
        if (found[i] < 0) {
            *error = QStringLiteral("The file has no column %1").arg(item);
            return false;
        }
    }
    *columns = TPunchColumns{found[0], found[1], found[2], found[3]};
    return true;
}

namespace {

// Reads punches out of rows; each day is converted once, since most punches share their day
// with others.
class PunchReader {
public:
    PunchReader(const TPunchColumns &columns, TDateSystem dates) : m_columns(columns), m_dates(dates) {}

    // False with the reasons (English, Persian) when the row is no punch.
    bool read(const QStringList &row, TPunch *p, QString *reason, QString *reasonFa)
    {
        // The tests run in this order because each needs the one before: the columns must lie
        // within the row before they are indexed, and the date must be readable before it is
        // converted. On false `p` may be partly filled; only the reasons are meant to be used
        // then.
        DateParts parts;
        if (!m_columns.complete() || m_columns.code >= row.size() || m_columns.date >= row.size()
            || m_columns.time >= row.size()) {
            *reason = QStringLiteral("too few fields");
            *reasonFa = QStringLiteral("ستون های کد، تاریخ و ساعت در این سطر نیستند");
        } else if ((p->code = row[m_columns.code].trimmed()).isEmpty()) {
            *reason = QStringLiteral("no device code");
            *reasonFa = QStringLiteral("کد دستگاه خالی است");
        } else if (!parseDateParts(row[m_columns.date], &parts)) {
            *reason = QStringLiteral("no date");
            *reasonFa = QStringLiteral("تاریخ «%1» خوانده نشد").arg(row[m_columns.date]);
        } else if (!parseTimeSeconds(row[m_columns.time], &p->seconds)) {
            *reason = QStringLiteral("no time of day");
            *reasonFa = QStringLiteral("ساعت «%1» خوانده نشد").arg(row[m_columns.time]);
        } else if (!convert(parts, &p->date, &p->day)) {
            *reason = QStringLiteral("no day of the years %1-%2 of the solar calendar")
                          .arg(TSolarDay::FirstYear).arg(TSolarDay::LastYear);
            *reasonFa = QStringLiteral("تاریخ «%1» روزی از سال های %2 تا %3 شمسی نیست")
                            .arg(row[m_columns.date]).arg(TSolarDay::FirstYear).arg(TSolarDay::LastYear);
        } else {
            // A missing or unknown direction does not refuse the row; the punch counts with
            // direction None.
            p->direction = m_columns.direction >= 0 && m_columns.direction < row.size()
                               ? ParseDirection(row[m_columns.direction])
                               : TPunchDirection::None;
            return true;
        }
        return false;
    }

private:
    bool convert(const DateParts &parts, QString *solar, qint64 *julian)
    {
        // Year, month and day as one number, 1403/07/15 giving 14030715. Month and day have at
        // most two digits, so two different dates cannot share a key.
        const int key = parts.year * 10000 + parts.month * 100 + parts.day;
        auto it = m_days.find(key);
        if (it == m_days.end()) {
            Day d{false, {}, 0};
            // A refused date is stored too, with `ok` false, so a wrong date repeated on many
            // lines goes through the calendar only once.
            d.ok = toProgramDay(parts, m_dates, &d.solar, &d.julian);
            it = m_days.insert(key, d);
        }
        *solar = it->solar;
        *julian = it->julian;
        return it->ok;
    }

    struct Day { bool ok; QString solar; qint64 julian; };
    TPunchColumns m_columns;
    TDateSystem m_dates;
    QHash<int, Day> m_days;
};

} // namespace

QString ProblemTextFa(const TImportProblem &problem)
{
    if (problem.kind == TImportProblem::UnknownCode)
        return QStringLiteral("کد ناشناخته «%1» (%2 تردد)").arg(problem.text).arg(problem.punches);
    return QStringLiteral("سطر نا خوانا: %1").arg(problem.reasonFa);
}

QString ProblemNoteFa(const TImportProblem &problem)
{
    if (problem.kind == TImportProblem::UnknownCode)
        return QStringLiteral("این کد به هیچ کارمندی وصل نیست و ترددهای آن ثبت نمی شوند. برای رفع: در برگه "
                              "«کدهای دستگاه» کارمند این کد را انتخاب کنید و «ثبت» را بزنید");
    return QStringLiteral("این سطر ثبت نمی شود. برای رفع: ستون ها و تقویم بالای پنجره را بررسی کنید، یا این سطر "
                          "را در فایل درست کنید و فایل را دوباره انتخاب کنید");
}

// -- the code list ------------------------------------------------------------------------

QHash<QString, int> LoadDeviceCodes(TDM &dm)
{
    // Codes are kept as text, so "007" and "7" are two codes. PlanImport looks a code up here
    // before it tries to read it as a personal code.
    QHash<QString, int> codes;
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT Code, PersonalCode FROM DeviceCode_tbl"));
    q->open();
    for (q->first(); !q->eof(); q->next())
        codes.insert(q->asString(QStringLiteral("Code")), int(q->asInteger(QStringLiteral("PersonalCode"))));
    return codes;
}

void SaveDeviceCodes(TDM &dm, const QVector<QPair<QString, int>> &codes)
{
    // The whole list is checked before the first statement, so one bad code leaves the table as it
    // was.
    for (const auto &[code, person] : codes)
        if (code.trimmed().size() > DeviceCodeLength || code.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("'%1' is not a device code of 1 to %2 characters")
                                    .arg(code)
                                    .arg(DeviceCodeLength),
                                QStringLiteral("«کد دستگاه» «%1» باید 1 تا %2 نویسه باشد").arg(code).arg(DeviceCodeLength));
    dm.transaction([&] {
        // Deleting first makes each pair a replacement: a code is moved to another person, or
        // unlinked when the person is 0. If a code comes twice in the list, the later pair wins.
        // It is stored trimmed because PunchReader trims the codes of the file.
        for (const auto &[code, person] : codes) {
            dm.exec(QStringLiteral("DELETE FROM DeviceCode_tbl WHERE Code = ?"), {code.trimmed()});
            if (person != 0)
                dm.exec(QStringLiteral("INSERT INTO DeviceCode_tbl (Code, PersonalCode) VALUES (?, ?)"),
                        {code.trimmed(), person});
        }
    });
}

// -- planning -----------------------------------------------------------------------------

namespace {

// Period and shift are the defaults of the personnel record; a 0 in either makes PlanImport look
// for the person's latest attendance.
struct Person {
    QString name;
    int workingTimeId = 0;
    int workingShiftId = 0;
};

// Times are minutes after midnight, with -1 for a shift whose times are unknown; such a shift does
// not count as a night shift. For entry 22:00 (1320) and exit 06:00 (360), cutoff() is 360 + 960 /
// 2 = 840, that is 14:00. The formula has meaning only when night() is true.
struct Shift {
    int entry = -1, exit = -1; // minutes
    QString timeDiff, timeDiffSpecific;
    bool night() const { return entry >= 0 && exit >= 0 && exit < entry; }
    // Punches before this minute of the day belong to the day before (night shifts only):
    // the middle of the hours between the shift's exit and its next entry.
    int cutoff() const { return exit + (entry - exit) / 2; }
};

// A daily leave or mission of one person under one period and shift. `from` and `to` are day
// numbers of the intDate form, and both belong to the range.
struct DailyRange {
    int person, period, shift, from, to;
};

// Everything the checks look up, read once for the dates of the file.
struct Lookups {
    QHash<int, Person> persons;
    QHash<int, Shift> shifts;
    QHash<int, QString> periodTitles, shiftTitles;
    QSet<QString> recorded;        // person|day|period|shift
    QHash<QString, QVector<QPair<int, int>>> recordedAny; // person|day -> (period, shift) of its rows
    QSet<QString> holidays;        // period|shift|day
    QVector<DailyRange> leaves, missions;

    // The bars keep the numbers apart, so 1 and 12 do not give the same key as 11 and 2. Parts
    // that are not used are 0. The order of the parts differs between the sets, so a key built for
    // one must not be looked up in another.
    static QString key(int a, int b, int c, int d = 0)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(a).arg(b).arg(c).arg(d);
    }
    // The rows of the person and day under periods or shifts other than these.
    QVector<QPair<int, int>> elsewhere(int person, int day, int period, int shift) const
    {
        QVector<QPair<int, int>> other;
        for (const auto &ps : recordedAny.value(key(person, day, 0)))
            if (ps.first != period || ps.second != shift)
                other << ps;
        return other;
    }
    // A period or shift that has no title in the lists is shown by its number. Several rows under
    // the same pair are named once.
    QString describe(const QVector<QPair<int, int>> &rows) const
    {
        QStringList parts;
        for (const auto &[period, shift] : rows)
            parts << periodTitles.value(period, QString::number(period)) + QStringLiteral(" / ")
                    + shiftTitles.value(shift, QString::number(shift));
        parts.removeDuplicates();
        return parts.join(QStringLiteral("، "));
    }
    // The period and shift must match as well as the day: a leave entered under another shift does
    // not cover this one. The first and the last day of the range are included.
    static bool covers(const QVector<DailyRange> &ranges, int person, int day, int period, int shift)
    {
        return std::any_of(ranges.begin(), ranges.end(), [&](const DailyRange &r) {
            return r.person == person && r.period == period && r.shift == shift && r.from <= day && r.to >= day;
        });
    }
};

// Persons, shifts and the titles of periods and shifts.
void readPeople(TDM &dm, Lookups &l)
{
    // Kept apart from readDays because PlanImport needs the people to resolve device codes before
    // it knows which dates the file spans.
    for (const TPerson &person : ListPeople(dm))
        l.persons.insert(int(person.PersonalCode),
                         {(person.Name + u' ' + person.LastName).trimmed(), person.WorkingTimeID, person.WorkingShiftID});
    for (const TWorkPeriod &period : ListWorkPeriods(dm))
        l.periodTitles.insert(period.WorkingTimeID, period.Title);
    for (const TWorkShift &shift : ListWorkShifts(dm)) {
        Shift s;
        try {
            s.entry = TimeOfDayMinutes(shift.EntryTime);
            s.exit = TimeOfDayMinutes(shift.ExitTime);
        } catch (const EConvertError &) {
            // Both are reset, since the entry may have been read before the exit failed. The shift
            // then counts as a day shift and PairsMisfit makes no judgement on it, but its title
            // and expected lengths are still used.
            s.entry = s.exit = -1;
        }
        l.shiftTitles.insert(shift.WorkingShiftID, shift.Title);
        s.timeDiff = shift.TimeDiff;
        s.timeDiffSpecific = shift.TimeDiffSpecific;
        l.shifts.insert(shift.WorkingShiftID, s);
    }
}

// The rows, holidays, daily leaves and missions of the days from `fromDay` to `toDay`.
void readDays(TDM &dm, Lookups &l, int fromDay, int toDay)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT PersonalCode, intDate, WorkingTimeID, WorkingShiftID FROM Attendance_tbl "
                            "WHERE intDate BETWEEN ? AND ?"));
    q.addBindValue(fromDay);
    q.addBindValue(toDay);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int person = int(q.asInteger(QStringLiteral("PersonalCode")));
        const int day = int(q.asInteger(QStringLiteral("intDate")));
        const int period = int(q.asInteger(QStringLiteral("WorkingTimeID")));
        const int shift = int(q.asInteger(QStringLiteral("WorkingShiftID")));
        // Each row is noted twice: with its period and shift, to answer "is exactly this
        // recorded", and under person and day alone, to find rows under other shifts through
        // elsewhere().
        l.recorded.insert(Lookups::key(person, day, period, shift));
        l.recordedAny[Lookups::key(person, day, 0)].push_back({period, shift});
    }
    for (const THolidayMark &holiday : HolidaysBetween(dm, fromDay, toDay))
        l.holidays.insert(Lookups::key(holiday.WorkingTimeID, holiday.WorkingShiftID, holiday.intDate));
    for (auto [subject, target] :
         {std::pair{TAbsenceSubject::Leave, &l.leaves}, std::pair{TAbsenceSubject::Mission, &l.missions}})
        for (const TAbsenceRange &r : DailyAbsencesBetween(dm, subject, fromDay, toDay))
            target->push_back({int(r.PersonalCode), r.WorkingTimeID, r.WorkingShiftID, r.intFromDate, r.intToDate});
}

// The full set in one call, for WriteImport, which knows its dates beforehand and needs fresh data
// inside its transaction.
Lookups readLookups(TDM &dm, int fromDay, int toDay)
{
    Lookups l;
    readPeople(dm, l);
    readDays(dm, l, fromDay, toDay);
    return l;
}

QString solarOfJulian(qint64 day)
{
    return Date_GregorianToSolar(QDate::fromJulianDay(day).toString(QStringLiteral("yyyy/MM/dd")));
}

// Pairs of one work day's punches (already in order, repeats dropped).
void pairDay(const QVector<TPunch> &punches, bool byDirection, TImportDay *day)
{
    struct Pair { int in, out; };
    QVector<Pair> pairs;
    // -1 means no open arrival; 0 cannot serve, because it is midnight and a valid arrival time.
    int open = -1; // seconds of the open arrival
    for (const TPunch &p : punches) {
        TPunchDirection d = byDirection ? p.direction : TPunchDirection::None;
        // Without a direction a punch is an arrival when none is open, else an exit. For 08:00,
        // 12:00 and 16:00 this gives the pair 08:00-12:00 and leaves 16:00 alone. With the
        // directions in, in, out the same punches leave 08:00 alone and pair 12:00-16:00.
        if (d == TPunchDirection::None)
            d = open < 0 ? TPunchDirection::In : TPunchDirection::Out;
        if (d == TPunchDirection::In) {
            // Two arrivals in a row: the earlier one has lost its exit and is reported, and the
            // later one opens the pair. An exit without an open arrival is reported in the last
            // branch.
            if (open >= 0)
                day->oddPunches << hhmm(open);
            open = p.seconds;
        } else if (open >= 0) {
            pairs.push_back({open, p.seconds});
            open = -1;
        } else {
            day->oddPunches << hhmm(p.seconds);
        }
    }
    if (open >= 0)
        day->oddPunches << hhmm(open);
    // An attendance row has room for three pairs, which fill the slots from the first without
    // gaps. Further pairs are kept only as text for the note of the day, and `pairs` does not
    // count them.
    for (int k = 0; k < pairs.size(); ++k) {
        if (k < 3) {
            day->arrival[k] = hhmm(pairs[k].in);
            day->exit[k] = hhmm(pairs[k].out);
        } else {
            day->extraPairs << hhmm(pairs[k].in) + u'-' + hhmm(pairs[k].out);
        }
    }
    day->pairs = std::min(int(pairs.size()), 3);
}

} // namespace

bool TImportDay::writable() const
{
    // The tick alone is not enough: it can bring in a day recorded under another period or shift,
    // but not a day on leave, already recorded, without a pair or without a shift.
    return write && (outcome == TImportOutcome::Write || outcome == TImportOutcome::RecordedElsewhere);
}

int TImportPlan::toWrite() const
{
    return int(std::count_if(days.begin(), days.end(), [](const TImportDay &d) { return d.writable(); }));
}

TPeriodShift DefaultPeriodShift(TDM &dm, int personalCode)
{
    // The defaults of the personnel record are used only when both together are valid; otherwise
    // both values come from one attendance row, so a default period is not mixed with a shift from
    // elsewhere. `fromAttendance` lets the preview tell the user where they came from.
    TPeriodShift ps;
    if (const auto person = PersonOf(dm, personalCode)) {
        ps.workingTimeId = person->WorkingTimeID;
        ps.workingShiftId = person->WorkingShiftID;
    }
    if (ps.valid())
        return ps;
    // The period and shift the person was last recorded under.
    TQuery q(dm);
    // Rows lacking either value are passed over. Among several rows of the latest day the one with
    // the highest ID counts.
    q.setSql(QStringLiteral("SELECT WorkingTimeID, WorkingShiftID FROM Attendance_tbl WHERE PersonalCode = ? "
                            "AND WorkingTimeID <> 0 AND WorkingShiftID <> 0 ORDER BY intDate DESC, ID DESC LIMIT 1"));
    q.addBindValue(personalCode);
    q.open();
    if (q.isEmpty())
        return {};
    ps.workingTimeId = int(q.asInteger(QStringLiteral("WorkingTimeID")));
    ps.workingShiftId = int(q.asInteger(QStringLiteral("WorkingShiftID")));
    ps.fromAttendance = true;
    return ps;
}

QString PairsMisfit(const std::array<QString, 3> &arrival, const std::array<QString, 3> &exit, int pairs,
                    int entryMinutes, int exitMinutes)
{
    // An empty result means either that the pairs fit or that there is nothing to judge by. The
    // result is a warning only: PlanImport shows it, and it does not change the outcome or the
    // tick of a day.
    if (pairs <= 0 || entryMinutes < 0 || exitMinutes < 0)
        return {};
    constexpr int kFarMinutes = 4 * 60;
    const bool night = exitMinutes < entryMinutes;
    auto apart = [](int a, int b) {
        // Distance on the clock face, the shorter way round. 23:30 (1410) and 00:30 (30) differ by
        // 1380 minutes, and the smaller of 1380 and 60 makes them one hour apart. Without this an
        // arrival just after midnight would look far from a late shift entry.
        const int d = std::abs(a - b) % MinutesPerDay;
        return std::min(d, MinutesPerDay - d);
    };
    QStringList why;
    qint64 total = 0;
    for (int k = 0; k < pairs && k < 3; ++k) {
        const int a = TimeOfDayMinutes(arrival[k]);
        const int b = TimeOfDayMinutes(exit[k]);
        // An exit earlier than its arrival lies past midnight, which is normal for a night shift
        // only.
        if (a > b && !night)
            why << QStringLiteral("جفت %1 تا %2 از نیمه شب می گذرد ولی شیفت نه").arg(arrival[k], exit[k]);
        total += MinutesBetween(a, b);
    }
    const int first = TimeOfDayMinutes(arrival[0]);
    // The exit of the last pair in use, so only the outer ends of the day are compared with the
    // shift; breaks between the pairs are not judged.
    const int last = TimeOfDayMinutes(exit[std::min(pairs, 3) - 1]);
    if (apart(first, entryMinutes) > kFarMinutes)
        why << QStringLiteral("ورود %1 از ساعت ورود شیفت (%2) دور است").arg(TimeOfDayText(first), TimeOfDayText(entryMinutes));
    if (apart(last, exitMinutes) > kFarMinutes)
        why << QStringLiteral("خروج %1 از ساعت خروج شیفت (%2) دور است").arg(TimeOfDayText(last), TimeOfDayText(exitMinutes));
    if (total > 16 * 60)
        why << QStringLiteral("حضور %1 ساعت، بیش از 16 ساعت").arg(GetHour(total));
    return why.join(QStringLiteral("؛ "));
}

namespace {

// The punches of one person, packed as (seconds since the Julian day 0) * 4 + direction. A
// punch that repeats one to the second is kept once (it would be dropped as a repeat in any
// case), so a file repeating its lines does not make the list grow.
class PersonPunches {
public:
    QString code;                 // the first device code met for the person

    void add(qint64 day, int seconds, TPunchDirection direction)
    {
        // The two lowest bits hold the direction, so the values of TPunchDirection must stay
        // within 0 to 3. Day 2460000 at 30615 seconds is second 212544030615; shifting right by 2
        // gives that back, and dividing by 86400 parts it into day and time. This needs 64 bits.
        m_punches.push_back((day * 86400 + seconds) * 4 + int(direction));
        // Compacting only after the list has doubled and grown by 1024 more keeps sorting rare,
        // while the list stays in proportion to the different punches: first at 1024 entries,
        // then, with 500 kept, at 2024.
        if (m_punches.size() >= 2 * m_kept + 1024)
            compact();
    }
    // In time order, each second once (the first met in the file); the punches dropped since
    // the last call are added to `*repeats`.
    const std::vector<qint64> &sorted(int *repeats)
    {
        // The reference is to the object's own list and holds until the next add(). The count of
        // dropped punches is reset after it is handed over, so a second call does not report them
        // again.
        compact();
        *repeats += m_dropped;
        m_dropped = 0;
        return m_punches;
    }
    static qint64 at(qint64 packed) { return packed >> 2; }
    static TPunchDirection direction(qint64 packed) { return TPunchDirection(packed & 3); }

private:
    void compact()
    {
        // The sort compares the time alone and is stable, so of punches in the same second the one
        // met first in the file stays in front and survives std::unique. Comparing the packed
        // numbers would let the direction decide instead.
        std::stable_sort(m_punches.begin(), m_punches.end(), [](qint64 a, qint64 b) { return at(a) < at(b); });
        const auto end = std::unique(m_punches.begin(), m_punches.end(),
                                     [](qint64 a, qint64 b) { return at(a) == at(b); });
        m_dropped += int(m_punches.end() - end);
        m_punches.erase(end, m_punches.end());
        m_kept = m_punches.size();
    }

    std::vector<qint64> m_punches;
    size_t m_kept = 0;
    int m_dropped = 0;
};

} // namespace

TImportPlan PlanImport(TDM &dm, const TPunchFile &file, const TImportOptions &options)
{
    TImportPlan plan;
    Lookups l;
    readPeople(dm, l);

    // Codes given in the options replace the stored ones for this plan, so links not saved yet can
    // already be tried out.
    QHash<QString, int> codes = LoadDeviceCodes(dm);
    for (auto it = options.codes.begin(); it != options.codes.end(); ++it)
        codes.insert(it.key(), it.value());
    auto personOf = [&](const QString &code) {
        const auto it = codes.find(code);
        // A code in the list is settled by the list alone: if it is linked to 0 or to someone no
        // longer among the people, it counts as unknown. Only a code missing from the list is read
        // as a personal code, "0042" as 42.
        if (it != codes.end())
            return l.persons.contains(it.value()) ? it.value() : 0;
        bool number = false;
        const int n = code.toInt(&number);
        return number && n != 0 && l.persons.contains(n) ? n : 0;
    };

    // The file once more, a line at a time: punches by person; refused lines and unknown codes
    // become problems.
    std::map<int, PersonPunches> byPerson;
    QHash<QString, int> unknownIndex;
    QVector<TImportProblem> unknown;
    qint64 firstDay = std::numeric_limits<qint64>::max(), lastDay = std::numeric_limits<qint64>::min();
    PunchReader reader(options.columns, options.dates);
    ForEachPunchRow(file, [&](int line, const QString &text, const QStringList &row) {
        TPunch p;
        p.line = line;
        QString reason, reasonFa;
        if (!reader.read(row, &p, &reason, &reasonFa)) {
            // All refused lines are counted, but only the first MaxListedProblems are described,
            // so choosing a wrong column does not fill the memory with messages.
            if (plan.badLines++ < MaxListedProblems)
                plan.problems.push_back({TImportProblem::BadLine, line, text, 0, reason, reasonFa});
            return;
        }
        ++plan.punches;
        const int person = personOf(p.code);
        if (person == 0) {
            ++plan.unknownPunches;
            // A code met again only raises the count of its first entry, so the list shows each
            // unknown code once with the number of its punches. All of them are also in
            // `unknownPunches`.
            auto it = unknownIndex.find(p.code);
            if (it != unknownIndex.end()) {
                ++unknown[it.value()].punches;
            } else if (unknown.size() < MaxListedProblems) {
                unknownIndex.insert(p.code, int(unknown.size()));
                unknown.push_back({TImportProblem::UnknownCode, line, p.code, 1, {}, {}});
            }
            return;
        }
        PersonPunches &punches = byPerson[person];
        if (punches.code.isEmpty())
            punches.code = p.code;
        punches.add(p.day, p.seconds, p.direction);
        firstDay = std::min(firstDay, p.day);
        lastDay = std::max(lastDay, p.day);
    });
    plan.unknownCodes = int(unknown.size());
    plan.problems += unknown;
    // Nothing to plan, and firstDay and lastDay still hold their starting extremes, which are no
    // days that could be converted.
    if (byPerson.empty())
        return plan;

    // The days the file spans, one day wider for night shifts.
    const int fromInt = intDate(solarOfJulian(firstDay - 1)).toInt();
    // Widened only at the start: night shifts move punches to the day before, and none is moved
    // forward.
    const int toInt = intDate(solarOfJulian(lastDay)).toInt();
    readDays(dm, l, fromInt, toInt);

    QHash<qint64, QString> solarOf;
    auto solarDay = [&](qint64 day) -> QString {
        auto it = solarOf.find(day);
        if (it == solarOf.end())
            it = solarOf.insert(day, solarOfJulian(day));
        return it.value();
    };

    // A period and shift chosen for everyone count only together; with just one of them set, each
    // person's own pair is used.
    const bool chosen = options.workingTimeId != 0 && options.workingShiftId != 0;
    const bool byDirection = options.columns.direction >= 0;
    for (auto &[person, punches] : byPerson) {
        const std::vector<qint64> &list = punches.sorted(&plan.repeats);
        const Person &who = l.persons[person];
        int period = chosen ? options.workingTimeId : who.workingTimeId;
        int shiftId = chosen ? options.workingShiftId : who.workingShiftId;
        bool fromAttendance = false;
        if (!chosen && (period == 0 || shiftId == 0)) {
            // No default on the personnel record: the one of the person's latest attendance.
            const TPeriodShift last = DefaultPeriodShift(dm, person);
            period = last.workingTimeId;
            shiftId = last.workingShiftId;
            fromAttendance = last.fromAttendance;
        }
        // An unknown shift gives an empty Shift with times of -1: no night shift, and every punch
        // stays on its calendar day.
        const Shift shift = l.shifts.value(shiftId);

        // Work days: a night shift files early-morning punches on the day before.
        std::map<qint64, QVector<TPunch>> days;
        // Far below any real time, yet not the minimum itself: subtracting the minimum from a
        // positive number would overflow 64 bits. Half of it leaves room, and the first punch is
        // kept.
        qint64 lastKept = std::numeric_limits<qint64>::min() / 2;
        for (const qint64 packed : list) {
            const qint64 at = PersonPunches::at(packed);
            if (at - lastKept <= RepeatSeconds) {
                ++plan.repeats;
                continue;
            }
            lastKept = at;
            TPunch p;
            p.day = at / 86400;
            p.seconds = int(at % 86400);
            p.direction = PersonPunches::direction(packed);
            // For a shift from 22:00 to 06:00 the cutoff is 840: an exit at 06:05 (365) goes to
            // the day before, next to its arrival, while an arrival at 21:55 (1315) stays on its
            // own day. As the list is in time order, the evening punches are already there when
            // the morning ones are added.
            const bool early = shift.night() && p.seconds / 60 < shift.cutoff();
            days[early ? p.day - 1 : p.day].push_back(p);
        }

        for (auto &[dayNumber, dayPunches] : days) {
            TImportDay day;
            day.code = punches.code;
            day.personalCode = person;
            day.name = who.name;
            day.date = solarDay(dayNumber);
            day.intDate = intDate(day.date).toInt();
            day.workingTimeId = period;
            day.workingShiftId = shiftId;
            day.defaultFromAttendance = fromAttendance;
            pairDay(dayPunches, byDirection, &day);
            // The first reason that applies becomes the outcome, so the order decides what the
            // user reads. Leave and mission can only be looked up once period and shift are known.
            // The shared checks come in the same order as in WriteImport.
            if (day.pairs == 0)
                day.outcome = TImportOutcome::NoPair;
            else if (period == 0 || shiftId == 0)
                day.outcome = TImportOutcome::NoPeriodShift;
            else if (l.recorded.contains(Lookups::key(person, day.intDate, period, shiftId)))
                day.outcome = TImportOutcome::AlreadyRecorded;
            else if (Lookups::covers(l.leaves, person, day.intDate, period, shiftId))
                day.outcome = TImportOutcome::DailyLeave;
            else if (Lookups::covers(l.missions, person, day.intDate, period, shiftId))
                day.outcome = TImportOutcome::DailyMission;
            else if (const auto other = l.elsewhere(person, day.intDate, period, shiftId); !other.isEmpty()) {
                // The same punches under another period or shift would count the day twice.
                day.outcome = TImportOutcome::RecordedElsewhere;
                day.recordedUnder = l.describe(other);
            }
            // Only days with outcome Write start ticked. A day recorded under another period or
            // shift starts without a tick and is written only if the caller sets it.
            day.write = day.outcome == TImportOutcome::Write;
            if (day.pairs > 0 && shiftId != 0)
                day.misfit = PairsMisfit(day.arrival, day.exit, day.pairs, shift.entry, shift.exit);
            plan.days.push_back(day);
        }
    }
    return plan;
}

TImportSummary SummarizePlan(const TImportPlan &plan)
{
    TImportSummary s;
    for (const TImportDay &d : plan.days) {
        // Uses the ticks as they are now, so it can be called again after the user changed some.
        // For a ticked day `written` counts what is planned; misfits are counted for those days
        // only, odd punches and extra pairs for all.
        if (d.writable()) {
            ++s.written;
            if (!d.misfit.isEmpty())
                ++s.misfits;
            s.oddPunches += int(d.oddPunches.size());
            s.extraPairs += int(d.extraPairs.size());
            continue;
        }
        switch (d.outcome) {
        case TImportOutcome::Write: break; // unticked by the user
        case TImportOutcome::RecordedElsewhere: ++s.recordedElsewhere; break;
        case TImportOutcome::AlreadyRecorded: ++s.alreadyRecorded; break;
        case TImportOutcome::DailyLeave: ++s.dailyLeave; break;
        case TImportOutcome::DailyMission: ++s.dailyMission; break;
        case TImportOutcome::NoPeriodShift: ++s.noPeriodShift; break;
        case TImportOutcome::NoPair: ++s.noPair; break;
        }
        s.oddPunches += int(d.oddPunches.size());
        s.extraPairs += int(d.extraPairs.size());
    }
    s.badLines = plan.badLines;
    s.unknownCodes = plan.unknownCodes;
    s.unknownPunches = plan.unknownPunches;
    s.repeats = plan.repeats;
    return s;
}

TImportSummary WriteImport(TDM &dm, const TImportPlan &plan)
{
    // The plan's counts supply everything that was already decided; only `written` starts again
    // from 0, because a planned day may still be refused below. If nothing is to be written, no
    // transaction is opened.
    TImportSummary summary = SummarizePlan(plan);
    summary.written = 0;
    if (plan.toWrite() == 0)
        return summary;

    // The range is taken from the days to be written alone. At least one exists here, so both
    // starting values are replaced.
    int fromInt = std::numeric_limits<int>::max(), toInt = 0;
    for (const TImportDay &d : plan.days)
        if (d.writable()) {
            fromInt = std::min(fromInt, d.intDate);
            toInt = std::max(toInt, d.intDate);
        }

    dm.transaction([&] {
        // The days of everyone imported are this transaction's (in code order, so two imports
        // never wait for each other in a circle), so a leave or mission saved meanwhile on
        // another computer is either read below or sees these rows.
        QVector<int> people;
        for (const TImportDay &d : plan.days)
            if (d.outcome == TImportOutcome::Write && !people.contains(d.personalCode))
                people << d.personalCode;
        std::sort(people.begin(), people.end());
        for (int code : people)
            dm.lockPersonDays(code);
        // Read inside the transaction, so a row written meanwhile is seen.
        Lookups l = readLookups(dm, fromInt, toInt);
        // One prepared statement for every row written.
        TBulkInsert insert(dm, QStringLiteral("Attendance_tbl"),
                           {QStringLiteral("PersonalCode"), QStringLiteral("Date"), QStringLiteral("intDate"),
                            QStringLiteral("WeekDay"), QStringLiteral("WorkingTimeID"), QStringLiteral("WorkingShiftID"),
                            QStringLiteral("ArrivalTime1"), QStringLiteral("ExitTime1"), QStringLiteral("TimeDiff1"),
                            QStringLiteral("ArrivalTime2"), QStringLiteral("ExitTime2"), QStringLiteral("TimeDiff2"),
                            QStringLiteral("ArrivalTime3"), QStringLiteral("ExitTime3"), QStringLiteral("TimeDiff3"),
                            QStringLiteral("TimeAttendance"), QStringLiteral("TotalEzafeKar"),
                            QStringLiteral("TotalKasrKar"), QStringLiteral("Status"),
                            QStringLiteral("StatusSpecificTime")});
        for (const TImportDay &d : plan.days) {
            if (!d.writable())
                continue;
            // The entry window's rules, in its order.
            const QString key = Lookups::key(d.personalCode, d.intDate, d.workingTimeId, d.workingShiftId);
            // The plan may be older than the data: a day recorded, or covered by a leave or
            // mission, since it was made is skipped here and added to the count of its reason. The
            // days skipped while planning are already in those counts.
            if (l.recorded.contains(key)) {
                ++summary.alreadyRecorded;
                continue;
            }
            if (Lookups::covers(l.leaves, d.personalCode, d.intDate, d.workingTimeId, d.workingShiftId)) {
                ++summary.dailyLeave;
                continue;
            }
            if (Lookups::covers(l.missions, d.personalCode, d.intDate, d.workingTimeId, d.workingShiftId)) {
                ++summary.dailyMission;
                continue;
            }
            // Recorded under another period or shift: only when the user said so for this day.
            if (d.outcome != TImportOutcome::RecordedElsewhere
                && !l.elsewhere(d.personalCode, d.intDate, d.workingTimeId, d.workingShiftId).isEmpty()) {
                ++summary.recordedElsewhere;
                continue;
            }
            const Shift shift = l.shifts.value(d.workingShiftId);
            TAttendanceInput in;
            in.PersonalCode = d.personalCode;
            in.WorkingTimeID = d.workingTimeId;
            in.WorkingShiftID = d.workingShiftId;
            in.Date = d.date;
            for (int k = 0; k < 3; ++k) {
                // Pairs fill the slots from the first, so exactly the first `pairs` slots are
                // ticked; the others are passed with empty times.
                in.PairTicked[k] = k < d.pairs;
                in.Arrival[k] = d.arrival[k];
                in.Exit[k] = d.exit[k];
            }
            // The shift's expected lengths go in first, since the calculation starts from them.
            // Afterwards `strTime` takes the calculated value, and both the validation and the
            // finished row work with that one; changing the order would validate another figure
            // than the one stored.
            in.strTime = shift.timeDiff;
            in.strTimeKhas = shift.timeDiffSpecific;
            const TAttendanceFigures figures = ComputeAttendance(in);
            in.strTime = figures.strTime;
            if (!ValidationAttendanceValues(in).passed()) {
                ++summary.noPair; // cannot happen for pairs of distinct punches; never written
                continue;
            }
            const bool holiday = l.holidays.contains(Lookups::key(d.workingTimeId, d.workingShiftId, d.intDate));
            const TAttendanceMaper m = MakeAttendanceMaper(in, figures, StatusOfDay(false, holiday), holiday);
            // The values follow the column list given to `insert` above, one for one, 20 in all;
            // the closing false belongs to StatusSpecificTime. A column added there needs its
            // value at the same place here.
            insert.add({m.PersonalNameID, m.Date, m.intDate, m.WeekDay, m.WorkingTimeID, m.WorkingShiftID,
                        m.ArrivalTime1, m.ExitTime1, m.TimeDiff1, m.ArrivalTime2, m.ExitTime2, m.TimeDiff2,
                        m.ArrivalTime3, m.ExitTime3, m.TimeDiff3, m.TimeAttendance, m.EzafeKar, m.KasreKar, m.Status,
                        false});
            // The lookups were read before these inserts, so each new row is noted by hand.
            // Without this a second planned day with the same person, date, period and shift would
            // be inserted again.
            l.recorded.insert(key);
            l.recordedAny[Lookups::key(d.personalCode, d.intDate, 0)].push_back({d.workingTimeId, d.workingShiftId});
            ++summary.written;
            // Two rows are inserted at this point and the transaction is still open, which makes
            // it the place to stop the program when testing that a broken import leaves no half of
            // its rows.
            if (summary.written == 2)
                CrashPoint("import:half-written");
        }
    });
    return summary;
}

// -- texts --------------------------------------------------------------------------------

QString OutcomeText(TImportOutcome outcome)
{
    // Write has no text because it is not a reason for skipping. The switch names every outcome
    // handled here without a default; a new one needs its text here, in OutcomeTextFa and its
    // count in SummarizePlan.
    switch (outcome) {
    case TImportOutcome::Write: return {};
    case TImportOutcome::AlreadyRecorded: return QStringLiteral("day already recorded");
    case TImportOutcome::DailyLeave: return QStringLiteral("daily leave");
    case TImportOutcome::DailyMission: return QStringLiteral("daily mission");
    case TImportOutcome::NoPeriodShift: return QStringLiteral("no work period and shift");
    case TImportOutcome::NoPair: return QStringLiteral("single punch, no pair");
    case TImportOutcome::RecordedElsewhere: return QStringLiteral("already recorded under another period or shift");
    }
    return {};
}

QString OutcomeTextFa(TImportOutcome outcome)
{
    switch (outcome) {
    case TImportOutcome::Write: return {};
    case TImportOutcome::AlreadyRecorded: return QStringLiteral("این روز قبلا ثبت شده است");
    case TImportOutcome::DailyLeave: return QStringLiteral("مرخصی روزانه");
    case TImportOutcome::DailyMission: return QStringLiteral("ماموریت روزانه");
    case TImportOutcome::NoPeriodShift: return QStringLiteral("دوره و شیفت کاری تعیین نشده است");
    case TImportOutcome::NoPair: return QStringLiteral("تردد تک، بدون جفت");
    case TImportOutcome::RecordedElsewhere: return QStringLiteral("قبلا با دوره و شیفت دیگری ثبت شده است");
    }
    return {};
}

QString DayOutcomeTextFa(const TImportDay &day)
{
    // Two outcomes need more than their fixed text: one names the period and shift the day is
    // already recorded under, the other depends on whether the tick is still set.
    if (day.outcome == TImportOutcome::RecordedElsewhere)
        return QStringLiteral("قبلا ثبت شده با %1").arg(day.recordedUnder);
    if (day.outcome == TImportOutcome::Write)
        return day.write ? QStringLiteral("ثبت می شود") : QStringLiteral("ثبت نمی شود (تیک برداشته شد)");
    return OutcomeTextFa(day.outcome);
}

QString DayNoteFa(const TImportDay &day)
{
    // Collects what the user should know beyond the outcome: how to settle it, a doubtful fit with
    // the shift, where the default came from, and the punches and pairs that are not written. An
    // ordinary day gives an empty text.
    QStringList notes;
    switch (day.outcome) {
    case TImportOutcome::NoPeriodShift:
        notes << QStringLiteral("برای رفع: در پرونده پرسنلی این کارمند «دوره و شیفت پیش فرض» را انتخاب کنید، "
                                "یا در بالای همین پنجره یک دوره و شیفت برای همه انتخاب کنید");
        break;
    case TImportOutcome::RecordedElsewhere:
        // Follows the tick, so the note has to be built again when the user changes it.
        notes << (day.write ? QStringLiteral("با تیک کاربر دوباره ثبت می شود")
                            : QStringLiteral("ثبت نمی شود مگر این که تیک آن را بزنید"));
        break;
    default:
        break;
    }
    if (!day.misfit.isEmpty())
        notes << QStringLiteral("با شیفت جور نیست: ") + day.misfit;
    if (day.defaultFromAttendance)
        notes << QStringLiteral("دوره و شیفت از آخرین حضور ثبت شده این کارمند");
    if (!day.oddPunches.isEmpty())
        notes << QStringLiteral("بدون جفت: ") + day.oddPunches.join(QStringLiteral("، "));
    if (!day.extraPairs.isEmpty())
        notes << QStringLiteral("بیش از سه جفت: ") + day.extraPairs.join(QStringLiteral("، "));
    return notes.join(QStringLiteral(" / "));
}

QStringList SummaryLines(const TImportSummary &s, bool dryRun)
{
    QStringList lines;
    // For a dry run `written` is expected to be the planned number from SummarizePlan; after an
    // import it is the number of rows inserted, from WriteImport.
    lines << (dryRun ? QStringLiteral("Rows to write: %1 (dry run, nothing written)").arg(s.written)
                     : QStringLiteral("Rows written: %1").arg(s.written));
    // Counts of zero are left out, so after a smooth import the first line stands alone.
    auto add = [&](int n, const QString &what) {
        if (n > 0)
            lines << QStringLiteral("%1: %2").arg(what).arg(n);
    };
    add(s.alreadyRecorded, QStringLiteral("Days skipped, already recorded"));
    add(s.dailyLeave, QStringLiteral("Days skipped, daily leave"));
    add(s.dailyMission, QStringLiteral("Days skipped, daily mission"));
    add(s.noPeriodShift, QStringLiteral("Days skipped, no work period and shift"));
    add(s.noPair, QStringLiteral("Days skipped, a single punch"));
    add(s.recordedElsewhere, QStringLiteral("Days skipped, already recorded under another period or shift"));
    add(s.misfits, QStringLiteral("Days whose pairs do not fit the shift (see the preview)"));
    add(s.oddPunches, QStringLiteral("Punches left without partner"));
    add(s.extraPairs, QStringLiteral("Pairs beyond the third, not written"));
    add(s.repeats, QStringLiteral("Repeated punches dropped"));
    add(s.badLines, QStringLiteral("Lines that could not be read"));
    if (s.unknownCodes > 0)
        lines << QStringLiteral("Unknown device codes: %1 (%2 punches)").arg(s.unknownCodes).arg(s.unknownPunches);
    return lines;
}

QStringList SummaryLinesFa(const TImportSummary &s)
{
    // The same counts in the same order as SummaryLines, but worded for a finished import only;
    // there is no form for a dry run, and the unknown codes come without the number of their
    // punches.
    QStringList lines;
    lines << QStringLiteral("ردیف های ثبت شده: %1").arg(s.written);
    auto add = [&](int n, const QString &what) {
        if (n > 0)
            lines << QStringLiteral("%1: %2").arg(what).arg(n);
    };
    add(s.alreadyRecorded, QStringLiteral("روزهای ثبت شده از قبل"));
    add(s.dailyLeave, QStringLiteral("روزهای مرخصی روزانه"));
    add(s.dailyMission, QStringLiteral("روزهای ماموریت روزانه"));
    add(s.noPeriodShift, QStringLiteral("روزهای بدون دوره و شیفت"));
    add(s.noPair, QStringLiteral("روزهای با تردد تک"));
    add(s.recordedElsewhere, QStringLiteral("روزهای ثبت شده با دوره و شیفت دیگر"));
    add(s.misfits, QStringLiteral("روزهایی که با شیفت جور نیستند"));
    add(s.oddPunches, QStringLiteral("ترددهای بدون جفت"));
    add(s.extraPairs, QStringLiteral("جفت های بیش از سه"));
    add(s.repeats, QStringLiteral("ترددهای تکراری"));
    add(s.badLines, QStringLiteral("سطرهای نا خوانا"));
    add(s.unknownCodes, QStringLiteral("کدهای ناشناخته"));
    return lines;
}
