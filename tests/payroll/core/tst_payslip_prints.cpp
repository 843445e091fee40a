// The four payslip prints of a demonstration company rendered to PDF: their fixed texts
// extracted from the file, their page sizes, and the wage list's sums against its rows.
#include "payroll/PayrollFixture.h"
#include "payroll/PdfText.h"
#include "payroll/core/PayrollRun.h"
#include "calendar/core/SolarDate.h"
#include "payroll/core/PayslipPrints.h"
#include "reports/engine/core/PageModel.h"
#include "support/TestHome.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace payroll_test;
using PayslipPrints::Kind;

namespace {

QString itemText(const rpt::Page &page, const QString &name)
{
    for (const rpt::PageItem &item : page.items)
        if (item.name == name)
            return item.plainText();
    return QStringLiteral("<none>");
}

qint64 grouped(const QString &text)
{
    return QString(text).remove(u',').toLongLong();
}

} // namespace

// The tests share one database, seeded and paid once in initTestCase, and then only read it. Each
// test opens its own list query, builds a report from it and checks either the prepared page items
// or the text of the written PDF. A test that changed a payslip would disturb the ones that run
// after it.
class TestPayslipPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot once before the others and skips them if it fails.
    void initTestCase();
    void printsRenderWithTheirTexts_data();
    void printsRenderWithTheirTexts();
    void wageListSumsAreTheSumsOfItsRows();
    void singlePayslipIsTheSelectedRow();
    void payslipSaysItsRangeAndCutsNoCaption();

private:
    // Set in initTestCase and kept for the whole run, because m_demo holds keys and dates that
    // have a meaning only in this home's database.
    std::unique_ptr<TestHome> m_home;
    // Takes the written PDFs and is removed with them when the test object goes.
    QTemporaryDir m_dir;
    DemoCompany m_demo;
};

void TestPayslipPrints::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    m_demo = seedDemoCompany(m_home->dm());
    TPayrollRunRequest r;
    r.workingTimeId = m_demo.period;
    r.workingShiftId = m_demo.shift;
    r.fromDate = m_demo.from;
    r.toDate = m_demo.to;
    // Three saved payslips are the ground for the later numbers: three pages in the run of
    // payslips, three rows in the wage list, and a second row to select.
    QCOMPARE(RunPayroll(m_home->dm(), r).saved.size(), 3);
}

void TestPayslipPrints::printsRenderWithTheirTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Heading and footer texts expected in all four prints; the rows below add their own captions
    // to them.
    const QStringList frame = {"شرکت نمونه رستیوال", "تاريخ چاپ :", "ساعت چاپ :", "شماره صفحه :",
                               "نشانی: تهران، خیابان نمونه"};
    // The kind is passed as an int because the column is declared so, and the test casts it back.
    // The numbers at the end of a row are pages, width and height, the last two in millimetres.
    QTest::newRow("financial summary")
        << int(Kind::Mali)
        << frame + QStringList{"((گزارش اطلاعات مالی))", "ردیف", "کد کارمند", "نام ونام خانوادگی", "تاریخ شروع",
                               "تاریخ پایان", "جمع حقوق و مزایا", "جمع کسورات", "جمع کل حقوق", ": جمع کل", "(تومان)",
                               "رضایی", "1403/01/02"}
        << 1 << 279.4 << 215.9;
    QTest::newRow("wage list")
        << int(Kind::DastMozdList)
        << frame + QStringList{"((لیست حقوق و دستمزد کارکنان))", "حقوق و مزایا", "کسورات", "حقوق پایه", "حق مسکن",
                               "خواروبار", "حق اولاد", "پایه سنوات", "اضافه کار", "پاداش", "بیمه", "غیبت",
                               ": جمع کل", "(تومان)",
                               // captions wrapped over two lines in their narrow columns
                               "سایر", "اضافات", "کسورات", "مانده قابل", "پرداخت"}
        << 1 << 279.4 << 215.9;
    const QStringList blocks = {"((فیش حقوقی))", "مشخصات پرسنلی", ": کد کارمندی", ": نام کارمند", ": کد ملی",
                                ": شماره بیمه", ": واحد سازمانی", ": سمت", ": شماره حساب", ": شماره کارت",
                                "وضعیت کارکرد", ":تعداد روز مرخصی", " : مدت مرخصی ساعتی", " : تعدا روز ماموریت",
                                " : ماموریت ساعتی", " : تعداد روز غیبت", " : ساعات اضافه کار", " : ساعات کسر کار",
                                "شرح پرداختی ها", ": پایه حقوق", ": پایه سنوات", ": حق اولاد", ": حق مسکن",
                                ": خواروبار", ": پاداش تولید", ": سایر اضافات", ": ماموریت روزانه", ": اضافه کار",
                                ": اضافه کار - تعطیل", ": حقوق و مزایا", "شرح کسورات", ": حق بیمه", ": کسر مساعده",
                                ": سایر کسورات", ": مبلغ وام", ": کسر کار", ": غیبت", ": کسورات",
                                "خالص حقوق دریافتی :", "با تشکر" /* absent: the run writes no note */};
    // Both payslip prints expect the same texts. The note is the last entry of the blocks and is
    // dropped here, so a caption added to that list has to go before it, or it would be dropped in
    // its place.
    QStringList fish = frame + blocks;
    fish.removeLast();
    QTest::newRow("payslip") << int(Kind::Fish) << fish << 1 << 220.0 << 279.4;
    // One page for each of the three saved payslips, as wide as the single payslip but lower.
    QTest::newRow("run of payslips") << int(Kind::GroupFish) << fish << 3 << 220.0 << 170.0;
}

