// The daily report window: what it shows on opening, its validation, the grid and the totals
// of a search, the explanation of the selected day, rights, and the two prints (the daily
// report's summary equals the totals panel).
#include "attendance/core/DailyFixtures.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "reports/engine/ui/PreviewPort.h"
#include "attendance/ui/DailyReportWindow.h"
#include "reports/ui/ReportFilters.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/AccessControl.h"

#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace daily_fixture;

namespace {

// Builds a fresh TestHome with one period, its shift, and a second period ("1404") with its own
// shift. The absences, overtime and totals expected below follow from these records, so a changed
// time or date here shifts figures in several tests. Declare it before the window in a test:
// locals are destroyed in reverse order, so the window goes before the data module it was built
// on.
struct Fixture {
    TestHome home;
    int period = 0, shift = 0, otherPeriodShift = 0;
    Fixture()
    {
        TDM &dm = home.dm();
        period = daily_fixture::period(dm);
        shift = daily_fixture::shift(dm, period);
        const int other = daily_fixture::period(dm, QStringLiteral("1404"));
        // This shift belongs to the second period, and none of the records below refer to it. A
        // search with it therefore has days to list but no data to match.
        otherPeriodShift = daily_fixture::shift(dm, other, "07:00", "05:00", QStringLiteral("شب"));
        appendRow(dm, "PersonalInfo_tbl", "ID", {{"PersonalCode", 7}, {"Name", "مریم"}, {"LastName", "احمدی"}});
        appendRow(dm, "PersonalInfo_tbl", "ID", {{"PersonalCode", 9}, {"Name", "علی"}, {"LastName", "رضایی"}});
        holiday(dm, period, shift, "1403/02/10");
        // Work on the holiday itself: 09:30 against the 08:00 shift gives the 01:30 of holiday
        // overtime, which is totalled apart from ordinary overtime.
        presence(dm, 7, period, shift, "1403/02/10", "09:30");
        presence(dm, 7, period, shift, "1403/02/11", "08:45");
        presence(dm, 7, period, shift, "1403/02/12", "07:00");
        // One hour of leave on the day with 07:00 of presence. 07:00 + 01:00 = 08:00 fills the
        // shift, which is why the expected deficit stays 00:00.
        hourly(dm, false, 7, period, shift, "1403/02/12", "01:00");
        // A daily mission over both end dates, 02/13 and 02/14, counted as two mission days. The
        // true flag selects a mission here, as the false one above selects leave.
        daily(dm, true, 7, period, shift, "1403/02/13", "1403/02/14");
    }
};

// Key sequences, shortcuts and focus checks depend on the window being active, so tests that use
// them call this first. A failed QVERIFY returns from this helper alone; the calling test goes on
// but is marked failed.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void choose(QComboBox *combo, int key)
{
    // findData gives -1 for an unknown key, and setting -1 just clears the selection. The check on
    // the next line turns that into a failure instead of a search with an empty filter.
    combo->setCurrentIndex(combo->findData(key));
    QVERIFY(combo->currentIndex() >= 0);
}

// Fills the filters: person 7 (through the picker's hand-back), period, shift and the dates.
void fill(TfrmReportDayliNew &w, const Fixture &f, const QString &from = "1403/02/09",
          const QString &to = "1403/02/15", int shift = 0)
{
    w.picker->choose(7);
    choose(w.cmbWorkingTime, f.period);
    // A shift of 0 stands for the fixture's own shift. Passing otherPeriodShift together with
    // f.period works because the combo also offers shifts of other periods.
    choose(w.cmbWorkingShift, shift ? shift : f.shift);
    w.edtFromDate->setText(from);
    w.edtToDate->setText(to);
}

// Reads the twelve total labels in a fixed order: six day counts, then six hh:mm sums.
// kZeroTotals, the expected lists and the memo names of the print test are matched by position, so
// all of them must change together. A label that can't be found yields "missing", which fails the
// comparison instead of dereferencing null.
QStringList labelTexts(TfrmReportDayliNew &w)
{
    QStringList out;
    for (const char *name : {"lblTotalDay", "lblTatilBa", "lblTatil", "lblGheybat", "lblDayLeave", "lblDayMission",
                             "lblLeaveHour", "lblMissionHour", "lblTimeAttendance", "lblOverTime",
                             "lblHolidayOverTime", "lblLowTime"}) {
        auto *label = w.findChild<QLabel *>(QLatin1String(name));
        out << (label ? label->text() : QStringLiteral("missing"));
    }
    return out;
}

const QStringList kZeroTotals = {"0", "0", "0", "0", "0", "0", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"};

} // namespace

class TestDailyReportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. It undoes process-wide state
    // left by other tests: rights() leaves the clerk logged in, and bothTemplatesDesignable()
    // leaves a designed template in use.
    void init()
    {
        SetLoggedInUserID(0);
        DesignedTemplates::clear();
    }

