// The built-in templates of the overall, leave and mission, financial, personnel and attendance
// reports: each passes the engine's checks, fits its page, and renders from real searches to a
// PDF whose fixed texts (title, captions, column heads) can be read back.
#include "attendance/core/AttendanceReport.h"
#include "finance/core/FinancialReport.h"
#include "leave/LeaveTestSupport.h"
#include "leave/core/AbsenceReports.h"
#include "payroll/PdfText.h"
#include "personnel/core/PersonnelReport.h"
#include "reports/core/OverallReport.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/Report.h"
#include "support/TestHome.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace leave_test;

namespace {

// One row of the table behind rendersToPdf: a template, the search that feeds it, and what the
// finished PDF must show. Both functions are stored rather than run, because the table is also
// built while the rows are named, when there is no database yet.
struct Case {
    std::function<rpt::ReportTemplate()> make;
    // Called after the test has stored its leave, mission and attendance records, so the searches
    // have rows to find. World is needed by the overall report, which searches by its period and
    // shift.
    std::function<QVector<rpt::DatasetPtr>(TDM &, World &)> data;
    // Serves as the row label, as the name the template must carry and as the file name of a kept
    // PDF, so it must be unique and match the template exactly.
    QString name;
    // The test compares this with "landscape" alone; another spelling would count as portrait.
    QString page;        // "portrait" / "landscape"
    QStringList texts;   // fixed texts the PDF must hold
};

// Builds the table anew on each call. The order must not depend on anything outside, since a row
// is found again by its index in a second call.
QVector<Case> cases()
{
    // Gives a search for one person's history. The inner lambda copies the subject, as it runs
    // long after this call has returned. Two datasets come back because the history template
    // prints hourly and daily records as separate lists.
    const auto history = [](TAbsenceSubject s) {
        return [s](TDM &dm, World &) -> QVector<rpt::DatasetPtr> {
            TAbsenceFilter f;
            f.byPerson = true;
            f.PersonalCode = 1001;
            const TAbsenceHistory h = AbsenceHistory(dm, AbsenceKindInfo(s), f);
            return {h.hourly, h.daily};
        };
    };
    // An empty filter searches everyone. The overall and the short template of a subject share
    // this one list and differ in layout only.
    const auto list = [](TAbsenceSubject s) {
        return [s](TDM &dm, World &) -> QVector<rpt::DatasetPtr> {
            return {AbsenceReportList(dm, AbsenceKindInfo(s), TAbsenceFilter{})};
        };
    };
    using P = TAbsenceReportPair;
    using S = TAbsenceSubject;
    return {
        {[] { return AbsenceReportTemplate(P::History, S::Leave); }, history(S::Leave), "rptLeave", "portrait",
         {"((گزارش سوابق مرخصی کارمندان))", "لیست مرخصی های روزانه", "لیست مرخصی های ساعتی", ": نام کارمند", "تعداد روز", "مدت زمان"}},
        {[] { return AbsenceReportTemplate(P::History, S::Mission); }, history(S::Mission), "rptMission", "portrait",
         {"((گزارش سوابق ماموریت کارمندان))", "لیست ماموریت های روزانه", "نوع ماموریت"}},
        {[] { return AbsenceReportTemplate(P::Overall, S::Leave); }, list(S::Leave), "rptLeaveKol", "landscape",
         {"((گزارش مرخصی کارمندان))", ": نام دوره", ": نام شیفت", "( مرخصی روزانه )", "تعداد روز"}},
        {[] { return AbsenceReportTemplate(P::Overall, S::Mission); }, list(S::Mission), "rptMissionKol", "landscape",
         {"((گزارش ماموریت کارمندان))", "( ماموریت روزانه )", "تاریخ ماموریت"}},
        {[] { return AbsenceReportTemplate(P::Short, S::Leave); }, list(S::Leave), "rptLeaveShort", "portrait",
         {"((گزارش مرخصی کارمندان))", "مجموع مرخصی های ساعتی", "نام شیفت"}},
        {[] { return AbsenceReportTemplate(P::Short, S::Mission); }, list(S::Mission), "rptMissionShort", "portrait",
         {"((گزارش خلاصه ماموریت کارمندان))", "مجموع ماموریت های روزانه"}},
        {&OverallReportTemplate,
         [](TDM &dm, World &w) -> QVector<rpt::DatasetPtr> {
             // The report must be run before its rows are fetched: the run gets the person,
             // period, shift and dates, while OverallReportRows gets the database module alone.
             // Dates are numbers here, so 14030101 is 1403/01/01, and the range to 14031229 takes
             // in every record the test stores.
             RunOverallReport(dm, {1001, w.period, w.shift, 14030101, 14031229});
             return {OverallReportRows(dm)};
         },
         "rptKoli", "landscape", {"((گزارش کلی کارمندان))", "مجموع مرخصی روزانه", "مجموع کسر کار"}},
        {&FinancialReportTemplate,
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {FinancialReport(dm, {}).rows}; },
         "rptFinansial", "portrait", {"((گزارش لیست اطلاعات مالی))", "شماره برگه", "نوع کارکرد"}},
        {&AttendanceReportTemplate,
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {AttendanceReport(dm, {})}; },
         "rptPersonalAttendance", "landscape", {"((گزارش حضور و غیاب کارمندان))", "کسر کار", "اضافه کار"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::List1); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelReport(dm, {}).rows}; },
         "rptPersonalInfo1", "landscape", {"((لیست کارمندان))", "واحد سازمانی", "مدرک تحصیلی"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::List2); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelReport(dm, {}).rows}; },
         "rptPersonalInfo2", "landscape", {"((لیست کارمندان))", "نام پدر", "شماره حساب"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::Card); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelRow(*PersonnelReport(dm, {}).rows, 0)}; },
         "rptPersonalList", "portrait", {"((لیست کارمندان))", "وضعیت تاهل :", "کسر مساعده :"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::Cards); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelReport(dm, {}).rows}; },
         "rptPersonalGroupList", "portrait", {"((لیست کارمندان))", "نوع استخدامی :"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::Contract); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelReport(dm, {}).rows}; },
         "rptPersonalContract", "portrait", {"قرارداد کار موقت", "امضاء کارفرما", "امضاء کارگر", "شرکت نمونه"}},
        {[] { return PersonnelReportTemplate(TPersonnelPrint::LabourContract); },
         [](TDM &dm, World &) -> QVector<rpt::DatasetPtr> { return {PersonnelReport(dm, {}).rows}; },
         "rptPersonalContractNew", "portrait",
         {"مشخصات کارفرما", "مشخصات کارگر", "نوع قرار داد", "مزد مبنا ماهانه", "جمع مزد مبنا", "عائله مندي",
          "جمع كل مزد و مزاياي ماهانه", "امضاء و اثر انگشت كارگر:", "شرکت نمونه"}},
    };
}

} // namespace

