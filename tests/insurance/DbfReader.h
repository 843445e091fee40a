/*
 * Parses a DBF file from raw bytes and checks it in layers, so that a fault in the writer cannot
 * hide behind code shared with it. read() loads a file and parse() turns it into a Table, stopping
 * at the first structural fault and noting it in error. Only a table with an empty error is fit
 * for the later steps: layoutProblem() compares its fields with one of the two expected layouts,
 * and ruleProblems() checks a workshop table against its worker table. Problems come back as text,
 * and an empty result means none were found.
 */
#pragma once
// A small dBase III reader of the tests' own, strict about the layout the organisation reads,
// and the validation rules a written list must meet. Independent of the writer's code.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace dbf_test {

struct Field {
    QString name;
    char type;
    int width;
};

// Check error before using the rest: when parsing fails, the fields and records read up to that
// point stay in the table. Values are kept as raw bytes with their padding, because the padding
// itself is checked later.
struct Table {
    QString error;                          // empty when the file is well formed
    QVector<Field> fields;
    QVector<QMap<QString, QByteArray>> records;

    // The row must exist. A blank, malformed or unknown field reads as 0, so a sum can look right
    // by accident; layoutProblem() and valueProblems() are what catch such fields.
    qint64 number(int row, const QString &field) const { return records[row].value(field).trimmed().toLongLong(); }
    // Only trailing padding is cut. Leading blanks stay, and the bytes are not decoded.
    QByteArray text(int row, const QString &field) const
    {
        QByteArray v = records[row].value(field);
        while (v.endsWith(' '))
            v.chop(1);
        return v;
    }
};

// Reads an unsigned number stored lowest byte first, starting from the highest: the bytes 41 03
// (hex) give 0x0341, which is 833. The caller makes sure that all the bytes lie inside the buffer,
// and four is the most that fits.
inline quint32 le(const QByteArray &b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

inline Table parse(const QByteArray &b)
{
    Table t;
    auto fail = [&](const QString &why) { t.error = why; return t; };
    // The shortest possible file is a 32-byte header, the 0x0D that ends the descriptors and the
    // closing 0x1A, 34 bytes in all. The check also keeps the fixed header reads below within the
    // buffer.
    if (b.size() < 34 || quint8(b[0]) != 0x03)
        return fail(QStringLiteral("not dBase III"));
    const quint32 count = le(b, 4, 4);
    const int headerLength = int(le(b, 8, 2));
    const int recordLength = int(le(b, 10, 2));
    // The header is 32 bytes, 32 more for each field, and one closing byte. The 25 workshop fields
    // give 33 + 25 x 32 = 833; any other remainder means that the descriptors are out of step.
    if ((headerLength - 33) % 32 != 0)
        return fail(QStringLiteral("header length %1").arg(headerLength));
    const int fieldCount = (headerLength - 33) / 32;
    // Starts at 1 for the flag byte in front of each record. The workshop widths add up to 310, so
    // its records are 311 bytes long.
    int widths = 1;
    for (int i = 0; i < fieldCount; ++i) {
        const QByteArray d = b.mid(32 + 32 * i, 32);
        const QByteArray name = d.left(11);
        const int nul = name.indexOf('\0');
        // A name has 11 bytes and must hold at least one character and a closing zero, so 10
        // characters is the longest. The bytes after the zero must be zero as well, so leftover
        // memory in the padding is caught.
        if (nul < 1)
            return fail(QStringLiteral("field %1 has no terminated name").arg(i));
        for (int k = nul; k < 11; ++k)
            if (name[k] != '\0')
                return fail(QStringLiteral("field name padding"));
        if (d[11] != 'C' && d[11] != 'N')
            return fail(QStringLiteral("field type %1").arg(d[11]));
        // Byte 17 holds the number of decimals; only whole numbers are accepted.
        if (d[17] != '\0')
            return fail(QStringLiteral("decimals in %1").arg(QString::fromLatin1(name.left(nul))));
        t.fields.push_back({QString::fromLatin1(name.left(nul)), d[11], quint8(d[16])});
        widths += quint8(d[16]);
    }
    if (quint8(b[headerLength - 1]) != 0x0D)
        return fail(QStringLiteral("no 0x0D after the descriptors"));
    if (widths != recordLength)
        return fail(QStringLiteral("record length %1, fields %2").arg(recordLength).arg(widths));
    // The size must match exactly, with one byte for the end mark: a workshop file with its single
    // record is 833 + 311 + 1 = 1145 bytes. Widening the count to 64 bits keeps the product from
    // overflowing.
    if (b.size() != headerLength + qint64(count) * recordLength + 1)
        return fail(QStringLiteral("file size %1").arg(b.size()));
    if (quint8(b[b.size() - 1]) != 0x1A)
        return fail(QStringLiteral("no end-of-file byte"));
    for (quint32 r = 0; r < count; ++r) {
        const QByteArray rec = b.mid(headerLength + r * recordLength, recordLength);
        // The first byte of a record is its deletion flag; a blank marks a live one. The values
        // therefore start at offset 1.
        if (rec[0] != ' ')
            return fail(QStringLiteral("record %1 is not live").arg(r));
        QMap<QString, QByteArray> values;
        int at = 1;
        for (const Field &f : t.fields) {
            values.insert(f.name, rec.mid(at, f.width));
            at += f.width;
        }
        t.records.push_back(values);
    }
    return t;
}

// A file that cannot be opened is reported through the same error field as a malformed one, so
// callers need a single check.
inline Table read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Table t;
        t.error = QStringLiteral("cannot open ") + path;
        return t;
    }
    return parse(f.readAll());
}