    void layoutTitlesAndHints()
    {
        Fixture f;
        TfrmReportDayliNew w(f.home.dm());
        QCOMPARE(w.windowTitle(), QStringLiteral("گزارش روزانه کارمندان"));
        const QStringList titles = {"تاریخ", "روز", "وضعیت", "کد کارمند", "نام کارمند", "زمان ورود 1", "زمان خروج 1",
                                    "زمان حضور 1", "زمان ورود 2", "زمان خروج 2", "زمان حضور 2", "زمان ورود 3",
                                    "زمان خروج 3", "زمان حضور 3", "زمان حضور کل", "مدت مرخصی", "مدت ماموریت",
                                    "اضافه کار - روز تعطیل", "اضافه کار", "کسر کار"};
        auto *grid = w.findChild<QTableView *>("dbgReportDayli");
        QVERIFY(grid);
        // Checked before the loop so that an extra column fails too; the loop alone compares just
        // the titles listed here. Other tests address columns by these positions, such as 18 for
        // overtime.
        QCOMPARE(grid->model()->columnCount(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
        QCOMPARE(w.findChild<QToolButton *>("btnSearch")->toolTip(), QStringLiteral("جستجو"));
        // Tooltips are compared as exact text, so the spaces around the plus sign matter: the two
        // print buttons write the shortcut differently.
        QCOMPARE(w.findChild<QToolButton *>("btnOk")->toolTip(), QStringLiteral("چاپ Ctrl + P"));
        QCOMPARE(w.findChild<QToolButton *>("btnPrintList")->toolTip(), QStringLiteral("چاپ Ctrl+P"));
        const QStringList captions = {"تعداد روز کارکرد :", "تعداد روز های تعطیل با کارکرد :", "تعداد روز تعطیل :",
                                      "تعداد روز غیبت :", "مجموع مرخصی (روز) :", "مجموع ماموریت (روز) :",
                                      "مجموع مرخصی (ساعت) :", "مجموع ماموریت (ساعت) :", "مجموع زمان حضور کل :",
                                      "مجموع اضافه کار :", "مجموع اضافه کار روز تعطیل :", "مجموع کسر کار :"};
        QStringList shown;
        // The panel holds caption labels and value labels alike, so the texts are collected first
        // and each caption is only required to be among them.
        for (QLabel *l : w.findChild<QWidget *>("pnlTotals")->findChildren<QLabel *>())
            shown << l->text();
        for (const QString &c : captions)
            QVERIFY2(shown.contains(c), qPrintable(c));
    }

    // Opening shows an empty grid and zero totals, whatever an earlier search left; the code
    // box stays empty until a person is chosen; both dates are today.
    void openingShowsNothing()
    {
        Fixture f;
        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        QCOMPARE(w.rows().size(), 0);
        QCOMPARE(labelTexts(w), kZeroTotals);
        QVERIFY(w.picker->edtPersonalCode->text().isEmpty());
        QCOMPARE(w.edtFromDate->text(), Date_CurrentDate(dbSolar));
        QCOMPARE(w.edtToDate->text(), Date_CurrentDate(dbSolar));
        QCOMPARE(w.cmbWorkingTime->currentIndex(), -1);

        // Second half: a real search fills rows and totals, then hiding and showing the same
        // window must reset them. This shows that the reset belongs to showing, not just to
        // construction.
        fill(w, f);
        QCOMPARE(w.picker->edtPersonalCode->text(), QStringLiteral("7"));
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_R));
        // One row per day with both ends included: 1403/02/09 to 1403/02/15 is 7 days.
        QCOMPARE(w.rows().size(), 7);
        w.hide();
        showActive(&w);
        QCOMPARE(w.rows().size(), 0);
        QCOMPARE(labelTexts(w), kZeroTotals);
        QVERIFY(w.picker->edtPersonalCode->text().isEmpty());
    }

