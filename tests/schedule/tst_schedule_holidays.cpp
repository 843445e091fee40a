// The holiday calendar window: choosing a period and shift, saving with the duplicate rules,
// editing, deleting, copying to another period and shift, the print refusal and the rights.
#include "app/ui/RostivalApplication.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "schedule/core/ScheduleTexts.h"
#include "reports/engine/ui/PreviewPort.h"
#include "schedule/core/HolyDayPrint.h"
#include "schedule/ui/HolyDayWindow.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "schedule/ScheduleWindowsSupport.h"
#include "users/core/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QtTest>

using namespace sched_test;
using namespace ScheduleText;

// Works the holiday window with keys, clicks and combo choices, then checks the messages, the
// focus, the grid and the rows stored in AHoliDay. Each test builds its own Fixture, which holds
// the database, the recorders for messages, errors and delete questions, and the window. Rows a
// test needs are added before the window is shown; the period and shift are then chosen, since
// listing, saving, deleting, copying and printing all work on that pair. The logged-in user is set
// outside the Fixture, so it is reset after each test.
class TestScheduleHolidays : public QObject {
    Q_OBJECT

    // Two periods; shifts S1 and S2 of P1, S3 of P2.
    struct Fixture {
        // Members are built in this order and destroyed in reverse. The home comes first because
        // the rows and the window use its database; the window comes last, so that the recorders
        // and rows exist before it and the database outlives it.
        TestHome home;
        RecordingMessages messages;
        RecordingErrors errors;
        AnsweringDelete deletes;
        int p1 = addPeriod(home.dm(), QStringLiteral("P1"));
        int p2 = addPeriod(home.dm(), QStringLiteral("P2"));
        // The one shift with a second pair of times. S2 and S3 leave it out, and
        // shiftTimesAndListing expects 00:00 twice for S3.
        int s1 = addShift(home.dm(), p1, QStringLiteral("S1"), QStringLiteral("08:00"), QStringLiteral("16:00"),
                          QStringLiteral("08:00"), QStringLiteral("13:00"));
        int s2 = addShift(home.dm(), p1, QStringLiteral("S2"), QStringLiteral("22:00"), QStringLiteral("06:00"));
        int s3 = addShift(home.dm(), p2, QStringLiteral("S3"), QStringLiteral("07:00"), QStringLiteral("15:00"));
        TfrmHolyDay w{home.dm()};
        TDM &dm() { return home.dm(); }

        // Chooses as a user does (the choice's handlers run).
        static void choose(QComboBox *combo, int key) { combo->setCurrentIndex(combo->findData(key)); }
        // Picks the period first, then the shift; the handlers have run when this returns, so a
        // test can read the grid at once. A key that is not in the list makes findData return -1,
        // which clears the choice instead of failing.
        void chooseSource(int period, int shift)
        {
            choose(w.cmbWorkingTime, period);
            choose(w.cmbWorkingShift, shift);
        }
        // Takes the digits without slashes and sends them to the inner line edit: "14030101"
        // stands for 1403/01/01. Fewer than eight digits leave the date half typed.
        void typeDate(const QString &digits) { retype(w.edtDateHoliday->lineEdit(), digits); }
        int rows() { return count(dm(), "SELECT COUNT(*) FROM AHoliDay"); }
        int rowsOf(int period, int shift)
        {
            return count(dm(), QStringLiteral("SELECT COUNT(*) FROM AHoliDay WHERE WorkingTimeID = %1 AND "
                                              "WorkingShiftID = %2").arg(period).arg(shift));
        }
        // The order is entry, exit, then the specific entry and exit. Tests compare the whole
        // list, so changing the order breaks them.
        QStringList timeLines() const
        {
            return {w.edtEntryTime->text(), w.edtExitTime->text(), w.edtEntryTimeSpecific->text(),
                    w.edtExitTimeSpecific->text()};
        }
    };

private slots:
    // Qt Test calls this after each test function and data row, also after a failed one. Without
    // it the user 7 of advancedRights would stay logged in and limit the tests that follow.
    void cleanup() { SetLoggedInUserID(0); }

