// The financial records list and the warnings list rendered to PDF: their fixed texts and
// values extracted from the file, their page sizes, and an empty list printing its frame only.
#include "calendar/core/SolarDate.h"
#include "finance/FinanceFixture.h"
#include "finance/core/FinancePrints.h"
#include "finance/core/FinancialRecords.h"
#include "finance/core/Warnings.h"
#include "payroll/PdfText.h"
#include "reports/engine/core/PageModel.h"
#include "support/TestHome.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace finance_test;
using payroll_test::holds;
using payroll_test::pdfText;

namespace {

// Returns the first item with the given name. A missing item gives a visible marker instead of an
// empty text, so a failed comparison tells the two cases apart.
QString itemText(const rpt::Page &page, const QString &name)
{
    for (const rpt::PageItem &item : page.items)
        if (item.name == name)
            return item.plainText();
    return QStringLiteral("<none>");
}

// Texts expected on both prints, with or without rows. The company name and address must match
// what init() stores.
const QStringList kFrame = {"شرکت نمونه رستیوال", "تاريخ چاپ :", "ساعت چاپ :", "شماره صفحه :", "نشانی: تهران، خیابان نمونه",
                            "ردیف", "کد کارمند", "نام ونام خانوادگی", "تاریخ", "توضیحات"};

} // namespace

class TestFinancePrints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row, so every print starts from a new database that holds
    // the company and two employees but no records or warnings.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        setCompany(m_home->dm(), "شرکت نمونه رستیوال", "نشانی: تهران، خیابان نمونه");
        addPerson(m_home->dm(), 101, "علی", "رضایی");
        addPerson(m_home->dm(), 102, "مریم", "احمدی");
    }
    void cleanup() { m_home.reset(); }

    // The rows for an empty list expect the frame and headings alone, and those for a filled list
    // add values from the stored data. Widths and heights are in millimetres; 210 by 297 is A4
    // upright.
    void printsRenderWithTheirTexts_data()
    {
        QTest::addColumn<bool>("warnings");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        const QStringList records = kFrame + QStringList{"(( لیست کارکرد مالی ))", "نوع کارکرد مالی", "شماره برگه", "مبلغ"};
        const QStringList warnings = kFrame + QStringList{"(( لیست اخطار ها ))"};
        QTest::newRow("records") << false << true
                                 << records + QStringList{"رضایی", "احمدی", "پاداش", "1403/02/10", "5,000,000,000", "101"}
                                 << 210.0 << 297.0;
        QTest::newRow("records, empty list") << false << false << records << 210.0 << 297.0;
        QTest::newRow("warnings") << true << true
                                  << warnings + QStringList{"رضایی", "تاخیر مکرر", "1403/05/01", "102"} << 215.9 << 200.0;
        QTest::newRow("warnings, empty list") << true << false << warnings << 215.9 << 200.0;
    }

    void printsRenderWithTheirTexts()
    {
        QFETCH(bool, warnings);
        QFETCH(bool, withRows);
        QFETCH(QStringList, texts);
        TDM &dm = m_home->dm();
        // Both kinds of rows are stored whichever print is tested, so a report fed from the wrong
        // list would show the wrong values.
        if (withRows) {
            const int type = addType(dm, "پاداش", 500000);
            // The amount differs from the type's 500 000, so the expected "5,000,000,000" can only
            // come from the record itself.
            addRecord(dm, 1, 101, type, Q_INT64_C(5000000000));
            addRecord(dm, 2, 102, type, 250000);
            QVERIFY(SaveWarning(dm, 0, TWarningInput{101, "رضایی", "1403/05/01", "تاخیر مکرر"}).check.passed());
            QVERIFY(SaveWarning(dm, 0, TWarningInput{102, "احمدی", "1403/05/02", "غیبت"}).check.passed());
        }
        TQuery list(dm);
        if (warnings)
            OpenWarningList(list);
        else
            OpenFinancialInfoList(list);
        QCOMPARE(list.recordCount(), withRows ? 2 : 0);
        const rpt::Report report = warnings ? FinancePrints::WarningsReport(dm, list) : FinancePrints::RecordsReport(dm, list);
        const rpt::PreparedReport pages = report.prepare();
        QCOMPARE(pages.pageCount(), 1);
        QFETCH(double, width);
        QFETCH(double, height);
        // Sizes are compared in whole tenths of a millimetre, 215.9 becoming 2159, so that tiny
        // floating-point differences do not matter.
        QCOMPARE(qRound(pages.pages.first().widthMm * 10), qRound(width * 10));
        QCOMPARE(qRound(pages.pages.first().heightMm * 10), qRound(height * 10));
        QCOMPARE(itemText(pages.pages.first(), QStringLiteral("MemoDate")), Date_CurrentDate(dbSolar));

        // The two flags become 0 or 1 in the name, such as 1-0.pdf, which gives each data row its
        // own file in the shared directory.
        const QString pdf = m_dir.filePath(QStringLiteral("%1-%2.pdf").arg(warnings).arg(withRows));
        QString error;
        QVERIFY2(rpt::writePdf(pages, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        for (const QString &t : texts)
            QVERIFY2(holds(text, t), qPrintable(QStringLiteral("%1 is not in the PDF").arg(t)));
        // The employee is stored even when the list is empty, so the name must be absent because
        // no row was printed.
        if (!withRows)
            QVERIFY(!holds(text, "رضایی"));
    }

private:
    std::unique_ptr<TestHome> m_home;
    QTemporaryDir m_dir;
};

// Written out by hand because rendering text needs a QGuiApplication, which has to exist before
// the tests run. The result of qExec becomes the exit code, so failures reach the caller.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestFinancePrints test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_finance_prints.moc"
