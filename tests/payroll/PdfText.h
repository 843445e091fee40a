#pragma once
// Text extracted from a PDF the way a reader of the page would find a caption in it.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace payroll_test {

// The text of a PDF with presentation forms folded, bidi controls and blanks dropped.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QString text = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression drop(QStringLiteral("[\\s\\x{200C}\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return text.remove(drop);
}

// A text as extraction may give it: in reading order, reversed, or with mirrored brackets.
inline bool holds(const QString &text, QString word)
{
    word.remove(QRegularExpression(QStringLiteral("[\\s\\x{200C}]")));
    QString reversed, mirrored;
    for (int i = word.size() - 1; i >= 0; --i)
        reversed += word.at(i);
    for (QChar c : word)
        mirrored += c == u'(' ? QChar(u')') : c == u')' ? QChar(u'(') : c;
    QString reversedMirrored;
    for (int i = mirrored.size() - 1; i >= 0; --i)
        reversedMirrored += mirrored.at(i);
    // A caption written colon first (": کد ملی") reads with the colon at its end.
    if (word.startsWith(u':') && text.contains(word.mid(1) + u':'))
        return true;
    // The same with the value that follows on its line read in between.
    if (word.startsWith(u':')) {
        static const QRegularExpression value(QStringLiteral("[0-9:/,-]*:"));
        const int at = text.indexOf(word.mid(1));
        if (at >= 0 && value.match(text.mid(at + word.size() - 1)).capturedStart() == 0)
            return true;
    }
    return text.contains(word) || text.contains(reversed) || text.contains(mirrored) || text.contains(reversedMirrored);
}

} // namespace payroll_test
