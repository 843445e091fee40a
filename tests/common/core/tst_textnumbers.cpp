// The one folding rule of searches and the one reading of typed numbers and amounts: every
// kind of digit reads as the digit it is, and a number too large is refused, never cut.
#include "common/NumberText.h"
#include "common/TextFold.h"

#include <QtTest>

// Holds the folding and number-reading functions to tables of cases and a few direct checks. Qt
// Test runs folding, wholeNumbers and money once for each row added by the slot of the same name
// ending in _data, and the other two tests once. The tests share no state, so their order is free.
// The outcome of a read travels through the tables as an int, which is why the enum is cast on
// both sides.
class TestTextNumbers : public QObject {
    Q_OBJECT

private slots:
    void folding_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("Persian digits") << QStringLiteral("۱۲۱۲") << QStringLiteral("1212");
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٩٨٧") << QStringLiteral("0987");
        QTest::newRow("Arabic yeh and kaf") << QStringLiteral("كاظمي") << QStringLiteral("کاظمی");
        QTest::newRow("alef maksura") << QStringLiteral("موسى") << QStringLiteral("موسی");
        // The non-joiner must not fold to a blank: the second text is the same word with nothing
        // in that place.
        QTest::newRow("zero-width non-joiner") << QStringLiteral("می\u200cخواهم") << QStringLiteral("میخواهم");
        QTest::newRow("Latin case") << QStringLiteral("ABC") << QStringLiteral("abc");
    }

    void folding()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(SearchFold(a), SearchFold(b));
        QVERIFY(FoldedEquals(a, b));
        // The padding puts the match in the middle of a longer text, so the searched text must be
        // folded too: "x ABC y" has to contain "abc".
        QVERIFY(FoldedContains(QStringLiteral("x ") + a + QStringLiteral(" y"), b));
    }

    void differentTextsStayDifferent()
    {
        QVERIFY(!FoldedEquals(QStringLiteral("کریمی"), QStringLiteral("کریم")));
        // 1212 holds the digit 2 twice but not side by side, so folding the digits must not make
        // 22 match.
        QVERIFY(!FoldedContains(QStringLiteral("1212"), QStringLiteral("۲۲")));
        // Digits alone change here: IR keeps its capitals and the letter after the blank stays as
        // it is.
        QCOMPARE(LatinDigits(QStringLiteral("IR۱۲-٣٤ ک")), QStringLiteral("IR12-34 ک"));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("value");
        QTest::newRow("Latin") << "1234" << int(TNumberRead::Ok) << qint64(1234);
        QTest::newRow("Persian") << QStringLiteral("۱۴۰۵") << int(TNumberRead::Ok) << qint64(1405);
        QTest::newRow("Arabic-Indic, blanks") << QStringLiteral(" ٤٢ ") << int(TNumberRead::Ok) << qint64(42);
        QTest::newRow("largest int") << "2147483647" << int(TNumberRead::Ok) << qint64(2147483647);
        // The limit is the range of int although the value is a qint64: 2147483647 passes,
        // 2147483648 does not.
        QTest::newRow("one past it") << "2147483648" << int(TNumberRead::TooLarge) << qint64(0);
        QTest::newRow("ten digits") << "3000000000" << int(TNumberRead::TooLarge) << qint64(0);
        // Forty digits overflow qint64 as well, so a reader that let the sum wrap round could end
        // on an acceptable number.
        QTest::newRow("forty digits") << QString(40, u'9') << int(TNumberRead::TooLarge) << qint64(0);
        QTest::newRow("empty") << "" << int(TNumberRead::Empty) << qint64(0);
        QTest::newRow("blanks") << "   " << int(TNumberRead::Empty) << qint64(0);
        QTest::newRow("letters") << "12a" << int(TNumberRead::NotANumber) << qint64(0);
        QTest::newRow("sign") << "-5" << int(TNumberRead::NotANumber) << qint64(0);
        // Grouping is refused here and accepted by ReadMoney, where "1,250,000" reads as 1250000.
        QTest::newRow("separator") << "1,000" << int(TNumberRead::NotANumber) << qint64(0);
    }

    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(qint64, value);
        const TNumberRead read = ReadWholeNumber(text);
        QCOMPARE(int(read.outcome), outcome);
        // The value is compared for refused texts too: it must be 0, so "12a" may not leave a 12
        // behind.
        QCOMPARE(read.value, value);
    }

    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "3000000000" << false << int(TNumberRead::Ok) << qint64(3000000000);
        QTest::newRow("grouped") << "1,250,000" << false << int(TNumberRead::Ok) << qint64(1250000);
        QTest::newRow("Persian grouped") << QStringLiteral("۱٬۲۵۰٬۰۰۰") << false << int(TNumberRead::Ok) << qint64(1250000);
        QTest::newRow("largest") << "9223372036854775807" << false << int(TNumberRead::Ok)
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("past qint64") << "9223372036854775808" << false << int(TNumberRead::TooLarge) << qint64(0);
        QTest::newRow("leading separator") << ",100" << false << int(TNumberRead::NotANumber) << qint64(0);
        QTest::newRow("doubled separator") << "1,,000" << false << int(TNumberRead::NotANumber) << qint64(0);
        QTest::newRow("minus refused") << "-100" << false << int(TNumberRead::NotANumber) << qint64(0);
        QTest::newRow("minus allowed") << "-1,000" << true << int(TNumberRead::Ok) << qint64(-1000);
        // Allowing a minus does not make it a number by itself; a digit has to follow.
        QTest::newRow("bare minus") << "-" << true << int(TNumberRead::NotANumber) << qint64(0);
    }

    void money()
    {
        QFETCH(QString, text);
        QFETCH(bool, negative);
        QFETCH(int, outcome);
        QFETCH(qint64, value);
        const TNumberRead read = ReadMoney(text, negative);
        QCOMPARE(int(read.outcome), outcome);
        QCOMPARE(read.value, value);
    }

    void moneyWithALimit()
    {
        // The third argument lowers the limit: 2,147,483,648 fits a qint64 but is one past the
        // largest int.
        QCOMPARE(int(ReadMoney("2,147,483,648", false, std::numeric_limits<int>::max()).outcome),
                 int(TNumberRead::TooLarge));
        QCOMPARE(FormatMoney(0), QStringLiteral("0"));
        QCOMPARE(FormatMoney(999), QStringLiteral("999"));
        QCOMPARE(FormatMoney(1250000), QStringLiteral("1,250,000"));
        QCOMPARE(FormatMoney(-3000000000), QStringLiteral("-3,000,000,000"));
        // The smallest qint64 has no positive counterpart, so a formatter that negated the amount
        // before grouping it would overflow here.
        QCOMPARE(FormatMoney(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
    }
};

QTEST_GUILESS_MAIN(TestTextNumbers)
#include "tst_textnumbers.moc"