// The documented layout: names, types and widths in order.
inline QString layoutProblem(const Table &t, const QList<QPair<QString, QString>> &expected)
{
    if (t.fields.size() != expected.size())
        return QStringLiteral("%1 fields, expected %2").arg(t.fields.size()).arg(expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Name, type and width are joined into one text, such as "DSK_ID C10", so a single
        // comparison covers all three. The first difference is reported, with fields counted from
        // 1.
        const QString got = t.fields[i].name + QLatin1Char(' ') + QLatin1Char(t.fields[i].type) + QString::number(t.fields[i].width);
        const QString want = expected[i].first + QLatin1Char(' ') + expected[i].second;
        if (got != want)
            return QStringLiteral("field %1 is %2, expected %3").arg(i + 1).arg(got, want);
    }
    return {};
}

inline const QList<QPair<QString, QString>> &workshopLayout()
{
    static const QList<QPair<QString, QString>> l = {
        {"DSK_ID", "C10"}, {"DSK_NAME", "C30"}, {"DSK_FARM", "C30"}, {"DSK_ADRS", "C40"},
        {"DSK_KIND", "N1"}, {"DSK_YY", "N2"}, {"DSK_MM", "N2"}, {"DSK_LISTNO", "C12"},
        {"DSK_DISC", "C30"}, {"DSK_NUM", "N5"}, {"DSK_TDD", "N6"}, {"DSK_TROOZ", "N12"},
        {"DSK_TMAH", "N12"}, {"DSK_TMAZ", "N12"}, {"DSK_TMASH", "N12"}, {"DSK_TTOTL", "N12"},
        {"DSK_TBIME", "N12"}, {"DSK_TKOSO", "N12"}, {"DSK_BIC", "N12"}, {"DSK_RATE", "N5"},
        {"DSK_PRATE", "N2"}, {"DSK_BIMH", "N12"}, {"MON_PYM", "C3"}, {"DSK_INC", "N12"},
        {"DSK_SPOUSE", "N12"},
    };
    return l;
}