    void startsWithoutChoice()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"));
        // An old date is planted so that the check for today proves that showing the window sets
        // the date.
        f.w.edtDateHoliday->setText(QStringLiteral("1400/01/01"));
        QVERIFY(showActive(&f.w));
        QCOMPARE(f.w.cmbWorkingTime->count(), 2);
        QCOMPARE(f.w.cmbWorkingShift->count(), 3); // every shift, whatever the period
        QCOMPARE(f.w.cmbWorkingTime->currentIndex(), -1);
        QCOMPARE(f.w.cmbWorkingShift->currentIndex(), -1);
        // The table does hold a row; the grid stays empty because no pair is chosen.
        QVERIFY(f.w.DBGridEh1->isEmpty());
        QCOMPARE(f.w.edtDateHoliday->dateText(), Date_CurrentDate(dbSolar));
        QVERIFY(!f.w.pnlCopy->isVisible());
        QCOMPARE(f.w.FormMode, fmNew);
        QVERIFY(f.w.cmbWorkingTime->hasFocus());
        QCOMPARE(f.w.windowTitle(), HolyDayTitle);
    }

    void shiftTimesAndListing()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/02"));
        // S3 belongs to P2, so this row joins P1 to a foreign shift. Together with the next row it
        // shows that the listing filters on both keys: by shift alone, S3 would list two rows.
        addHoliday(f.dm(), f.p1, f.s3, QStringLiteral("1403/01/03"));
        addHoliday(f.dm(), f.p2, f.s3, QStringLiteral("1403/01/04"));
        QVERIFY(showActive(&f.w));
        Fixture::choose(f.w.cmbWorkingTime, f.p1);
        QVERIFY(f.w.DBGridEh1->isEmpty()); // no shift yet
        Fixture::choose(f.w.cmbWorkingShift, f.s1);
        QCOMPARE(f.timeLines(), (QStringList{"08:00", "16:00", "08:00", "13:00"}));
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 2);

        // A shift of another period: no times, and only rows of this period and that shift.
        Fixture::choose(f.w.cmbWorkingShift, f.s3);
        QCOMPARE(f.timeLines(), (QStringList{"", "", "", ""}));
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 1);
        QCOMPARE(f.w.qryHolyDay.asString("DateHoliday"), QStringLiteral("1403/01/03"));

        // Its own period: its times and its rows.
        Fixture::choose(f.w.cmbWorkingTime, f.p2);
        // 00:00 twice means that S3 was found and has no specific times; the empty texts above
        // mean that no shift matched the period.
        QCOMPARE(f.timeLines(), (QStringList{"07:00", "15:00", "00:00", "00:00"}));
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 1);
        QCOMPARE(f.w.qryHolyDay.asString("DateHoliday"), QStringLiteral("1403/01/04"));
    }

    void saveAndDuplicates()
    {
        Fixture f;
        QVERIFY(showActive(&f.w));
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("انتخاب دوره و شیفت الزامی میباشد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(f.w.cmbWorkingTime->hasFocus());
        Fixture::choose(f.w.cmbWorkingTime, f.p1);
        // A period without a shift is still refused. The message count of 2 shows that the text is
        // a new message and not the one left from the first try.
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.count(), 2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("انتخاب دوره و شیفت الزامی میباشد"));

        Fixture::choose(f.w.cmbWorkingShift, f.s1);
        f.typeDate(QStringLiteral("14030101"));
        f.w.edtDescription->setText(QStringLiteral("نوروز"));
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        // The first row of an empty table gets key 1. The later save under S2 gets key 2, so the
        // refused duplicate between them uses up no key.
        QCOMPARE(count(f.dm(), "SELECT HoliDayID FROM AHoliDay WHERE intDateHoliday = 14030101"), 1);
        QCOMPARE(f.dm().scalar("SELECT Description FROM AHoliDay").toString(), QStringLiteral("نوروز"));
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 1);
        // A save goes back to a new entry with an empty description and today's date, but keeps
        // the period and shift: the next date is typed without choosing them again.
        QCOMPARE(f.w.FormMode, fmNew);
        QCOMPARE(f.w.edtDescription->text(), QString());
        QCOMPARE(f.w.edtDateHoliday->dateText(), Date_CurrentDate(dbSolar));

        // The same date again in this period and shift: refused.
        f.typeDate(QStringLiteral("14030101"));
        // The focus is moved off the date box so that the check below proves that the refusal
        // brings it back.
        f.w.edtDescription->setFocus();
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("تاریخ تکراری میباشد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(f.w.edtDateHoliday->lineEdit()->hasFocus());
        QCOMPARE(f.rows(), 1);

        // In another shift of the period it is accepted, with the next key.
        Fixture::choose(f.w.cmbWorkingShift, f.s2);
        f.typeDate(QStringLiteral("14030101"));
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        // The duplicate rule covers one period and shift together, so the same date may stand once
        // under S1 and once under S2.
        QCOMPARE(f.rowsOf(f.p1, f.s2), 1);
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT HoliDayID FROM AHoliDay WHERE WorkingShiftID = %1").arg(f.s2)), 2);
        QVERIFY(f.errors.errors.isEmpty());
    }

    // A half-typed or impossible date is refused with a Persian message on the date box,
    // never a conversion error, and nothing is stored.
    void badDateRefusedOnItsBox_data()
    {
        QTest::addColumn<QString>("typed");
        // Six digits give the year and month only; the day is missing.
        QTest::newRow("half typed") << "140301";
        // Both parts are out of range here: month 13 and day 40.
        QTest::newRow("month 13") << "14051340";
        // Esfand has 29 days, or 30 in a leap year, so day 31 is impossible in any year.
        QTest::newRow("31 Esfand") << "14031231";
    }

    void badDateRefusedOnItsBox()
    {
        QFETCH(QString, typed);
        Fixture f;
        QVERIFY(showActive(&f.w));
        f.chooseSource(f.p1, f.s1);
        f.typeDate(typed);
        QTest::keyClick(&f.w, Qt::Key_F2);
        QVERIFY(f.errors.errors.isEmpty());
        QCOMPARE(f.messages.lastText(), QStringLiteral("تاریخ وارد شده در «تاریخ تعطیل» معتبر نیست"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(f.w.edtDateHoliday->lineEdit()->hasFocus());
        QCOMPARE(f.rows(), 0);
        // The refusal must not leave Qry1 of the data module open with a result behind it.
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    void editFromTheGrid()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"), QStringLiteral("a"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/12"), QStringLiteral("b"));
        QVERIFY(showActive(&f.w));
        f.chooseSource(f.p1, f.s1);

        // Rows count from 0, so this is the later date. The click loads the row into the entry
        // boxes and switches the window from new to edit.
        clickRow(f.w.DBGridEh1, 1, QStringLiteral("DateHoliday"));
        QCOMPARE(f.w.FormMode, fmEdit);
        // The date of the clicked row as a number, year * 10000 + month * 100 + day: 14030000 +
        // 100 + 12 = 14030112.
        QCOMPARE(f.w.RepeatDate, 14030112);
        QCOMPARE(f.w.edtDateHoliday->dateText(), QStringLiteral("1403/01/12"));
        QCOMPARE(f.w.edtDescription->text(), QStringLiteral("b"));

        // Keeping the date passes the duplicate check; the key stays.
        f.w.edtDescription->setText(QStringLiteral("b2"));
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(f.rows(), 2);
        QCOMPARE(f.dm().scalar("SELECT Description FROM AHoliDay WHERE HoliDayID = 2").toString(), QStringLiteral("b2"));
        // Saving a change ends edit mode, so the row has to be clicked again before the next edit.
        QCOMPARE(f.w.FormMode, fmNew);

        // Changing it to the other row's date is refused.
        clickRow(f.w.DBGridEh1, 1, QStringLiteral("DateHoliday"));
        f.typeDate(QStringLiteral("14030101"));
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("تاریخ تکراری میباشد"));
        // The refused change leaves the stored date as it was.
        QCOMPARE(count(f.dm(), "SELECT intDateHoliday FROM AHoliDay WHERE HoliDayID = 2"), 14030112);

        // To a free date it is rewritten under the same key.
        f.typeDate(QStringLiteral("14030113"));
        // No new click is needed: the refusal kept the window in edit mode on row 2, so this save
        // changes that row and the count stays at 2.
        QTest::keyClick(&f.w, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(count(f.dm(), "SELECT intDateHoliday FROM AHoliDay WHERE HoliDayID = 2"), 14030113);
        QCOMPARE(f.rows(), 2);
    }

    void newClearsTheChoice()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"));
        QVERIFY(showActive(&f.w));
        f.chooseSource(f.p1, f.s1);
        clickRow(f.w.DBGridEh1, 0, QStringLiteral("DateHoliday"));
        QCOMPARE(f.w.FormMode, fmEdit);
        // F1 clears the period and shift as well, and with them the grid and the times. A save, by
        // contrast, keeps the pair.
        QTest::keyClick(&f.w, Qt::Key_F1);
        QCOMPARE(f.w.FormMode, fmNew);
        QCOMPARE(f.w.cmbWorkingTime->currentIndex(), -1);
        QCOMPARE(f.w.cmbWorkingShift->currentIndex(), -1);
        QVERIFY(f.w.DBGridEh1->isEmpty());
        QCOMPARE(f.timeLines(), (QStringList{"", "", "", ""}));
        QCOMPARE(f.w.edtDescription->text(), QString());
    }

    void deleteHolidays()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/02"));
        QVERIFY(showActive(&f.w));
        // Without a pair the warning comes before any delete question.
        QTest::keyClick(&f.w, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.messages.lastText(), QStringLiteral("انتخاب دوره و شیفت الزامی میباشد"));
        QVERIFY(f.deletes.asked.isEmpty());

        // An empty grid asks nothing.
        f.chooseSource(f.p1, f.s2);
        QTest::keyClick(&f.w, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(f.deletes.asked.isEmpty());

        f.chooseSource(f.p1, f.s1);
        // The click also starts an edit. After the delete the window has to be back in new mode,
        // or the next save would aim at a row that is gone.
        clickRow(f.w.DBGridEh1, 1, QStringLiteral("DateHoliday"));
        QTest::keyClick(&f.w, Qt::Key_Delete, Qt::ControlModifier);
        // One question in all, so the two earlier tries asked nothing. The preset answer of the
        // recorder confirms the delete.
        QCOMPARE(f.deletes.asked, QStringList{kDeleteQuestion});
        QCOMPARE(f.rows(), 1);
        // count returns the number the query yields, whatever it means. Here it is the date of the
        // one row left, which proves that the clicked row was deleted and not the other.
        QCOMPARE(count(f.dm(), "SELECT intDateHoliday FROM AHoliDay"), 14030101);
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 1);
        QCOMPARE(f.w.FormMode, fmNew);
    }

    void copyRefusedWritesNothing()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/02"));
        // The clash is on the last source date, after two free ones. A copy that wrote row by row
        // until it met a duplicate would leave two rows in the target.
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/13"));
        addHoliday(f.dm(), f.p2, f.s3, QStringLiteral("1403/01/13"));
        QVERIFY(showActive(&f.w));

        // This button opens the copy panel; AdvMetroButton1 on the panel carries out the copy.
        // Opening already needs a source pair.
        f.w.AdvMetroButton3->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("انتخاب دوره و شیفت الزامی میباشد"));
        QVERIFY(!f.w.pnlCopy->isVisible());

        f.chooseSource(f.p1, f.s1);
        f.w.AdvMetroButton3->click();
        QVERIFY(f.w.pnlCopy->isVisible());
        // The choice and entry panels are disabled while the copy panel is open, so a user cannot
        // change the source pair meanwhile.
        QVERIFY(!f.w.pnlTop->isEnabled());
        QVERIFY(!f.w.pnlEntry->isEnabled());
        QCOMPARE(f.w.cmbTargetWorkingTime->count(), 2);
        // The target list offers all three shifts before any target period is chosen.
        QCOMPARE(f.w.cmbTargetWorkingShift->count(), 3);
        QCOMPARE(f.w.cmbTargetWorkingTime->currentIndex(), -1);

        f.w.AdvMetroButton1->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("انتخاب دوره و شیفت الزامی میباشد"));
        QVERIFY(f.w.cmbTargetWorkingTime->hasFocus());

        // One of the three dates is already a holiday of the target: nothing is written.
        Fixture::choose(f.w.cmbTargetWorkingTime, f.p2);
        Fixture::choose(f.w.cmbTargetWorkingShift, f.s3);
        f.w.AdvMetroButton1->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("در این دوره و شیفت تاریخ تکراری وجود دارد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        // Still the three source rows and the one target row. The panel stays open, so another
        // target can be tried.
        QCOMPARE(f.rows(), 4);
        QVERIFY(f.w.pnlCopy->isVisible());

        // Back closes the panel without copying.
        f.w.btnCopyBack->click();
        QVERIFY(!f.w.pnlCopy->isVisible());
        QVERIFY(f.w.pnlTop->isEnabled());
        QVERIFY(f.w.pnlEntry->isEnabled());
        // Going back also drops the target choice, so nothing stays preselected.
        QCOMPARE(f.w.cmbTargetWorkingTime->currentIndex(), -1);
        QCOMPARE(f.rows(), 4);
    }

    void copyWritesEveryHoliday()
    {
        Fixture f;
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"), QStringLiteral("a"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/02"), QStringLiteral("b"));
        // The target already has a holiday, but on another date, so nothing clashes. It takes key
        // 3, which is why the copies get keys 4 and 5.
        addHoliday(f.dm(), f.p2, f.s3, QStringLiteral("1403/01/20"));
        QVERIFY(showActive(&f.w));
        f.chooseSource(f.p1, f.s1);
        f.w.AdvMetroButton3->click();
        Fixture::choose(f.w.cmbTargetWorkingTime, f.p2);
        Fixture::choose(f.w.cmbTargetWorkingShift, f.s3);
        f.w.AdvMetroButton1->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!f.w.pnlCopy->isVisible());
        QVERIFY(f.w.pnlTop->isEnabled());
        // The source keeps its two rows: this is a copy, not a move. The target has its own row
        // and two new ones, 1 + 2 = 3.
        QCOMPARE(f.rowsOf(f.p1, f.s1), 2);
        QCOMPARE(f.rowsOf(f.p2, f.s3), 3);
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM AHoliDay WHERE HoliDayID IN (4, 5) AND "
                                              "WorkingTimeID = %1 AND WorkingShiftID = %2").arg(f.p2).arg(f.s3)), 2);
        // Key 5 holds the description of the second source row, so descriptions are copied and the
        // rows are written in source order.
        QCOMPARE(f.dm().scalar("SELECT Description FROM AHoliDay WHERE HoliDayID = 5").toString(), QStringLiteral("b"));

        // The copy is listed once the target is chosen.
        f.chooseSource(f.p2, f.s3);
        QCOMPARE(f.w.DBGridEh1->model()->rowCount(), 3);
    }

    void printNeedsRows()
    {
        // Created before the Fixture, so it is in place before the window exists and is destroyed
        // after it.
        rpt::RecordingPreview preview;
        Fixture f;
        QVERIFY(showActive(&f.w));
        QTest::keyClick(&f.w, Qt::Key_P, Qt::ControlModifier);
        // With no pair chosen, printing reports that there is nothing to print, where saving,
        // deleting and copying ask for the period and shift.
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        f.chooseSource(f.p1, f.s1);
        f.w.sImage2->click();
        QCOMPARE(f.messages.count(), 2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QCOMPARE(preview.count(), 0);
    }

    void printTheListedHolidays()
    {
        rpt::RecordingPreview preview;
        Fixture f;
        // Both texts come from the Setting table and must appear on the printed page.
        f.dm().exec("UPDATE Setting SET CompanyName = ?, PrintText = ?", {QStringLiteral("شرکت نمونه"),
                                                                           QStringLiteral("پایان برگه")});
        // The later date is added first, so its key is lower. The order check at the end then
        // holds only if the rows are sorted by date and not by key.
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/13"), QStringLiteral("سیزده بدر"));
        addHoliday(f.dm(), f.p1, f.s1, QStringLiteral("1403/01/01"), QStringLiteral("نوروز"));
        // Same period but another shift: this row must stay off the page.
        addHoliday(f.dm(), f.p1, f.s2, QStringLiteral("1403/01/05"), QStringLiteral("other shift"));
        QVERIFY(showActive(&f.w));
        f.chooseSource(f.p1, f.s1);
        QTest::keyClick(&f.w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.messages.count(), 0);
        QCOMPARE(preview.count(), 1);
        const rpt::Report &report = preview.reports.first();
        QCOMPARE(report.field(HolyDayPrint::DateField), Date_CurrentDate(dbSolar));
        QCOMPARE(preview.shown.first().pageCount(), 1);

        // The texts of the first and only page. QStringList::contains compares whole entries, so
        // "1" has to stand as a text of its own and is not found inside a date.
        const QStringList texts = preview.shown.first().texts(0);
        for (const QString &expected : {RptTitle, RptShiftTitle, RptFromHour, RptToHour, RptPrintDate, RptPrintTime,
                                        RptPageNumber, RptRowNumber, RptDate, RptDescription,
                                        QStringLiteral("S1"), QStringLiteral("08:00"), QStringLiteral("16:00"),
                                        QStringLiteral("1403/01/01"), QStringLiteral("نوروز"),
                                        QStringLiteral("1403/01/13"), QStringLiteral("سیزده بدر"),
                                        QStringLiteral("1"), QStringLiteral("2"), Date_CurrentDate(dbSolar),
                                        QStringLiteral("شرکت نمونه"), QStringLiteral("پایان برگه")})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        QVERIFY(!texts.contains(QStringLiteral("1403/01/05")));
        // A text "3" would be the number of a third row, which would mean that a holiday of
        // another shift was printed.
        QVERIFY(!texts.contains(QStringLiteral("3")));
        // Rows in date order: row 1 is Nowruz.
        QVERIFY(texts.indexOf(QStringLiteral("1403/01/01")) < texts.indexOf(QStringLiteral("1403/01/13")));
    }

    void advancedRights()
    {
        Fixture f;
        // Window 5 under advanced access: add and save allowed, delete, print and copy not.
        f.dm().exec("INSERT INTO UserAccess (UsersID, FormID, AccessType, AccessNew, AccessInsert, AccessDelete, "
                    "AccessPrint, AccessOther) VALUES (7, 5, 1, 1, 1, 0, 0, 0)");
        // The window was already built with the Fixture, before this login. The rights checked
        // below must therefore be applied when the window is shown, not when it is constructed.
        SetLoggedInUserID(7);
        QVERIFY(showActive(&f.w));
        QVERIFY(f.w.btnInsert->isEnabled());
        QVERIFY(f.w.btnEdit->isEnabled());
        QVERIFY(!f.w.btnDelete->isEnabled());
        QVERIFY(!f.w.Delete->isEnabled());
        QVERIFY(!f.w.sImage2->isEnabled());
        QVERIFY(!f.w.Print->isEnabled());
        QVERIFY(!f.w.AdvMetroButton1->isEnabled());
        // The button that opens the copy panel stays enabled; the right to copy is held back on
        // AdvMetroButton1, which does the copying.
        QVERIFY(f.w.AdvMetroButton3->isEnabled());
        // If printing were allowed, this key would bring the warning seen in printNeedsRows, as no
        // pair is chosen. No message at all proves that the shortcut is blocked too.
        QTest::keyClick(&f.w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.messages.count(), 0);
    }
};

// Written out because QTEST_MAIN would create a plain QApplication instead of RostivalApplication.
// The application has to exist before any test builds a widget.
int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    TestScheduleHolidays test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_schedule_holidays.moc"