    void validation_data()
    {
        // Number of required choices left in place, counted in the order person, period, shift.
        // Row 0 clears all three, row 1 clears period and shift, row 2 clears the shift alone.
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no person") << 0 << "لطفا نام کارمند را انتخاب نمایید" << "cmbPersonalName";
        QTest::newRow("no period") << 1 << "انتخاب دوره کاری الزامی میباشد" << "cmbWorkingTime";
        QTest::newRow("no shift") << 2 << "انتخاب شیفت کاری الزامی میباشد" << "cmbWorkingShift";
    }

    void validation()
    {
        QFETCH(int, filled);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        RecordingMessages messages;
        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        // A result of an earlier search stays as it is when validation fails.
        fill(w, f);
        QTest::mouseClick(w.btnSearch, Qt::LeftButton);
        QCOMPARE(w.rows().size(), 7);
        const QStringList before = labelTexts(w);

        if (filled < 1)
            w.picker->cmbPersonalName->setCurrentIndex(-1);
        if (filled < 2)
            w.cmbWorkingTime->setCurrentIndex(-1);
        // The shift is cleared in each row, so the earlier rows have several choices missing at
        // once. Expecting a single message for the first missing one pins the order of the checks.
        w.cmbWorkingShift->setCurrentIndex(-1);
        QTest::mouseClick(w.btnSearch, Qt::LeftButton);
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(messages.lastIcon(), mtWarning);
        // focusWidget() is null when nothing has the focus, so this guards the objectName() call
        // below.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(w.rows().size(), 7);
        QCOMPARE(labelTexts(w), before);
    }