void TestPayslipPrints::printsRenderWithTheirTexts()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    TQuery list(m_home->dm());
    // The second argument is left empty here, and the list then has to hold the whole table: the
    // wage list test compares its rows with sums taken over Fasical_tbl without a condition.
    PrepareFasicalList(list, {});
    list.open();
    const Kind k = Kind(kind);
    // The last argument is the row of the list to print, counted from 1;
    // singlePayslipIsTheSelectedRow passes 2 together with moveTo(2).
    const rpt::Report report = PayslipPrints::MakeReport(m_home->dm(), k, PayslipPrints::Template(k), list, 1);
    const rpt::PreparedReport pages = report.prepare();
    QTEST(pages.pageCount(), "pages");
    QFETCH(double, width);
    QFETCH(double, height);
    // Sizes are compared in whole tenths of a millimetre, 279.4 as 2794, so rounding noise in the
    // doubles doesn't fail the test.
    QCOMPARE(qRound(pages.pages.first().widthMm * 10), qRound(width * 10));
    QCOMPARE(qRound(pages.pages.first().heightMm * 10), qRound(height * 10));

    // The report name keeps the files of the different kinds apart in the shared directory.
    const QString pdf = m_dir.filePath(PayslipPrints::ReportName(k) + QStringLiteral(".pdf"));
    QString error;
    QVERIFY2(rpt::writePdf(pages, pdf, &error), qPrintable(error));
    // The texts are looked up in the finished file and not in the page items, so a caption that
    // gets lost while the PDF is written is noticed too.
    const QString text = pdfText(pdf);
    for (const QString &t : texts)
        QVERIFY2(holds(text, t), qPrintable(QStringLiteral("%1 is not in the PDF").arg(t)));
    // Today's solar date in MemoDate.
    QCOMPARE(itemText(pages.pages.first(), QStringLiteral("MemoDate")), Date_CurrentDate(dbSolar));
}