class TestReportTemplates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Passes an index instead of the case itself; rendersToPdf calls cases() again and takes the
    // entry at that place. For example, index 0 is rptLeave in both calls.
    void rendersToPdf_data()
    {
        QTest::addColumn<int>("index");
        const QVector<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }

    // Runs one case from template to PDF text against a fresh database. The template checks come
    // before rendering, so a broken template fails with the engine's own message and not as a
    // missing caption later.
    void rendersToPdf()
    {
        QFETCH(int, index);
        const Case c = cases().at(index);
        TestHome home;
        TDM &dm = home.dm();
        World w(dm);
        // The two contract cases look for this company name in their PDF. It has to be stored
        // before the settings dataset is made further down.
        dm.exec(QStringLiteral("UPDATE Setting SET CompanyName = ?"), {QStringLiteral("شرکت نمونه")});
        // These records give the searches something to print. Their dates all fall in 1403, inside
        // the range of the overall report.
        AddLeave(dm, w.hourly("1403/01/10", "08:00", "10:30"));
        AddLeave(dm, w.daily("1403/02/01", "1403/02/03"));
        AddMission(dm, w.daily("1403/03/01", "1403/03/02"));
        addAttendance(dm, 1001, w.period, w.shift, QStringLiteral("1403/01/05"));

        const rpt::ReportTemplate t = c.make();
        // Ties the case to its template: a wrong TPersonnelPrint or report pair in the table shows
        // up here, before the page is compared.
        QCOMPARE(t.name, c.name);
        QString error;
        QVERIFY2(rpt::validateTemplate(t, &error), qPrintable(error));
        QVERIFY2(rpt::fitsPageWidth(t, &error), qPrintable(error));
        QCOMPARE(t.page.landscape, c.page == u"landscape");

        rpt::Report report(t);
        // The case's own datasets go in first, then the settings; prepare() must come after both,
        // as it lays out the pages from what the report holds by then.
        for (const rpt::DatasetPtr &d : c.data(dm, w))
            report.addDataset(d);
        report.addDataset(rpt::settingsDataset(dm));
        const rpt::PreparedReport pages = report.prepare();
        QVERIFY(pages.pageCount() >= 1);
        // The folder and the PDF in it are deleted when the test function ends, which is why a
        // copy is needed to look at the pages.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(rpt::writePdf(pages, pdf, &error));
        // Set KEEP_PDF_DIR to an existing folder to keep each PDF under its case name. QFile::copy
        // does not replace a file that is already there, so clear the folder between runs.
        if (qEnvironmentVariableIsSet("KEEP_PDF_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("KEEP_PDF_DIR") + u'/' + c.name + QStringLiteral(".pdf"));
        const QString text = payroll_test::pdfText(pdf);
        // Each text is looked for in the whole PDF; the failure message quotes just the first 600
        // characters to stay readable.
        for (const QString &fixed : c.texts)
            QVERIFY2(payroll_test::holds(text, fixed), qPrintable(fixed + QStringLiteral(" not in: ") + text.left(600)));
    }
};

QTEST_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