    void searchFillsGridTotalsAndExplanation()
    {
        Fixture f;
        RecordingMessages messages;
        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        fill(w, f);
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(messages.count(), 0);
        const QVector<DailyStatusRow> &rows = w.rows();
        QCOMPARE(rows.size(), 7);
        // Rows follow the dates from 02/09, so the index is the offset in days: 1 is the worked
        // holiday 02/10, 3 is 02/12 with hourly leave, 4 and 5 are the mission, and 0 and 6 are
        // the days without records. Presence then adds up to 09:30 + 08:45 + 07:00 = 25:15, and
        // the five days worked include the two mission days.
        QCOMPARE(rows[1].Status, QStringLiteral("تعطیل با کارکرد"));
        QCOMPARE(rows[3].Status, QStringLiteral("کارکرد عادی - مرخصی ساعتی"));
        QCOMPARE(rows[4].Status, QStringLiteral("ماموریت روزانه"));
        QCOMPARE(rows[6].Status, QStringLiteral("غیبت"));
        // days worked, holidays worked, holidays, absences, leave days, mission days, leave
        // hours, mission hours, presence, overtime, holiday overtime, deficit
        QCOMPARE(labelTexts(w), QStringList({"5", "1", "1", "2", "0", "2", "01:00", "00:00", "25:15", "00:45",
                                             "01:30", "00:00"}));

        auto *grid = w.findChild<QTableView *>("dbgReportDayli");
        QCOMPARE(grid->model()->rowCount(), 7);
        QCOMPARE(grid->model()->index(2, 0).data().toString(), QStringLiteral("1403/02/11"));
        QCOMPARE(grid->model()->index(2, 4).data().toString(), QStringLiteral("احمدی"));
        // Grid cells carry seconds, while the total labels stop at minutes: the same overtime
        // reads 00:45:00 here and 00:45 in the panel.
        QCOMPARE(grid->model()->index(2, 18).data().toString(), QStringLiteral("00:45:00"));

        // Choosing a row shows how its figures came about.
        const QRect cell = grid->visualRect(grid->model()->index(2, 0));
        // The click goes to the viewport because visualRect() gives viewport coordinates and the
        // viewport receives the mouse events of an item view.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        const QString why = w.findChild<QPlainTextEdit *>("memoExplanation")->toPlainText();
        // The minus in the expected text is the mathematical sign U+2212, not a hyphen; typing a
        // plain hyphen here would break the match.
        QVERIFY2(why.contains("1403/02/11") && why.contains("08:45 − 08:00 = 00:45"), qPrintable(why));

        // The search box filters the rows as the user types.
        w.edtGridSearch->setFocus();
        for (QChar c : QStringLiteral("غیبت")) // typed as Persian keys
            QTest::sendKeyEvent(QTest::Click, w.edtGridSearch, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Just the two absences, 02/09 and 02/15, contain the typed word.
        QCOMPARE(grid->model()->rowCount(), 2);
    }

    void emptyRangesAndOtherPeriods()
    {
        Fixture f;
        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        fill(w, f, "1403/02/15", "1403/02/09");
        QTest::mouseClick(w.btnSearch, Qt::LeftButton);
        // A start date after the end date is not a validation error here: the search simply yields
        // no rows and zero totals.
        QCOMPARE(w.rows().size(), 0);
        QCOMPARE(labelTexts(w), kZeroTotals);

        // A shift of another period: nothing is seen, every day is an absence.
        fill(w, f, "1403/02/09", "1403/02/15", f.otherPeriodShift);
        QTest::mouseClick(w.btnSearch, Qt::LeftButton);
        // The rows come from the date range, so all 7 days are listed even without matching
        // records. 02/10 counts as an absence too, because its holiday is recorded for the
        // fixture's own shift.
        QCOMPARE(w.rows().size(), 7);
        QCOMPARE(labelTexts(w)[3], QStringLiteral("7"));
    }

    // The daily report's summary shows exactly the totals panel; the list is landscape and has
    // every arrival and exit time.
    void printsMatchThePanel()
    {
        Fixture f;
        rpt::RecordingPreview preview;
        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        fill(w, f);
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_R));
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(preview.count(), 1);
        const rpt::PreparedReport &daily = preview.shown[0];
        QVERIFY(daily.pageCount() >= 1);
        // The daily report is 210 mm wide, A4 portrait; the list further down is 297 mm wide, A4
        // landscape.
        QCOMPARE(daily.pages[0].widthMm, 210.0);
        QHash<QString, QString> named;
        // Items are gathered by name from every page, since the summary need not be on the first
        // one. For a name that occurs more than once, the last text wins.
        for (const rpt::Page &page : daily.pages)
            for (const rpt::PageItem &item : page.items)
                if (!item.name.isEmpty())
                    named.insert(item.name, item.plainText());
        // Same order as labelTexts(), because the loop below pairs memo and panel label by index.
        const QStringList fields = {"memoTotalDay", "memoTatilBa", "memoTatil", "memoGheybat", "memoDayLeave",
                                    "memoDayMission", "memoLeaveHour", "memoMissionHour", "memoTimeAttendance",
                                    "memoOverTime", "memoHolidayOverTime", "memoLowTime"};
        const QStringList panel = labelTexts(w);
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(named.value(fields[i]), panel[i]);
        QCOMPARE(named.value("MemoDate"), Date_CurrentDate(dbSolar));
        const QString all = daily.texts(0).join(u'\n');
        // This title spells its third-last word with the Arabic yeh, whereas the list's title
        // further down uses the Persian one. They look alike but differ as strings.
        QVERIFY(all.contains(QStringLiteral("(( گزارش حضور و غياب کارمندان ))")));
        QVERIFY(all.contains(QStringLiteral("احمدی")));
        QVERIFY(all.contains(QStringLiteral("تعطیل با کارکرد")));

