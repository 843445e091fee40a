// The Iran System code page: the words of real list files give exactly their bytes, every
// byte of the code page reads back as its letter, and what is written reads back.
#include "insurance/core/IranSystem.h"

#include <QFile>
#include <QTest>

using namespace IranSystem;

namespace {

QByteArray hexBytes(const QString &spaced)
{
    QByteArray bytes;
    for (const QString &h : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        bytes.append(char(h.toInt(nullptr, 16)));
    return bytes;
}

// The rows of a tab-separated fixture, comment lines and the title row left out.
QList<QStringList> tsvRows(const QString &name)
{
    QFile file(QStringLiteral(ROSTIVAL_FIXTURES "/insurance/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<QStringList> rows;
    bool title = true;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (title) {
            title = false;
            continue;
        }
        rows << QString::fromUtf8(line).split(QLatin1Char('\t'));
    }
    return rows;
}

} // namespace

class TestIranSystem : public QObject {
    Q_OBJECT

private slots:
    void wordsOfRealFiles_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("bytes");
        const QList<QStringList> rows = tsvRows(QStringLiteral("insurance-list-vectors.tsv"));
        QVERIFY(rows.size() >= 7);
        for (const QStringList &row : rows)
            QTest::newRow(qPrintable(row.value(0))) << row.value(0) << hexBytes(row.value(1));
    }
    void wordsOfRealFiles()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, bytes);
        const TEncoded encoded = Encode(word);
        QVERIFY(encoded.ok());
        QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
        QCOMPARE(Decode(bytes), word);
    }

    // Each byte of the table reads back as its letter (the ligature as lam and alef).
    void everyByteOfTheTable_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("letter");
        const QList<QStringList> rows = tsvRows(QStringLiteral("iran-system.tsv"));
        QCOMPARE(rows.size(), 0xFE - 0x80 + 1 - 0x30); // 0x80..0xAF and 0xE0..0xFE
        for (const QStringList &row : rows) {
            const QString letter = row.value(1) == QLatin1String("U+FEFB")
                ? QStringLiteral("لا") : QString(QChar(char16_t(row.value(1).mid(2).toInt(nullptr, 16))));
            QTest::newRow(qPrintable(row.value(0))) << hexBytes(row.value(0)) << letter;
        }
    }
    void everyByteOfTheTable()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, letter);
        QCOMPARE(Decode(byte), letter);
    }

    // Forms chosen by the neighbours, the ligature, folding, digits and runs that read left to
    // right inside the right-to-left text.
    void sentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // Arabic yeh (U+064A) and kaf (U+0643) folded to the Persian letters.
        QTest::newRow("arabic yeh") << QStringLiteral("علي") << hexBytes(QStringLiteral("FC F3 E4")) << QStringLiteral("علی");
        QTest::newRow("arabic kaf") << QStringLiteral("كاك") << hexBytes(QStringLiteral("ED 91 EE"))
                                    << QStringLiteral("کاک");
        // Lam-alef after a joining letter and alone; ein and heh in all four forms.
        QTest::newRow("lam-alef alone") << QStringLiteral("لاله") << hexBytes(QStringLiteral("F9 F3 F2"))
                                        << QStringLiteral("لاله");
        QTest::newRow("ein forms") << QStringLiteral("ع عع ععع") << hexBytes(QStringLiteral("E2 E3 E4 20 E2 E4 20 E1"))
                                   << QStringLiteral("ع عع ععع");
        QTest::newRow("heh forms") << QStringLiteral("ه هه ههه") << hexBytes(QStringLiteral("F9 FA FB 20 F9 FB 20 F9"))
                                   << QStringLiteral("ه هه ههه");
        // A zero-width non-joiner breaks the joining and is not written.
        QTest::newRow("non-joiner") << QStringLiteral("می\u200Cرود") << hexBytes(QStringLiteral("A2 F8 A4 FC F5"))
                                    << QStringLiteral("میرود");
        // Digits keep their order inside the reversed text and become Persian digits.
        QTest::newRow("digits in text") << QStringLiteral("پلاک 12") << hexBytes(QStringLiteral("81 82 20 ED F2 95"))
                                        << QStringLiteral("پلاک ۱۲");
        QTest::newRow("date in text") << QStringLiteral("تا ۱۴۰۳/۰۵")
                                      << hexBytes(QStringLiteral("81 84 80 83 2F 80 85 20 91 97"))
                                      << QStringLiteral("تا ۱۴۰۳/۰۵");
        // Codes without Persian letters stay plain ASCII in their order.
        QTest::newRow("code") << QStringLiteral("0012345678") << QByteArray("0012345678") << QStringLiteral("0012345678");
        QTest::newRow("latin") << QStringLiteral("Unit 7-B") << QByteArray("Unit 7-B") << QStringLiteral("Unit 7-B");
        QTest::newRow("empty") << QString() << QByteArray() << QString();
    }
    void sentences()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        const TEncoded encoded = Encode(text);
        QVERIFY(encoded.ok());
        QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
        QCOMPARE(Decode(encoded.bytes), readBack);
        QCOMPARE(Fold(text).remove(QChar(0x200C)), readBack);
    }

    // Everything written reads back as its folded text.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << QStringLiteral("غلامرضا اسماعیل‌زاده");
        QTest::newRow("address") << QStringLiteral("تهران، خیابان آزادی، کوچه ۱۲، پلاک ۳۴");
        QTest::newRow("question") << QStringLiteral("چرا؟");
        QTest::newRow("hamza") << QStringLiteral("مسئول جزء");
        QTest::newRow("zh and gaf") << QStringLiteral("ژاله گلپایگانی");
        QTest::newRow("mixed") << QStringLiteral("واحد B2 طبقه 3");
        QTest::newRow("arabic forms") << QStringLiteral("فاطمة أحمدي");
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const TEncoded encoded = Encode(text);
        QVERIFY(encoded.ok());
        QCOMPARE(Decode(encoded.bytes), Fold(text).remove(QChar(0x200C)));
        for (char b : encoded.bytes)
            QVERIFY2(uchar(b) < 0xB0 || uchar(b) > 0xDF, "no box-drawing byte in a text");
    }

    void charactersWithoutAByte()
    {
        const TEncoded encoded = Encode(QStringLiteral("Ali ☺ €"));
        QVERIFY(!encoded.ok());
        QCOMPARE(encoded.unsupported, QStringLiteral("☺€"));
    }
};

QTEST_GUILESS_MAIN(TestIranSystem)
#include "tst_iransystem.moc"
