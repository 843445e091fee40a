// The personnel report's selection: exact text criteria (the name matches the first or the last
// name), criteria combined with AND, the code range (a reversed range finds nothing, text that
// is no whole number is refused), date ranges; and the one-row dataset of the single card.
#include "personnel/core/PersonnelReport.h"
#include "support/TestHome.h"

#include <QtTest>

namespace {

// Writes the row by direct SQL, with TotalMozd fixed at 1000 and RightOfHome at 500; the expected
// contract figures depend on these two numbers. A person added without a hire date gets 0, which
// lies below the date range tested here.
void addPerson(TDM &dm, int code, const QString &name, const QString &lastName, const QString &nationalCode,
               int hired = 0)
{
    dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, NationalCode, "
                           "intDatePickerStart, TotalMozd, RightOfHome) VALUES (?, ?, ?, ?, ?, 1000, 500)"),
            {code, name, lastName, nationalCode, hired});
}

// Returns the codes in the report's own row order, so comparing the result checks order as well as
// content. A refused report has null rows and gives an empty list here, the same as a report that
// found nobody.
QList<int> codes(const TPersonnelReport &r)
{
    QList<int> list;
    for (int i = 0; r.rows && i < r.rows->rowCount(); ++i)
        list << r.rows->value(i, QStringLiteral("PersonalCode")).toInt();
    return list;
}

} // namespace

class TestPersonnelReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<TPersonnelReportFilter>("filter");
        QTest::addColumn<QList<int>>("found");
        TPersonnelReportFilter none;
        QTest::newRow("no filter: everyone") << none << QList<int>{1, 2, 3};
        TPersonnelReportFilter name;
        name.byName = true;
        name.name = QStringLiteral("رضا");   // first name of 1, last name of 2
        QTest::newRow("first or last name") << name << QList<int>{1, 2};
        // All three people have a name beginning with this text, so a prefix or substring search
        // would return them all.
        TPersonnelReportFilter partial = name;
        partial.name = QStringLiteral("رض");
        QTest::newRow("no partial match") << partial << QList<int>{};
        // The name alone finds 1 and 2; only 2 also has national code 222, so joining the criteria
        // with OR would wrongly keep 1.
        TPersonnelReportFilter withCode = name;
        withCode.byNationalCode = true;
        withCode.nationalCode = QStringLiteral("222");
        QTest::newRow("name and national code") << withCode << QList<int>{2};
        TPersonnelReportFilter range;
        range.byCode = true;
        range.fromCode = QStringLiteral("2");
        range.toCode = QStringLiteral("3");
        QTest::newRow("code range inclusive") << range << QList<int>{2, 3};
        // From 3 to 1 is still a valid request: filters() expects the check to pass with no rows,
        // not a refusal.
        TPersonnelReportFilter reversed = range;
        reversed.fromCode = QStringLiteral("3");
        reversed.toCode = QStringLiteral("1");
        QTest::newRow("reversed code range") << reversed << QList<int>{};
        // The upper bound stays "3" from the copied range, so reading the Persian digit as 1 gives
        // 1 to 3.
        TPersonnelReportFilter persianDigits = range;
        persianDigits.fromCode = QStringLiteral("۱");
        QTest::newRow("Persian digits") << persianDigits << QList<int>{1, 2, 3};
        TPersonnelReportFilter hired;
        // Dates are compared as yyyymmdd integers: 14000310 falls inside, while 13990505 and the
        // default 0 fall below.
        hired.hired = {true, 14000101, 14001229};
        QTest::newRow("hired in 1400") << hired << QList<int>{3};
    }

    void filters()
    {
        QFETCH(TPersonnelReportFilter, filter);
        QFETCH(QList<int>, found);
        TestHome home;
        addPerson(home.dm(), 1, QStringLiteral("رضا"), QStringLiteral("کریمی"), QStringLiteral("111"), 13990505);
        addPerson(home.dm(), 2, QStringLiteral("علی"), QStringLiteral("رضا"), QStringLiteral("222"));
        addPerson(home.dm(), 3, QStringLiteral("مینا"), QStringLiteral("رضایی"), QStringLiteral("333"), 14000310);
        const TPersonnelReport r = PersonnelReport(home.dm(), filter);
        // Must come before the comparison: a refusal also yields an empty list and would otherwise
        // satisfy the cases that expect nobody.
        QVERIFY2(r.check.passed(), qPrintable(r.check.message));
        QCOMPARE(codes(r), found);
    }

    // In each case the other bound is a valid number, so the reported field must name the bad one.
    // An empty bound is refused too, not taken as open-ended.
    void badCodeRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("field");
        QTest::newRow("letters") << "abc" << "5" << "FromCode";
        QTest::newRow("fraction") << "1" << "2.5" << "ToCode";
        QTest::newRow("empty") << "" << "5" << "FromCode";
        QTest::newRow("negative") << "1" << "-2" << "ToCode";
    }

    void badCodeRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, field);
        TestHome home;
        addPerson(home.dm(), 1, QStringLiteral("رضا"), QStringLiteral("کریمی"), QStringLiteral("111"));
        TPersonnelReportFilter f;
        f.byCode = true;
        f.fromCode = from;
        f.toCode = to;
        const TPersonnelReport r = PersonnelReport(home.dm(), f);
        QCOMPARE(r.check.field, field);
        QVERIFY(r.check.message.contains(QStringLiteral("کد کارمند از")));
        QVERIFY(!r.rows);
    }

    void contractFiguresAndSingleRow()
    {
        TestHome home;
        addPerson(home.dm(), 1, QStringLiteral("رضا"), QStringLiteral("کریمی"), QStringLiteral("111"));
        addPerson(home.dm(), 2, QStringLiteral("علی"), QStringLiteral("رضا"), QStringLiteral("222"));
        const TPersonnelReport r = PersonnelReport(home.dm(), {});
        // 1000 × 30 = 30000; the monthly total adds the 500 once, giving 30500.
        QCOMPARE(r.rows->value(0, QStringLiteral("TotalMozd30")).toLongLong(), 30000);
        QCOMPARE(r.rows->value(0, QStringLiteral("MonthlyTotal")).toLongLong(), 30500);
        // The second argument is a zero-based row index, not a personnel code: index 1 is the
        // person with code 2. An index past the end gives a dataset with no rows rather than a
        // null pointer.
        const auto one = PersonnelRow(*r.rows, 1);
        QCOMPARE(one->rowCount(), 1);
        QCOMPARE(one->value(0, QStringLiteral("PersonalCode")).toInt(), 2);
        QCOMPARE(PersonnelRow(*r.rows, 5)->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPersonnelReport)
#include "tst_personnel_report.moc"
