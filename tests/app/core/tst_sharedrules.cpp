// The shared rules every window goes through: a date box read into its integer form and
// checked against the calendar, the number boxes, writes of a record by its key, and
// database searches through the folding rule.
#include "app/core/FoldedSearch.h"
#include "app/core/InputRules.h"
#include "app/core/RecordWrite.h"
#include "common/Errors.h"
#include "support/TestHome.h"

#include <QtTest>

// Exercises the input, record and search helpers on plain strings and a database, with no window
// involved. The two slots ending in _data build rows that Qt Test feeds one at a time to the slot
// of the same base name, so the column names and types there must match its QFETCH lines. The
// record and search slots each create their own TestHome and reach the database through its TDM.
// There, rows go in through InsertRecord first, and the key it returns drives the later reads,
// updates and comparisons.
class TestSharedRules : public QObject {
    Q_OBJECT

private slots:
    void dateBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("value");
        // The integer form is year * 10000 + month * 100 + day: 1405/07/01 gives 14050000 + 700 +
        // 1 = 14050701.
        QTest::newRow("Latin") << "1405/07/01" << true << 14050701;
        QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۵/۰۷/۰۱") << true << 14050701;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٤٠٥/٠٧/٠١") << true << 14050701;
        // 1403 is a leap year, so Esfand has 30 days; the same day in 1404 must fail below.
        QTest::newRow("leap day") << "1403/12/30" << true << 14031230;
        QTest::newRow("no such month") << "1405/13/40" << false << 0;
        QTest::newRow("day 31 of Mehr") << "1405/07/31" << false << 0;
        QTest::newRow("30 Esfand of a common year") << "1404/12/30" << false << 0;
        // Ten characters, as long as a full date, but the last one is a blank, so a length test
        // alone would not catch it.
        QTest::newRow("half typed") << "1402/05/1 " << false << 0;
        QTest::newRow("empty box") << "    /  /  " << false << 0;
        QTest::newRow("bare digits") << "14050701" << false << 0;
    }

    void dateBoxes()
    {
        QFETCH(QString, text);
        QFETCH(bool, passes);
        QFETCH(int, value);
        // Compared only for rows that pass; the 0 in the failing rows is a filler and says nothing
        // about what the check leaves here.
        int read = 0;
        const TCheck check = CheckDateBox(text, QStringLiteral("تاریخ شروع"), QStringLiteral("edtStartDate"), &read);
        QCOMPARE(check.passed(), passes);
        if (passes) {
            QCOMPARE(read, value);
            // The plain conversion must reach the same integer as the check, since both read the
            // same text.
            QCOMPARE(DateTextToInt(text), value);
        } else {
            // The message says which box holds the bad date, in Persian.
            QCOMPARE(check.message, QStringLiteral("تاریخ وارد شده در «تاریخ شروع» معتبر نیست"));
            QCOMPARE(check.field, QStringLiteral("edtStartDate"));
        }
    }

    // Month and day 00 convert without an error: 1300 * 10000 + 0 + 0 = 13000000. A successful
    // conversion is therefore no proof of a real calendar day.
    void incompleteDateTextRaisesInPersian()
    {
        // The integer form alone only needs a complete date; an incomplete one raises, and the
        // error says so in Persian rather than as a raw conversion message.
        QCOMPARE(DateTextToInt("1300/00/00"), 13000000);
        // Caught by hand because the text of the error is examined, not only its type; QFAIL is
        // reached only if the conversion returns normally.
        try {
            DateTextToInt("1402/05/1 ");
            QFAIL("no error");
        } catch (const EConvertError &e) {
            QVERIFY(e.message().contains(QStringLiteral("کامل نیست")));
        }
    }

    void numberBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("value");
        QTest::newRow("Persian digits") << QStringLiteral("۳۰") << false << QString() << qint64(30);
        QTest::newRow("empty, optional") << "" << false << QString() << qint64(0);
        // -1 is the value the test itself puts in read beforehand. Expecting it back shows that a
        // refused box leaves the caller's number untouched, whereas an empty optional box writes
        // 0.
        QTest::newRow("empty, required") << "" << true << QStringLiteral("لطفا «مدت» را وارد نمایید") << qint64(-1);
        // 3000000000 is above 2147483647, the largest 32-bit int, and is refused here although it
        // would fit in the qint64 result.
        QTest::newRow("too long") << "3000000000" << false << QStringLiteral("عدد وارد شده در «مدت» بیش از اندازه بزرگ است")
                                  << qint64(-1);
        QTest::newRow("letters") << "3o" << false << QStringLiteral("در «مدت» فقط عدد وارد نمایید") << qint64(-1);
    }

    void numberBoxes()
    {
        QFETCH(QString, text);
        QFETCH(bool, required);
        QFETCH(QString, message);
        QFETCH(qint64, value);
        qint64 read = -1;
        const TCheck check = CheckWholeNumberBox(text, QStringLiteral("مدت"), QStringLiteral("edtTime"), &read, required);
        QCOMPARE(check.message, message);
        QCOMPARE(read, value);
    }

    void moneyBoxes()
    {
        qint64 read = 0;
        // Persian digits and comma separators are read together, and the amount needs more than 32
        // bits.
        QVERIFY(CheckMoneyBox(QStringLiteral("۳,۰۰۰,۰۰۰,۰۰۰"), QStringLiteral("حقوق پایه"), QStringLiteral("edtBaseSalary"),
                              &read)
                    .passed());
        QCOMPARE(read, qint64(3000000000));
        // The same amount is refused once the optional limit is passed: 3000000000 is greater than
        // 2147483647.
        const TCheck tooLarge = CheckMoneyBox("3000000000", QStringLiteral("حقوق پایه"), QStringLiteral("edtBaseSalary"),
                                              &read, std::numeric_limits<int>::max());
        QCOMPARE(tooLarge.message, QStringLiteral("عدد وارد شده در «حقوق پایه» بیش از اندازه بزرگ است"));
        QCOMPARE(tooLarge.field, QStringLiteral("edtBaseSalary"));
    }

    void recordWrites()
    {
        TestHome home;
        TDM &dm = home.dm();
        // The callback only fills in fields; InsertRecord does the rest and returns the new key,
        // which the queries below use to find the row.
        const qint64 id = InsertRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), [](TQuery &q) {
            q.setValue(QStringLiteral("Title"), QStringLiteral("first"));
            q.setValue(QStringLiteral("Tell"), QStringLiteral("1212"));
        });
        QVERIFY(id > 0);
        QCOMPARE(dm.scalar("SELECT Title FROM PhoneBook_tbl WHERE PhoneBookID = ?", {id}).toString(), QStringLiteral("first"));
        // Only Title is set, so Tell must still read 1212 afterwards: an update leaves unnamed
        // columns alone.
        UpdateRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), id,
                     [](TQuery &q) { q.setValue(QStringLiteral("Title"), QStringLiteral("changed")); });
        QCOMPARE(dm.scalar("SELECT Title FROM PhoneBook_tbl WHERE PhoneBookID = ?", {id}).toString(), QStringLiteral("changed"));
        QCOMPARE(dm.scalar("SELECT Tell FROM PhoneBook_tbl WHERE PhoneBookID = ?", {id}).toString(), QStringLiteral("1212"));

        // A row deleted meanwhile: the update raises, writes nothing, and Qry1 is free again.
        dm.exec("DELETE FROM PhoneBook_tbl WHERE PhoneBookID = ?", {id});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 UpdateRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), id,
                                              [](TQuery &q) { q.setValue(QStringLiteral("Title"), QStringLiteral("x")); }));
        // Zero rows shows that the failed update did not insert one instead. This relies on the
        // table holding nothing but this test's row.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM PhoneBook_tbl").toInt(), 0);
        QVERIFY(!dm.Qry1().isOpen());
    }

    void foldedSearches()
    {
        TestHome home;
        TDM &dm = home.dm();
        const auto add = [&](const QString &title, const QString &tell) {
            return InsertRecord(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), [&](TQuery &q) {
                q.setValue(QStringLiteral("Title"), title);
                q.setValue(QStringLiteral("Tell"), tell);
            });
        };
        // The first two titles are one name in different code points: Persian kaf and yeh here,
        // the Arabic letters in the next row. The third row should match none of the searches.
        const qint64 latin = add(QStringLiteral("کاظمی"), QStringLiteral("021-1212"));
        const qint64 arabic = add(QStringLiteral("كاظمي"), QStringLiteral("۵۵۱۲۱۲"));
        add(QStringLiteral("کریم"), QStringLiteral("999"));
        const QStringList columns{QStringLiteral("Title"), QStringLiteral("Tell")};
        const auto find = [&](const QString &text, TFoldMatch how) {
            return FoldedMatches(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), columns, text, how);
        };
        // Persian digits find Latin ones and the reverse: 1212 lies in 021-1212 and at the end of
        // 551212. The comparison also fixes the order of the keys.
        QCOMPARE(find(QStringLiteral("۱۲۱۲"), TFoldMatch::Contains), (QVector<qint64>{latin, arabic}));
        QCOMPARE(find(QStringLiteral("كاظمي"), TFoldMatch::Equals), (QVector<qint64>{latin, arabic}));
        // The trailing space in the search text must not spoil an exact match.
        QCOMPARE(find(QStringLiteral("کاظمی "), TFoldMatch::Equals), (QVector<qint64>{latin, arabic}));
        // A mere beginning of the name is not enough for Equals.
        QCOMPARE(find(QStringLiteral("کاظ"), TFoldMatch::Equals), QVector<qint64>{});
        // A typed quote is only text: nothing of it reaches the SQL.
        QCOMPARE(find(QStringLiteral("' OR 1=1 --"), TFoldMatch::Contains), QVector<qint64>{});
        // With no match the condition is still valid SQL but false for each row, so a query using
        // it returns nothing rather than the whole table.
        QCOMPARE(FoldedKeyCondition(dm, QStringLiteral("PhoneBook_tbl"), QStringLiteral("PhoneBookID"), columns,
                                    QStringLiteral("nothing"), TFoldMatch::Contains),
                 QStringLiteral("1=0"));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSharedRules)
#include "tst_sharedrules.moc"
