// The windows of the social-security list: the "بیمه" tab of the settings (its checks and its
// save) and the list window (the refusal shown with the person named, the skipped worker,
// the grid and totals, the pair written into the chosen folder, the print on A4 landscape).
#include "insurance/DbfReader.h"
#include "insurance/ui/InsuranceListWindow.h"
#include "insurance/ui/InsuranceSettingsPage.h"
#include "payroll/PdfText.h"
#include "payroll/core/Fasical.h"
#include "personnel/core/PersonalInfo.h"
#include "reports/engine/core/PageModel.h"
#include "reports/engine/ui/PreviewPort.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "support/Typing.h"
#include "common/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stores one employee and a payslip for 1404/02 through the subsystems' own insert routines. The
// insurance number, national code and pay are the same for everyone seeded here, so in the list
// test an empty jobCode is what sets the incomplete person apart.
void addPerson(TDM &dm, int code, const QString &name, const QString &lastName, const QString &jobCode)
{
    TPersonalMaper m;
    m.PersonalCode = code;
    m.Name = name;
    m.LastName = lastName;
    m.EnsuranceNum = QStringLiteral("87654321");
    m.NationalCode = QStringLiteral("0076543210");
    m.JobCode = jobCode;
    m.Sex = QStringLiteral("زن");
    InsertPersonal(dm, m);
    TPayslipRequest r;
    r.personalCode = code;
    r.workingTimeId = 1;
    r.workingShiftId = 1;
    r.fromDate = QStringLiteral("1404/02/01");
    r.toDate = QStringLiteral("1404/02/31");
    TPayFigures f;
    // BaseSalary and BaseYears are daily amounts, 3,500,000 + 70,000 = 3,570,000 a day, while
    // RightOfHome and Beans add 20,000,000 once for the month. The list test repeats this sum, so
    // changing a figure here means changing its expected totals too.
    f.BaseSalary = 3'500'000;
    f.BaseYears = 70'000;
    f.RightOfHome = 9'000'000;
    f.Beans = 11'000'000;
    TPayslipQuantities q;
    // Matches the 31 days between fromDate and toDate and the day total the window must show.
    q.daysWorked = 31;
    InsertFasical(dm, ComputePayslip(r, f, q));
}

} // namespace

// Each test makes its own TestHome, so settings and payslips never carry over from one to another.
// The recorders are created before the window or page acts, since the tests read messages and
// previews back from them.
class TestInsuranceWindows : public QObject {
    Q_OBJECT

private slots:
    // Goes from the defaults of a new home through two refusals by check() to a save. check()
    // returns false and leaves its reason in the recorded messages; save() is called only after it
    // has passed.
    void settingsTab()
    {
        TestHome home;
        RecordingMessages messages;
        TInsuranceSettingsPage page(home.dm());
        page.load();
        QCOMPARE(page.edtWorkerShare->text(), QStringLiteral("7"));
        QCOMPARE(page.edtEmployerShare->text(), QStringLiteral("20"));
        QCOMPARE(page.edtUnemploymentShare->text(), QStringLiteral("3"));
        QCOMPARE(page.edtListNumber->text(), QStringLiteral("01"));
        // Row 2 is the third and last year; column 0 holds the year and column 1 its daily
        // ceiling, shown with thousands separators.
        QCOMPARE(page.grdCeilings->rowCount(), 3);
        QCOMPARE(page.grdCeilings->item(2, 0)->text(), QStringLiteral("1404"));
        QCOMPARE(page.grdCeilings->item(2, 1)->text(), QStringLiteral("24,245,592"));

        // Typed in Persian digits on purpose: the settings loaded at the end must hold the ASCII
        // digits 1234567890.
        typeText(page.edtWorkshopCode, QStringLiteral("۱۲۳۴۵۶۷۸۹۰"));
        typeText(page.edtWorkshopName, QStringLiteral("کارگاه نمونه"));
        // Emptied first so that the default 7 does not mix with the typed 101, which is one above
        // the highest share the message allows.
        page.edtWorkerShare->clear();
        typeText(page.edtWorkerShare, QStringLiteral("101"));
        QVERIFY(!page.check());
        QCOMPARE(messages.lastText(), QStringLiteral("لطفا سهم را به صورت عددی صحیح از 0 تا 100 وارد نمایید"));
        // With a valid share back in place, the next refusal can come only from the ceilings.
        page.edtWorkerShare->setText(QStringLiteral("7"));

        // The new row takes the year after the last one, 1404 + 1 = 1405. Its ceiling still has to
        // be filled in, and check() refuses the page until it is.
        page.btnAddCeilingYear->click();
        QCOMPARE(page.grdCeilings->rowCount(), 4);
        QCOMPARE(page.grdCeilings->item(3, 0)->text(), QStringLiteral("1405"));
        QVERIFY(!page.check());
        QVERIFY(messages.lastText().contains(QStringLiteral("سقف دستمزد روزانه")));
        page.grdCeilings->item(3, 1)->setText(QStringLiteral("۳۰,۰۰۰,۰۰۰"));
        QVERIFY(page.check());
        page.save();

        // Loaded from the database rather than read from the page, which proves that save() wrote
        // the values. A missing year would give 0 through value_or and fail the comparison; 1404
        // is compared as well to show that adding a year leaves the earlier ceiling alone.
        const TInsuranceSettings s = LoadInsuranceSettings(home.dm());
        QCOMPARE(s.workshopCode, QStringLiteral("1234567890"));
        QCOMPARE(s.workshopName, QStringLiteral("کارگاه نمونه"));
        QCOMPARE(s.ceilingOf(1405).value_or(0), 30'000'000);
        QCOMPARE(s.ceilingOf(1404).value_or(0), 24'245'592);
    }