// DSW_SPOUSE is a text field here, while DSK_SPOUSE in the workshop table is numeric. number()
// reads both, since it only trims the bytes and converts the digits.
inline const QList<QPair<QString, QString>> &workerLayout()
{
    static const QList<QPair<QString, QString>> l = {
        {"DSW_ID", "C10"}, {"DSW_YY", "N2"}, {"DSW_MM", "N2"}, {"DSW_LISTNO", "C12"},
        {"DSW_ID1", "C8"}, {"DSW_FNAME", "C60"}, {"DSW_LNAME", "C60"}, {"DSW_DNAME", "C60"},
        {"DSW_IDNO", "C15"}, {"DSW_IDPLC", "C30"}, {"DSW_IDATE", "C8"}, {"DSW_BDATE", "C8"},
        {"DSW_SEX", "C3"}, {"DSW_NAT", "C10"}, {"DSW_OCP", "C50"}, {"DSW_SDATE", "C8"},
        {"DSW_EDATE", "C8"}, {"DSW_DD", "N2"}, {"DSW_ROOZ", "N12"}, {"DSW_MAH", "N12"},
        {"DSW_MAZ", "N12"}, {"DSW_MASH", "N12"}, {"DSW_TOTL", "N12"}, {"DSW_BIME", "N12"},
        {"DSW_PRATE", "N2"}, {"DSW_JOB", "C6"}, {"PER_NATCOD", "C10"}, {"DSW_INC", "N12"},
        {"DSW_SPOUSE", "C10"},
    };
    return l;
}

// How values are written: numbers right-aligned digits, texts left-aligned without blanks at
// their ends and without " ' < > &.
inline QStringList valueProblems(const Table &t)
{
    QStringList problems;
    for (int r = 0; r < t.records.size(); ++r)
        for (const Field &f : t.fields) {
            const QByteArray v = t.records[r].value(f.name);
            const QString where = QStringLiteral("record %1 %2 [%3]").arg(r).arg(f.name, QString::fromLatin1(v.toHex(' ')));
            if (f.type == 'N') {
                const QByteArray digits = v.trimmed();
                // The trimmed digits must end the field: "   12" passes, "12   " does not, and an
                // all-blank number fails too.
                bool ok = !digits.isEmpty() && v.endsWith(digits);
                for (char c : digits)
                    ok = ok && ((c >= '0' && c <= '9') || c == '-');
                if (!ok)
                    problems << where + QStringLiteral(" is no right-aligned number");
            } else {
                // A field of blanks only is an empty text and is accepted.
                if (v.startsWith(' ') && !v.trimmed().isEmpty())
                    problems << where + QStringLiteral(" starts with a blank");
                for (char c : v)
                    if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c == '\0')
                        problems << where + QStringLiteral(" holds a character that is dropped");
            }
        }
    return problems;
}