        QTest::mouseClick(w.btnPrintList, Qt::LeftButton);
        QCOMPARE(preview.count(), 2);
        const rpt::PreparedReport &list = preview.shown[1];
        QCOMPARE(list.pages[0].widthMm, 297.0);
        const QString listText = list.texts(0).join(u'\n');
        QVERIFY(listText.contains(QStringLiteral("(( لیست اطلاعات حضور و غیاب ))")));
        QVERIFY(listText.contains(QStringLiteral("17:30")));  // an exit time
        QVERIFY(!listText.contains(QStringLiteral("memoTotalDay")));
    }

    // Each template is designable from the design menu: the list's entry loads the user's list
    // file, and from then on the list prints with it while the daily report keeps its own.
    void bothTemplatesDesignable()
    {
        Fixture f;
        rpt::RecordingPreview preview;
        // Starts from the built-in list template and changes only the title, so the marker text
        // can appear in a print only if the saved file was loaded.
        rpt::ReportTemplate mine = DailyReportPrint::ListTemplate();
        mine.findObject("MemoTitle")->text = QStringLiteral("DESIGNED LIST");
        QVERIFY(QDir().mkpath(f.home.dir() + "/Report"));
        QVERIFY(rpt::saveTemplateFile(f.home.dir() + "/Report/rptDayliNewList", mine));

        TfrmReportDayliNew w(f.home.dm());
        showActive(&w);
        fill(w, f);
        QTest::mouseClick(w.btnSearch, Qt::LeftButton);
        QCOMPARE(w.frame()->designMenu()->actions().size(), 2);
        // Triggering the action opens the designer and loads the file; closing it at once leaves
        // the loaded template in use for later prints.
        w.actDesignList->trigger();
        QVERIFY(w.frame()->designer());
        w.frame()->designer()->close();

        // The list is printed first, so shown[0] is the list and shown[1] the daily report.
        QTest::mouseClick(w.btnPrintList, Qt::LeftButton);
        QTest::mouseClick(w.btnOk, Qt::LeftButton);
        QCOMPARE(preview.count(), 2);
        QVERIFY(preview.shown[0].texts(0).contains(QStringLiteral("DESIGNED LIST")));
        QVERIFY(!preview.shown[1].texts(0).contains(QStringLiteral("DESIGNED LIST")));
        QVERIFY(preview.shown[1].texts(0).contains(QStringLiteral("(( گزارش حضور و غياب کارمندان ))")));
    }

    // AccessOther governs search (and Ctrl+R); AccessPrint the daily print and Ctrl+P; the list
    // print has no right of its own.
    void rights()
    {
        Fixture f;
        rpt::RecordingPreview preview;
        TDM &dm = f.home.dm();
        TUserMaper user;
        user.User = QStringLiteral("clerk");
        user.Pass = QStringLiteral("pw");
        user.Typ = kUserTypeOrdinary;
        const int id = InsertUser(dm, user);
        // The UPDATE below changes existing rows only, so the access rows for the new user must be
        // created first.
        UserAccessInsert(dm);
        dm.exec("UPDATE UserAccess SET AccessType = 1, AccessNew = 1, AccessInsert = 1, AccessDelete = 1, "
                "AccessPrint = 0, AccessOther = 0 WHERE UsersID = ? AND FormID = 24",
                {id});
        // Logged in before the window is built, so that the window meets the clerk's rights from
        // the start.
        SetLoggedInUserID(id);
        TfrmReportDayliNew w(dm);
        showActive(&w);
        QVERIFY(!w.btnSearch->isEnabled());
        QVERIFY(!w.btnOk->isEnabled());
        QVERIFY(w.btnPrintList->isEnabled());
        fill(w, f);
        // The shortcuts must respect the rights as well: with valid filters in place, an empty
        // result can only come from the missing right, not from validation.
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(w.rows().size(), 0);
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(preview.count(), 0);
        QTest::mouseClick(w.btnPrintList, Qt::LeftButton);
        QCOMPARE(preview.count(), 1);
    }
};

// Creates a QApplication, which the widgets need. The moc include below is required because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestDailyReportWindow)
#include "tst_dailyreportwindow.moc"