    // The stages build on one another in a single window: a refused list, the same list with the
    // incomplete worker skipped, the written pair, then the print.
    void listWindowWritesAndPrints()
    {
        TestHome home;
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        TDM &dm = home.dm();
        // SetInsuranceSetting returns an error text, so an empty string means the value was
        // stored.
        QCOMPARE(SetInsuranceSetting(dm, QStringLiteral("insurance.workshopCode"), QStringLiteral("5566778899")), QString());
        QCOMPARE(SetInsuranceSetting(dm, QStringLiteral("insurance.workshopName"), QStringLiteral("کارگاه آزمون")), QString());
        addPerson(dm, 11, QStringLiteral("زهرا"), QStringLiteral("کاظمی"), QStringLiteral("241101"));
        addPerson(dm, 12, QStringLiteral("لیلا"), QStringLiteral("بی‌شغل"), QString());

        TfrmInsuranceList window(dm);
        window.show();
        // The key clicks and the isVisible() check below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.spnYear->setValue(1404);
        // The index counts from zero, so 1 is month 02, the month of the seeded payslips.
        window.cmbMonth->setCurrentIndex(1);
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(window.memProblems->isVisible());
        QVERIFY(window.memProblems->toPlainText().contains(QStringLiteral("لیلا بی‌شغل")));
        QVERIFY(window.memProblems->toPlainText().contains(QStringLiteral("کد شغل")));

        // Writing a list that has problems is refused with them.
        QTemporaryDir out;
        window.edtFolder->setText(out.path());
        window.btnWrite->click();
        QVERIFY(messages.lastText().contains(QStringLiteral("لیلا بی‌شغل")));
        // A refusal must come before any output: not even one file of the pair may be left in the
        // folder.
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());

        window.chbSkipIncomplete->setChecked(true);
        window.btnSearch->click();
        QCOMPARE(window.dbgInsurance->model()->rowCount(), 1);
        QCOMPARE(window.lblWorkers->text(), QStringLiteral("1"));
        QCOMPARE(window.lblDays->text(), QStringLiteral("31"));
        // 3,570,000 * 31 + 20,000,000 = 130,670,000. The daily rate is below the 1404 ceiling of
        // 24,245,592, so nothing is cut off.
        const qint64 insurable = 3'570'000LL * 31 + 20'000'000;
        QCOMPARE(window.lblInsurable->text(), FormatMoney(insurable));
        // Adding 50 before the integer division by 100 rounds to the nearest whole amount: 7
        // percent of 130,670,000 is 9,146,900 and 20 percent is 26,134,000.
        QCOMPARE(window.lblWorkerShare->text(), FormatMoney((insurable * 7 + 50) / 100));
        QCOMPARE(window.lblEmployerShare->text(), FormatMoney((insurable * 20 + 50) / 100));
        // Skipping is not silent: the problems box still says that someone was set aside.
        QVERIFY(window.memProblems->toPlainText().contains(QStringLiteral("کنار گذاشته")));

        window.btnWrite->click();
        QCOMPARE(messages.lastIcon(), mtOk);
        QVERIFY(messages.lastText().contains(QStringLiteral("(1 نفر)")));
        const dbf_test::Table kar = dbf_test::read(out.filePath(QStringLiteral("DSKKAR00.DBF")));
        const dbf_test::Table wor = dbf_test::read(out.filePath(QStringLiteral("DSKWOR00.DBF")));
        QVERIFY2(kar.error.isEmpty() && wor.error.isEmpty(), qPrintable(kar.error + wor.error));
        QCOMPARE(wor.records.size(), 1);
        QCOMPARE(wor.text(0, "DSW_JOB"), QByteArray("241101"));
        // Checks the two files against each other and against the rules, given the worker's share
        // of 7 percent and the ceiling of 1404; an empty result means no rule is broken.
        QVERIFY(dbf_test::ruleProblems(kar, wor, 7, 24'245'592).isEmpty());

        // The print: A4 landscape, the title, the heading with the month and the worker.
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 1);
        const rpt::PreparedReport &pages = preview.shown.first();
        QVERIFY(pages.pageCount() >= 1);
        QCOMPARE(qRound(pages.pages.first().widthMm), 297);   // A4 landscape
        QCOMPARE(qRound(pages.pages.first().heightMm), 210);
        const QString pdf = out.filePath(QStringLiteral("list.pdf"));
        // The PDF goes into the same temporary folder and is removed with it. Reading its text
        // back shows what reaches the paper, not just what the page model holds.
        QVERIFY(rpt::writePdf(pages, pdf));
        const QString text = payroll_test::pdfText(pdf);
        for (const QString &t : {QStringLiteral("((لیست بیمه تامین اجتماعی))"), QStringLiteral("کاظمی"),
                                 QStringLiteral("1404/02"), QStringLiteral("5566778899"), QStringLiteral("241101")})
            QVERIFY2(payroll_test::holds(text, t), qPrintable(t + QStringLiteral(" is not in the PDF")));
    }

    // No payslip is seeded here, and print is pressed without a search before it. The button alone
    // must find the month empty, open no preview, and name the month, index 5 being 1404/06.
    void emptyMonthPrintsNothing()
    {
        TestHome home;
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        TfrmInsuranceList window(home.dm());
        window.show();
        window.spnYear->setValue(1404);
        window.cmbMonth->setCurrentIndex(5);
        window.btnPrint->click();
        QCOMPARE(preview.count(), 0);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QVERIFY(window.memProblems->toPlainText().contains(QStringLiteral("1404/06")));
    }
};

// Widgets need a full QApplication, which the GUI-less main would not create.
QTEST_MAIN(TestInsuranceWindows)
#include "tst_insurancewindows.moc"