void TestPayslipPrints::wageListSumsAreTheSumsOfItsRows()
{
    TQuery list(m_home->dm());
    PrepareFasicalList(list, {});
    list.open();
    const rpt::PreparedReport pages =
        PayslipPrints::MakeReport(m_home->dm(), Kind::DastMozdList, PayslipPrints::Template(Kind::DastMozdList), list, 1)
            .prepare();
    // Only the first page is read, so the rows and their totals must all be on it; the row count
    // below fails if some have moved to a second page.
    const rpt::Page &page = pages.pages.first();
    // Column i of the template (counted from the row number) and the field it shows.
    const QList<QPair<int, QString>> columns = {
        {3, "TotalBaseSalary"}, {4, "HomeSallery"}, {5, "Grocery"}, {6, "ChildSallery"}, {7, "TotalBaseYears"},
        {8, "PriceEzafekar"}, {9, "TotalReward"}, {10, "OtherAdd"}, {11, "TotalBimeSallery"}, {12, "PriceGhayBat"},
        {13, "OtherFraction"}, {14, "TotalPrice"}};
    // Two comparisons per column: the printed rows added up against the database, then the printed
    // total against the same database sum. A mistake in the rows and one in the footer therefore
    // show up separately.
    for (const auto &[column, field] : columns) {
        qint64 fromRows = 0;
        int rows = 0;
        // The whole name is compared, so Memo1 followed by other digits is not taken for a shorter
        // number.
        for (const rpt::PageItem &item : page.items)
            if (item.name == QStringLiteral("Memo%1").arg(column)) {
                fromRows += grouped(item.plainText());
                ++rows;
            }
        // Without this count a wrong item name would go unnoticed in a column whose database sum
        // is 0, since no rows also add up to 0.
        QCOMPARE(rows, 3);
        // The field name is put into the SQL text because a column name can't be bound as a
        // parameter.
        const qint64 fromDatabase = m_home->dm().scalar(QStringLiteral("SELECT SUM(%1) FROM Fasical_tbl").arg(field)).toLongLong();
        QCOMPARE(fromRows, fromDatabase);
        QCOMPARE(grouped(itemText(page, QStringLiteral("Total%1").arg(column))), fromDatabase);
    }
    // The absences are priced: the footer under "غیبت" is not zero.
    QVERIFY(grouped(itemText(page, QStringLiteral("Total12"))) > 0);
}

void TestPayslipPrints::singlePayslipIsTheSelectedRow()
{
    TQuery list(m_home->dm());
    PrepareFasicalList(list, {});
    list.open();
    // The query itself is moved to the row that is printed, because the comparisons below read the
    // expected amounts from its current row. This position and the row passed to MakeReport have
    // to stay equal.
    QVERIFY(list.moveTo(2));
    const rpt::PreparedReport pages =
        PayslipPrints::MakeReport(m_home->dm(), Kind::Fish, PayslipPrints::Template(Kind::Fish), list, 2).prepare();
    QCOMPARE(pages.pageCount(), 1);
    const rpt::Page &page = pages.pages.first();
    QCOMPARE(itemText(page, QStringLiteral("PersonnelValue1")), QStringLiteral("102"));
    QCOMPARE(itemText(page, QStringLiteral("PersonnelValue2")), QStringLiteral("احمدی"));
    // The net, the sum of payments and the sum of deductions are compared with the stored columns
    // of the same row, so the print has to show what was saved.
    QCOMPARE(grouped(itemText(page, QStringLiteral("MemoNet"))), list.asInteger(QStringLiteral("TotalPrice")));
    QCOMPARE(grouped(itemText(page, QStringLiteral("PaymentsValue12"))), list.asInteger(QStringLiteral("PositivePrice")));
    QCOMPARE(grouped(itemText(page, QStringLiteral("DeductionsValue7"))), list.asInteger(QStringLiteral("NegativePrice")));
}

// The leave caption of the payslip fits its cell (" : مدت مرخصی ساعتی" was cut to "مدت مرخصی
// ساع"), and the payslip names the dates it pays.
void TestPayslipPrints::payslipSaysItsRangeAndCutsNoCaption()
{
    for (const Kind k : {Kind::Fish, Kind::GroupFish}) {
        TQuery list(m_home->dm());
        PrepareFasicalList(list, {});
        list.open();
        const rpt::PreparedReport pages =
            PayslipPrints::MakeReport(m_home->dm(), k, PayslipPrints::Template(k), list, 1).prepare();
        const rpt::Page &page = pages.pages.first();
        // The loop checks nothing if the caption is not found, so finding it is verified
        // separately.
        bool seen = false;
        for (const rpt::PageItem &item : page.items)
            if (item.type == rpt::PageItem::Text && item.plainText().contains(QStringLiteral("مدت مرخصی ساعتی"))) {
                seen = true;
                // The clip flag of the page item is checked because a cut caption can't be told
                // from its text, which is complete in the item either way.
                QVERIFY2(!item.clip, qPrintable(item.plainText()));
            }
        QVERIFY(seen);
        QCOMPARE(itemText(page, QStringLiteral("MemoRange")),
                 QStringLiteral("بازه پرداخت : از %1 تا %2").arg(m_demo.from, m_demo.to));
    }
}

int main(int argc, char *argv[])
{
    // Qt needs a GUI application object before fonts can be used, and laying out the reports uses
    // them. No widgets are shown, so QApplication is not needed.
    QGuiApplication app(argc, argv);
    TestPayslipPrints test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_payslip_prints.moc"
