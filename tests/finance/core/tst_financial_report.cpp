// The financial report's selection: each filter alone and together, both ends of the date
// and sheet ranges, reversed ranges, a record whose kind is gone, and the filters that cannot
// be applied (sheet text that is no whole number, no employee, no kind).
#include "finance/FinanceFixture.h"
#include "finance/core/FinancialReport.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace finance_test;

// QTest stores the cells of a data table as QVariant, so the filter struct must be a known
// metatype before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TFinancialReportFilter)

class TestFinancialReport : public QObject {
    Q_OBJECT

    static QList<qint64> sheets(const TFinancialReport &r)
    {
        // A report without a row set gives an empty list, so a refusal and a search that found
        // nothing look alike here; filters() therefore tests r.check first. The list keeps the
        // order of the rows, so comparing it also fixes the report's order.
        QList<qint64> list;
        for (int i = 0; r.rows && i < r.rows->rowCount(); ++i)
            list << r.rows->value(i, QStringLiteral("SheetNumber")).toLongLong();
        return list;
    }

private Q_SLOTS:
    // The expected numbers refer to the three records that filters() adds: sheets 10 and 11 for
    // person 1, sheet 12 for person 2. Change both places together.
    void filters_data()
    {
        QTest::addColumn<TFinancialReportFilter>("filter");
        QTest::addColumn<QList<qint64>>("found");
        QTest::newRow("none") << TFinancialReportFilter{} << QList<qint64>{10, 11, 12};
        TFinancialReportFilter date;
        date.byDate = true;
        // Dates are compared as whole numbers, year, month and day run together: 1403/02/10 is
        // 14030210. Both ends fall exactly on the dates of sheets 10 and 11, so an exclusive bound
        // would lose one; sheet 12 lies one day past the end.
        date.fromInt = 14030210;
        date.toInt = 14030215;
        QTest::newRow("dates inclusive") << date << QList<qint64>{10, 11};
        TFinancialReportFilter reversedDate = date;
        // Swapped ends are no error: filters() still demands a passed check, and the result is
        // simply empty.
        reversedDate.fromInt = 14030215;
        reversedDate.toInt = 14030210;
        QTest::newRow("reversed dates") << reversedDate << QList<qint64>{};
        TFinancialReportFilter sheet;
        sheet.bySheet = true;
        sheet.fromSheet = QStringLiteral("11");
        sheet.toSheet = QStringLiteral("12");
        QTest::newRow("sheets inclusive") << sheet << QList<qint64>{11, 12};
        TFinancialReportFilter person;
        person.byPerson = true;
        person.personalCode = 2;
        QTest::newRow("employee") << person << QList<qint64>{12};
        // Each sheet is cut by a different condition: the dates drop 12, the sheet range drops 10,
        // and person 1 owns both 10 and 11, so 11 alone remains.
        TFinancialReportFilter both = date;
        both.byPerson = true;
        both.personalCode = 1;
        both.bySheet = true;
        both.fromSheet = QStringLiteral("11");
        both.toSheet = QStringLiteral("99");
        QTest::newRow("together") << both << QList<qint64>{11};
    }

    void filters()
    {
        QFETCH(TFinancialReportFilter, filter);
        QFETCH(QList<qint64>, found);
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 1, QStringLiteral("رضا"), QStringLiteral("کریمی"));
        addPerson(dm, 2, QStringLiteral("علی"), QStringLiteral("احمدی"));
        const int type = addType(dm, QStringLiteral("پاداش"), 0);
        addRecord(dm, 10, 1, type, 1000, QStringLiteral("1403/02/10"));
        addRecord(dm, 11, 1, type, 2000, QStringLiteral("1403/02/15"));
        addRecord(dm, 12, 2, type, 3000, QStringLiteral("1403/02/16"));
        const TFinancialReport r = FinancialReport(dm, filter);
        QVERIFY2(r.check.passed(), qPrintable(r.check.message));
        QCOMPARE(sheets(r), found);
    }

    void kindFilterAndGoneKind()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 1, QStringLiteral("رضا"), QStringLiteral("کریمی"));
        const int a = addType(dm, QStringLiteral("پاداش"), 0);
        const int b = addType(dm, QStringLiteral("جریمه"), 0);
        addRecord(dm, 10, 1, a);
        addRecord(dm, 11, 1, b);
        TFinancialReportFilter f;
        f.byKind = true;
        f.kindId = b;
        QCOMPARE(sheets(FinancialReport(dm, f)), QList<qint64>{11});
        // Deleting straight from the table leaves sheet 11 pointing at an ID that no longer
        // exists. The report must still list that record, with an empty title and the person's
        // name intact, instead of losing it in the lookup.
        dm.exec(QStringLiteral("DELETE FROM FinancialType_tbl WHERE ID = ?"), {b});
        const TFinancialReport all = FinancialReport(dm, {});
        QCOMPARE(all.rows->rowCount(), 2);
        QCOMPARE(all.rows->value(1, QStringLiteral("Title")).toString(), QString());
        QCOMPARE(all.rows->value(1, QStringLiteral("LastName")).toString(), QStringLiteral("کریمی"));
    }

    void refused_data()
    {
        QTest::addColumn<TFinancialReportFilter>("filter");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        TFinancialReportFilter sheet;
        sheet.bySheet = true;
        // Only the lower end is wrong, so the refusal has to name FromSheet and not just the
        // range.
        sheet.fromSheet = QStringLiteral("x1");
        sheet.toSheet = QStringLiteral("5");
        QTest::newRow("sheet text") << sheet << "FromSheet" << QStringLiteral("در «شماره برگه از» فقط عدد وارد نمایید");
        TFinancialReportFilter person;
        // Only the flag is set; the code keeps its default, which must count as no choice.
        person.byPerson = true;
        QTest::newRow("no employee") << person << "PersonalCode" << QStringLiteral("لطفا نام کارمند را انتخاب نمایید");
        TFinancialReportFilter kind;
        kind.byKind = true;
        QTest::newRow("no kind") << kind << "FinancialTypeID" << QStringLiteral("لطفا «نوع کارکرد مالی» را وارد نمایید");
    }

    void refused()
    {
        QFETCH(TFinancialReportFilter, filter);
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestHome home;
        // No persons, types or records are added, so the refusal must come from the filter alone.
        const TFinancialReport r = FinancialReport(home.dm(), filter);
        QCOMPARE(r.check.field, field);
        QCOMPARE(r.check.message, message);
        // A refused report has no row set at all, unlike the reversed range above, which passes
        // and finds nothing.
        QVERIFY(!r.rows);
    }
};

// This main creates a QCoreApplication only, so tests in this class cannot create widgets.
QTEST_GUILESS_MAIN(TestFinancialReport)
#include "tst_financial_report.moc"