// The validation rules of the organisation (every one of them) for a pair of tables.
inline QStringList ruleProblems(const Table &kar, const Table &wor, int workerShare, qint64 dailyCeiling,
                                int employerShare = 20, int unemploymentShare = 3)
{
    QStringList p;
    // The checks below read workshop record 0, so any other number of records ends the check here.
    if (kar.records.size() != 1)
        return {QStringLiteral("workshop records: %1").arg(kar.records.size())};
    if (kar.number(0, "DSK_NUM") != wor.records.size())
        p << QStringLiteral("DSK_NUM %1 for %2 workers").arg(kar.number(0, "DSK_NUM")).arg(wor.records.size());
    // Each workshop total is paired with the worker column it must equal when summed.
    const QList<QPair<const char *, const char *>> sums = {
        {"DSK_TDD", "DSW_DD"}, {"DSK_TROOZ", "DSW_ROOZ"}, {"DSK_TMAH", "DSW_MAH"}, {"DSK_TMAZ", "DSW_MAZ"},
        {"DSK_TMASH", "DSW_MASH"}, {"DSK_TTOTL", "DSW_TOTL"}, {"DSK_TBIME", "DSW_BIME"},
    };
    for (const auto &[total, column] : sums) {
        qint64 s = 0;
        for (int r = 0; r < wor.records.size(); ++r)
            s += wor.number(r, QLatin1String(column));
        if (s != kar.number(0, QLatin1String(total)))
            p << QStringLiteral("%1 %2 != sum %3").arg(QLatin1String(total)).arg(kar.number(0, QLatin1String(total))).arg(s);
    }
    qint64 inc = 0, spouse = 0;
    for (int r = 0; r < wor.records.size(); ++r) {
        // DSW_INC is an amount per day, so it is multiplied by the days before summing: 10,000 for
        // 30 days adds 300,000. DSW_SPOUSE is added as it stands.
        inc += wor.number(r, "DSW_INC") * wor.number(r, "DSW_DD");
        spouse += wor.number(r, "DSW_SPOUSE");
        const qint64 mash = wor.number(r, "DSW_MASH");
        const qint64 mah = wor.number(r, "DSW_MAH");
        const qint64 maz = wor.number(r, "DSW_MAZ");
        const qint64 dd = wor.number(r, "DSW_DD");
        // Both sides are scaled by 100 to stay in whole numbers, so the tolerance of 100 is one
        // unit, enough for rounding either way. With a share of 7, a base of 1,000,050 gives
        // 70,003.5: 70,003 passes, 70,005 does not.
        if (qAbs(wor.number(r, "DSW_BIME") * 100 - mash * workerShare) > 100)
            p << QStringLiteral("worker %1: DSW_BIME %2 for DSW_MASH %3").arg(r).arg(wor.number(r, "DSW_BIME")).arg(mash);
        if (wor.number(r, "DSW_TOTL") < mash)
            p << QStringLiteral("worker %1: DSW_TOTL below DSW_MASH").arg(r);
        // The base may fall short of the sum only when it sits exactly on the ceiling. With a
        // ceiling of 100 and 30 days, 2,500 + 900 = 3,400 may be written as 3,000, but not as
        // 3,100 or 2,900.
        const bool capped = mash == dailyCeiling * dd && mah + maz > mash;
        if (mash != mah + maz && !capped)
            p << QStringLiteral("worker %1: DSW_MASH %2 != %3 + %4").arg(r).arg(mash).arg(mah).arg(maz);
        // Needed beside the rule above, which would accept an uncapped 3,400 because it equals its
        // sum.
        if (mash > dailyCeiling * dd)
            p << QStringLiteral("worker %1: DSW_MASH above the ceiling").arg(r);
        if (mah != (wor.number(r, "DSW_ROOZ") + wor.number(r, "DSW_INC")) * dd)
            p << QStringLiteral("worker %1: DSW_MAH %2 != (ROOZ + INC) x DD").arg(r).arg(mah);
    }
    if (inc != kar.number(0, "DSK_INC"))
        p << QStringLiteral("DSK_INC %1 != %2").arg(kar.number(0, "DSK_INC")).arg(inc);
    if (spouse != kar.number(0, "DSK_SPOUSE"))
        p << QStringLiteral("DSK_SPOUSE");
    const qint64 tmash = kar.number(0, "DSK_TMASH");
    // The employer and unemployment shares are checked on the workshop's total base, not worker by
    // worker, with the same tolerance of one unit.
    if (qAbs(kar.number(0, "DSK_TKOSO") * 100 - tmash * employerShare) > 100)
        p << QStringLiteral("DSK_TKOSO %1 for %2").arg(kar.number(0, "DSK_TKOSO")).arg(tmash);
    if (qAbs(kar.number(0, "DSK_BIC") * 100 - tmash * unemploymentShare) > 100)
        p << QStringLiteral("DSK_BIC %1 for %2").arg(kar.number(0, "DSK_BIC")).arg(tmash);
    p << valueProblems(kar) << valueProblems(wor);
    return p;
}

} // namespace dbf_test
