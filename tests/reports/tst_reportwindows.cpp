// The report windows of leave and missions, the overall, financial, personnel and attendance
// reports as a user drives them: captions, searches with their messages, grids and totals, the
// refusal of an empty print, the prints with their named fields, the personnel report's six
// layouts, the person search handing its choice back to the box, and the user's template in
// the home's Report/ folder printed and designed in place of the built-in one.
#include "attendance/ui/AttendanceReportWindow.h"
#include "calendar/ui/SolarDateEdit.h"
#include "finance/FinanceFixture.h"
#include "finance/ui/FinancialReportWindow.h"
#include "leave/LeaveTestSupport.h"
#include "leave/ui/AbsenceReportWindows.h"
#include "personnel/ui/ReportPersonalWindow.h"
#include "reports/engine/core/PrintRegistry.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportDialogs.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/windows/ReportKoliWindow.h"

#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace leave_test;

namespace {

// Compared with the whole text of the last message, so a change of wording in the windows has to
// be repeated here.
const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
const QString MsgChooseEmployee = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");

using Maker = std::function<TfrmBaseWindow *(TDM &)>;

// Looks through the texts of all pages, one text at a time. A phrase that the layout splits over
// two text items is not found, and a report without pages gives false.
bool pageHolds(const rpt::PreparedReport &r, const QString &text)
{
    for (int p = 0; p < r.pageCount(); ++p)
        for (const QString &t : r.texts(p))
            if (t.contains(text))
                return true;
    return false;
}

// Selects by the key stored with the item, not by its position. Without a match the selection
// stays as it was, and with equal keys the last one wins. setCurrentIndex() does not emit
// activated(), so a test that needs the reaction to a user's choice must emit it itself.
void chooseCombo(QComboBox *combo, int key)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == key)
            combo->setCurrentIndex(i);
}

// Stores a leave or mission through SaveAbsence, so the record has to pass the same checks as any
// other save. A failed QVERIFY2 leaves only this helper: the calling test is marked as failed but
// runs on.
void saveOk(TDM &dm, TAbsenceSubject s, const TAbsenceInput &in)
{
    const TAbsenceSave r = SaveAbsence(dm, AbsenceKindInfo(s), in);
    QVERIFY2(r.check.passed() && !r.declined, qPrintable(r.check.message));
}

// Shows the window and waits until it is active. The tests drive the windows with Ctrl+P and
// Ctrl+R, and shortcuts do not fire in an inactive window.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The windows name their print button in one of two ways, and sImage2 is tried first. The result
// is null when neither exists.
QToolButton *printButton(QWidget *w)
{
    if (auto *b = w->findChild<QToolButton *>(QStringLiteral("sImage2")))
        return b;
    return w->findChild<QToolButton *>(QStringLiteral("btnOk"));
}

} // namespace

// Lets a Maker travel in a QVariant, which the test table needs for its column and QFETCH for
// reading it. It has to stand at namespace scope, ahead of the class that uses it.
Q_DECLARE_METATYPE(Maker)

class TestReportWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Supplies the rows for captionsAndEmptyPrint(); Qt Test pairs the two by the _data suffix.
    // Each row carries a function that makes the window, since the window needs a database that
    // exists only while the test runs.
    void captionsAndEmptyPrint_data()
    {
        // Column names and types must match the QFETCH lines of the test; a mismatch shows only at
        // run time.
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("refusesEmpty");
        // Converts the name to QString, because a value streamed into a row must have exactly the
        // type of its column.
        const auto row = [](const char *tag, Maker m, const char *name, const QString &caption, bool refuses) {
            QTest::newRow(tag) << m << QString::fromLatin1(name) << caption << refuses;
        };
        // The last value says whether the window refuses to print an empty result. It is false for
        // the two history windows and the overall report, and true for the other six.
        row("history leave", [](TDM &dm) { return new TfrmReportLeave(dm); }, "frmReportLeave",
            QStringLiteral("سوابق مرخصی کارمندان"), false);
        row("history mission", [](TDM &dm) { return new TfrmReportMission(dm); }, "frmReportMission",
            QStringLiteral("سوابق ماموریت کارمندان"), false);
        row("overall leave", [](TDM &dm) { return new TfrmReportLeaveKol(dm); }, "frmReportLeaveKol",
            QStringLiteral("گزارش کلی مرخصی کارمندان"), true);
        row("overall mission", [](TDM &dm) { return new TfrmReportMissionKol(dm); }, "frmReportMissionKol",
            QStringLiteral("گزارش کلی ماموریت کارمندان"), true);
        row("short leave", [](TDM &dm) { return new TfrmReportLeaveShort(dm); }, "frmReportLeaveShort",
            QStringLiteral("گزارش خلاصه مرخصی کارمندان"), true);
        row("short mission", [](TDM &dm) { return new TfrmReportMissionShort(dm); }, "frmReportMissionShort",
            QStringLiteral("خلاصه گزارش ماموریت کارمندان"), true);
        row("financial", [](TDM &dm) { return new TfrmReportFinancial(dm); }, "frmReportFinancial",
            QStringLiteral("گزارش کارکرد مالی کارمندان"), true);
        row("attendance", [](TDM &dm) { return new TfrmAttendanceReport(dm); }, "frmAttendanceReport",
            QStringLiteral("گزارش حضور و غیاب کارمندان"), true);
        row("overall", [](TDM &dm) { return new TfrmReportKoli(dm); }, "frmReportKoli",
            QStringLiteral("گزارش کلی کارمندان"), false);
    }

    // On an empty database the windows that test for it refuse to print; the others print
    // their frame with no rows.
    void captionsAndEmptyPrint()
    {
        QFETCH(Maker, make);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, refusesEmpty);
        TestHome home;
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        // Declared last, so the window is destroyed first, while the database of home and the
        // doubles that it may call are still alive.
        std::unique_ptr<TfrmBaseWindow> w(make(home.dm()));
        w->show();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
        printButton(w.get())->click();
        if (refusesEmpty) {
            // A refusal needs both halves: the message was shown and no report reached the
            // preview.
            QCOMPARE(messages.lastText(), MsgNothingToPrint);
            QCOMPARE(preview.count(), 0);
        } else {
            QCOMPARE(preview.count(), 1);
            QVERIFY(preview.shown.first().pageCount() >= 1);
        }
    }

    // Follows the history window from a refused search to the printed page, with two hourly and
    // two daily leaves of employee 1001.
    void historySearchAndPrint()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        // The hourly leaves last 2:30 and 1:15, together 03:45. The daily ones count both end
        // days, 3 and 2, together 5. These are the totals expected in the labels below.
        saveOk(dm, TAbsenceSubject::Leave, world.hourly("1403/01/10", "08:00", "10:30"));
        saveOk(dm, TAbsenceSubject::Leave, world.hourly("1403/01/11", "09:00", "10:15"));
        saveOk(dm, TAbsenceSubject::Leave, world.daily("1403/02/01", "1403/02/03"));
        saveOk(dm, TAbsenceSubject::Leave, world.daily("1403/03/01", "1403/03/02"));
        RecordingMessages messages;
        AnsweringPersons persons;
        rpt::RecordingPreview preview;
        TfrmReportLeave w(dm);
        showActive(&w);
        // No employee is chosen yet, so the search stops with a message and the grid stays empty.
        w.btnSearch->click();
        QCOMPARE(messages.lastText(), MsgChooseEmployee);
        QCOMPARE(w.hourlyModel()->rowCount(), 0);

        // The double stands in for the person dialog. Clicking the picker's button returns this
        // code at once, without a window to operate.
        persons.answer = 1001;
        w.picker->btnSearchPersonal->click();
        QCOMPARE(w.picker->edtPersonalCode->text(), QStringLiteral("1001"));
        // Ctrl+R runs the search, as the button does.
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.lblHour->text(), QStringLiteral("03:45"));
        QCOMPARE(w.lblDay->text(), QStringLiteral("5"));
        QCOMPARE(w.dbgHourly->model()->rowCount(), 2);
        QCOMPARE(w.dbgDaily->model()->rowCount(), 2);
        QCOMPARE(w.dbgHourly->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("نوع مرخصی"));

        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 1);
        // The reference points into the recorder's list, so it is used before anything else is
        // printed.
        const rpt::PreparedReport &r = preview.shown.first();
        QVERIFY(pageHolds(r, QStringLiteral("((گزارش سوابق مرخصی کارمندان))")));
        QVERIFY(pageHolds(r, QStringLiteral("03:45")));
        QVERIFY(pageHolds(r, QStringLiteral("رضایی")));
        QVERIFY(pageHolds(r, QStringLiteral("لیست مرخصی های ساعتی")));
        QVERIFY(pageHolds(r, QStringLiteral("1403/02/01")));
        // The length of the first hourly leave alone, which shows that the rows are printed and
        // not just the total.
        QVERIFY(pageHolds(r, QStringLiteral("02:30")));
    }

    // Ctrl+P before any search prints every record of everyone; after a search, the result.
    void overallListPrint()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        saveOk(dm, TAbsenceSubject::Mission, world.hourly("1403/01/10", "08:00", "10:30"));
        // The helper of world makes records for employee 1001, so the one for 1002 is built with
        // the free function, which takes the code.
        saveOk(dm, TAbsenceSubject::Mission, daily(1002, world.period, world.shift, "1403/01/20", "1403/01/22"));
        RecordingMessages messages;
        AnsweringPersons persons;
        rpt::RecordingPreview preview;
        TfrmReportMissionKol w(dm);
        showActive(&w);
        w.sImage2->click();
        QCOMPARE(preview.count(), 1);
        // Nothing was searched before, so this print had to load the list itself: one mission of
        // each employee.
        QCOMPARE(w.listModel()->rowCount(), 2);
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("((گزارش ماموریت کارمندان))")));

        persons.answer = 1002;
        w.picker->btnSearchPersonal->click();
        // The tick switches the date range on; the two dates below are its limits.
        w.dates->chbDate->setChecked(true);
        w.dates->edtDateFrom->setText(QStringLiteral("1403/01/21"));
        w.dates->edtDateTo->setText(QStringLiteral("1403/01/30"));
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 2);
        QCOMPARE(w.listModel()->rowCount(), 1);
        // The mission runs from 01/20 to 01/22 and the range begins on 01/21. Overlapping the
        // range is enough to be listed, and the printed start stays 01/20, not cut to the range.
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("1403/01/20")));

        // One day after the mission ends, so nothing overlaps any more. The print is refused and
        // the preview count stays at 2.
        w.dates->edtDateFrom->setText(QStringLiteral("1403/01/23"));
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), MsgNothingToPrint);
        QCOMPARE(preview.count(), 2);
    }

    // The overall report asks for employee, period and shift in this order and reports the first
    // one that is missing. The test fills them in one by one and searches after each to meet every
    // message.
    void overallReportWindow()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        // Crosses a month end on purpose: four days fall in month 01, which has 31, and three in
        // month 02.
        saveOk(dm, TAbsenceSubject::Leave, world.daily("1403/01/28", "1403/02/03"));
        RecordingMessages messages;
        AnsweringPersons persons;
        rpt::RecordingPreview preview;
        TfrmReportKoli w(dm);
        showActive(&w);
        w.btnSearch->click();
        QCOMPARE(messages.lastText(), MsgChooseEmployee);
        persons.answer = 1001;
        w.picker->btnSearchPersonal->click();
        w.btnSearch->click();
        QCOMPARE(messages.lastText(), QStringLiteral("انتخاب دوره کاری الزامی میباشد"));
        chooseCombo(w.cmbWorkingTime, world.period);
        w.btnSearch->click();
        QCOMPARE(messages.lastText(), QStringLiteral("انتخاب شیفت کاری الزامی میباشد"));
        chooseCombo(w.cmbWorkingShift, world.shift);
        w.edtDateFrom->setText(QStringLiteral("1403/02/01"));
        w.edtDateTo->setText(QStringLiteral("1403/02/31"));
        w.btnSearch->click();
        // Searching twice must still leave one row. The result goes through a scratch table, so a
        // search that did not empty it first would show two.
        w.btnSearch->click();
        QCOMPARE(w.gridModel()->rowCount(), 1);
        // Only the days inside the range count: of the seven days from 01/28 to 02/03, the search
        // from 02/01 keeps 3.
        QCOMPARE(w.gridModel()->index(0, 6).data().toInt(), 3);
        // A column without a value is blank rather than 0.
        QCOMPARE(w.gridModel()->index(0, 5).data().toString(), QString());
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 1);
        QVERIFY(pageHolds(preview.shown.first(), QStringLiteral("((گزارش کلی کارمندان))")));
        QVERIFY(pageHolds(preview.shown.first(), QStringLiteral("علی رضایی")));
        // Shown again: the scratch table is emptied.
        w.hide();
        showActive(&w);
        QCOMPARE(w.gridModel()->rowCount(), 0);
    }

    // Searches financial records by sheet number and prints the result, after a number that is not
    // written in digits has been refused.
    void financialReportWindow()
    {
        TestHome home;
        TDM &dm = home.dm();
        finance_test::addPerson(dm, 1, QStringLiteral("رضا"), QStringLiteral("کریمی"));
        const int type = finance_test::addType(dm, QStringLiteral("پاداش"), 0);
        // Records 10 and 11 differ in number and amount, so the printed amount tells which one was
        // found.
        finance_test::addRecord(dm, 10, 1, type, 1500000);
        finance_test::addRecord(dm, 11, 1, type, 2000);
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        TfrmReportFinancial w(dm);
        showActive(&w);
        w.chbSheetNum->setChecked(true);
        // The Persian word for ten, not digits. The upper limit is a valid number, so the message
        // can only come from this box.
        w.edtFromNumber->setText(QStringLiteral("ده"));
        w.edtToNumber->setText(QStringLiteral("11"));
        w.btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("در «شماره برگه از» فقط عدد وارد نمایید"));
        w.edtFromNumber->setText(QStringLiteral("10"));
        w.edtToNumber->setText(QStringLiteral("10"));
        // Ctrl+P searches with the new limits before it prints; no search was clicked in between.
        // Both limits are inclusive, so 10 to 10 finds exactly record 10.
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w.gridModel()->rowCount(), 1);
        QCOMPARE(preview.count(), 1);
        QVERIFY(pageHolds(preview.shown.first(), QStringLiteral("((گزارش لیست اطلاعات مالی))")));
        // Stored as 1500000 and printed with thousands separators.
        QVERIFY(pageHolds(preview.shown.first(), QStringLiteral("1,500,000")));
    }

    // Covers the print menu with its six layouts, the difference between printing one employee and
    // all of them, and the code filter.
    void personnelReportWindow()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        TfrmReportPersonal w(dm);
        showActive(&w);
        QCOMPARE(w.gridModel()->rowCount(), 2);   // everyone at the first show
        QCOMPARE(w.gridModel()->columnCount(), 47);
        // In menu order, since the lists are compared item by item. Moving an entry fails the test
        // just as renaming one does.
        const QStringList printTexts = {QStringLiteral("چاپ لیست - نمونه اول"), QStringLiteral("چاپ لیست - نمونه دوم"),
                                        QStringLiteral("چاپ انتخابی کارمندان"), QStringLiteral("چاپ گروهی کارمندان"),
                                        QStringLiteral("چاپ قرارداد نمونه"), QStringLiteral("چاپ قرار داد بر اساس قانون کار")};
        QStringList shown;
        for (QAction *a : w.printMenu->actions())
            shown << a->text();
        QCOMPARE(shown, printTexts);
        QStringList design;
        // The design menu may also hold hidden actions, so only the visible ones are counted.
        for (QAction *a : w.frame()->designMenu()->actions())
            if (a->isVisible())
                design << a->text();
        QCOMPARE(design.size(), 6);
        QCOMPARE(design.first(), QStringLiteral("طراحی چاپ لیست - نمونه اول"));

        // The single card prints the grid's current employee only; the group prints all.
        w.dbgPersonal->setCurrentIndex(w.gridModel()->index(1, 0));
        w.printLayout(TPersonnelPrint::Card);
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("احمدی")));
        QVERIFY(!pageHolds(preview.shown.last(), QStringLiteral("رضایی")));
        w.printLayout(TPersonnelPrint::Cards);
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("احمدی")));
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("رضایی")));
        w.printLayout(TPersonnelPrint::LabourContract);
        QCOMPARE(preview.shown.last().pageCount(), 2);   // one contract an employee

        w.chbCode->setChecked(true);
        w.edtFromCode->setText(QStringLiteral("1002"));
        // The limits are reversed, 1002 to 1001. They are not swapped, so no code fits and the
        // grid is empty.
        w.edtToCode->setText(QStringLiteral("1001"));
        w.btnSearch->click();
        QCOMPARE(w.gridModel()->rowCount(), 0);
        // Several layouts were printed above, so the refusal is checked against the count at this
        // point and not against a fixed number.
        const int before = preview.count();
        w.printLayout(TPersonnelPrint::List1);
        QCOMPARE(messages.lastText(), MsgNothingToPrint);
        QCOMPARE(preview.count(), before);
        w.edtToCode->setText(QStringLiteral("x"));
        w.btnSearch->click();
        QCOMPARE(messages.lastText(), QStringLiteral("در «کد کارمند از» فقط عدد وارد نمایید"));
    }

    // A design entry loads that layout's user file into the designer; the window prints the
    // designed layout from then on, the other layouts as built.
    void personnelDesignOneLayout()
    {
        TestHome home;
        World world(home.dm());
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        rpt::RecordingReportDialogs dialogs;
        TfrmReportPersonal w(home.dm());
        showActive(&w);
        // Starts from the built-in layout and changes just the title, so the title alone shows
        // whether the user's or the built-in template was printed.
        rpt::ReportTemplate mine = PersonnelReportTemplate(TPersonnelPrint::List2);
        const QString ownTitle = QStringLiteral("((کارکنان شعبه))");
        for (rpt::Band &b : mine.bands)
            for (rpt::ReportObject &o : b.objects)
                if (o.name == u"MemoTitle")
                    o.text = ownTitle;
        // The folder may not exist in a fresh home, and the file can be written only when it does.
        QDir().mkpath(ReportFolder());
        QVERIFY(rpt::saveTemplateFile(UserTemplatePath(QStringLiteral("PersonalInfo2")), mine));

        // The entry actDesign2 belongs to List2, whose file is named PersonalInfo2; action, layout
        // and file name have to keep together.
        w.findChild<QAction *>(QStringLiteral("actDesign2"))->trigger();
        rpt::TfrmReportDesigner *designer = w.frame()->designer();
        QVERIFY(designer);
        QCOMPARE(designer->userFile(), UserTemplatePath(QStringLiteral("PersonalInfo2")));
        // Equality with the template in memory also shows that saving and loading lose nothing.
        QCOMPARE(designer->reportTemplate(), mine);
        designer->close();
        // The designer may go away only after the event loop has run, so the check is repeated
        // until the frame no longer holds one.
        QTRY_VERIFY(!w.frame()->designer());

        w.printLayout(TPersonnelPrint::List2);
        QVERIFY(pageHolds(preview.shown.last(), ownTitle));
        w.printLayout(TPersonnelPrint::List1);
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("((لیست کارمندان))")));
        // Called without an object, so what it clears is not tied to this window. Clearing it
        // keeps this design out of the tests that follow.
        DesignedTemplates::clear();
    }

    // A template of the user's in the home's Report/ folder is what the window prints and
    // what its design menu opens, found as `rostival-cli print` finds it.
    void userTemplateOfTheHome()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        // The attendance window refuses to print an empty result, so one record is needed to get
        // any page at all.
        addAttendance(dm, 1001, world.period, world.shift, QStringLiteral("1403/01/05"));
        rpt::RecordingPreview preview;
        rpt::RecordingReportDialogs dialogs;
        TfrmAttendanceReport w(dm);
        showActive(&w);
        // Printed before the user's file exists, which gives the built-in title to compare with.
        w.btnOk->click();
        QVERIFY(pageHolds(preview.shown.last(), QStringLiteral("((گزارش حضور و غیاب کارمندان))")));

        rpt::ReportTemplate mine = AttendanceReportTemplate();
        const QString ownTitle = QStringLiteral("((تردد کارکنان شعبه))");
        for (rpt::Band &b : mine.bands)
            for (rpt::ReportObject &o : b.objects)
                if (o.name == u"MemoTitle")
                    o.text = ownTitle;
        // The path is put together here from the home folder, "rpt" and the report's name, and
        // must equal what UserTemplatePath() gives. Otherwise the window would look for the file
        // in another place than the one it is saved to.
        const QString file = rpt::UserTemplateFile(home.dir() + QStringLiteral("/Report"),
                                                   QStringLiteral("rpt") + AttendanceReportData::ReportName);
        QCOMPARE(UserTemplatePath(AttendanceReportData::ReportName), file);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(rpt::saveTemplateFile(file, mine));

        // The window has been open since before the file was written, so the template must be
        // looked up at each print and not once when the window is made.
        w.btnOk->click();
        QCOMPARE(preview.count(), 2);
        QCOMPARE(preview.reports.last().reportTemplate(), mine);
        QVERIFY(pageHolds(preview.shown.last(), ownTitle));
        // The built-in title must be gone as well, so the user's template replaces the built-in
        // one and is not added to it.
        QVERIFY(!pageHolds(preview.shown.last(), QStringLiteral("((گزارش حضور و غیاب کارمندان))")));

        // This window has one layout and so a single design action, unlike the menu of the
        // personnel report.
        w.frame()->designAction()->trigger();
        rpt::TfrmReportDesigner *designer = w.frame()->designer();
        QVERIFY(designer);
        QCOMPARE(designer->userFile(), file);
        QCOMPARE(designer->reportTemplate(), mine);
        designer->close();
        QTRY_VERIFY(!w.frame()->designer());
        DesignedTemplates::clear();
        // Succeeds only if the file is still there, so opening and closing the designer has not
        // removed it.
        QVERIFY(QFile::remove(file));
    }

    // The person search hands its choice back to the employee box; an employee without
    // attendance is listed once.
    void attendanceReportWindow()
    {
        TestHome home;
        TDM &dm = home.dm();
        World world(dm);
        addAttendance(dm, 1001, world.period, world.shift, QStringLiteral("1403/01/05"));
        RecordingMessages messages;
        AnsweringPersons persons;
        rpt::RecordingPreview preview;
        TfrmAttendanceReport w(dm);
        showActive(&w);
        w.btnSearch->click();
        // No filter is ticked, so both employees are listed: 1001 with one attendance and 1002
        // without any.
        QCOMPARE(w.gridModel()->rowCount(), 2);
        persons.answer = 1002;
        w.picker->btnSearchPersonal->click();
        QCOMPARE(w.picker->edtPersonalCode->text(), QStringLiteral("1002"));
        QCOMPARE(w.picker->personalName(), QStringLiteral("مریم احمدی")); // first and last name, as the person boxes give it
        // The tick puts the chosen employee into the filter. Ctrl+P then searches by itself, and
        // the grid goes from 2 rows to 1.
        w.chbPersonalCode->setChecked(true);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w.gridModel()->rowCount(), 1);
        QCOMPARE(preview.count(), 1);
        QVERIFY(pageHolds(preview.shown.first(), QStringLiteral("((گزارش حضور و غیاب کارمندان))")));
        chooseCombo(w.cmbWorkingShift, world.shift);
        // Setting the index from code does not emit activated(), so the signal is sent by hand to
        // have the shift label filled.
        emit w.cmbWorkingShift->activated(w.cmbWorkingShift->currentIndex());
        QVERIFY(w.lblShift->text().startsWith(QStringLiteral("صبح")));
        // Employee 1002 has no attendance and so none in this shift. With both filters ticked no
        // row is left, and the print is refused.
        w.chbShift->setChecked(true);
        chooseCombo(w.cmbWorkingTime, world.period);
        w.btnOk->click();
        QCOMPARE(messages.lastText(), MsgNothingToPrint);
    }
};

// Creates the application object and runs the slots, with one pass of captionsAndEmptyPrint() for
// each row of its table.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
