// The work-period list and entry windows driven by keys: add, edit, refusals, delete.
#include "app/ui/RostivalApplication.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/ui/WorkingTimeWindows.h"
#include "support/PortDoubles.h"
#include "support/Typing.h"
#include "support/TestHome.h"
#include "schedule/ScheduleWindowsSupport.h"

#include <QtTest>

using namespace sched_test;

// Works the period list and its entry dialog with keys, then checks the messages, the focus and
// the rows of WorkingTime_tbl. In the list F1 opens the entry for a new period and F2 loads the
// selected one; inside the entry F2 saves, and the list then shows the stored row. Each test has
// its own Fixture with database, recorders and list, and reaches the dialog through the list. The
// list must be active before its keys are sent, and the entry activated in turn before it gets the
// typing.
class TestSchedulePeriods : public QObject {
    Q_OBJECT

    struct Fixture {
        // The home is built first and destroyed last, because the list works on its database. The
        // recorders also exist before the list does.
        TestHome home;
        RecordingMessages messages;
        RecordingErrors errors;
        TfrmWorkingTime list{home.dm()};
        // Points to the dialog held by the list, so it must be declared after the list and is
        // valid only as long as the list lives.
        TfrmWorkingTimeInsert *entry = list.frmWorkingTimeInsert;
        // Has to be set before the first F1 or F2. show() returns at once, while a modal exec()
        // would hold the key press until the dialog closed, and the checks after it would never
        // see it open.
        Fixture() { list.showEntry = [](QDialog *d) { d->show(); }; }
        TDM &dm() { return home.dm(); }
    };

private slots:
    void addFromTheList()
    {
        Fixture f;
        QVERIFY(showActive(&f.list));
        QVERIFY(f.list.dbgWorkingTime->isEmpty());
        // Planted so that the empty title after F1 proves that the entry is cleared on opening.
        f.entry->edtTitle->setText(QStringLiteral("left over"));

        QTest::keyClick(&f.list, Qt::Key_F1);
        QVERIFY(f.entry->isVisible());
        QCOMPARE(f.entry->FormMode, fmNew);
        QCOMPARE(f.entry->edtTitle->text(), QString());
        const QString today = Date_CurrentDate(dbSolar);
        QCOMPARE(f.entry->edtStartDate->dateText(), today);
        QCOMPARE(f.entry->edtEndDate->dateText(), today);

        QVERIFY(showActive(f.entry));
        f.entry->edtTitle->setText(QStringLiteral("دوره ۱۴۰۳"));
        // The start is later than the end on purpose: 1403/12/29 against 1403/01/01.
        retype(f.entry->edtStartDate->lineEdit(), QStringLiteral("14031229"));
        retype(f.entry->edtEndDate->lineEdit(), QStringLiteral("14030101"));
        QTest::keyClicks(f.entry->edtDescription, QStringLiteral("n"));
        QTest::keyClick(f.entry, Qt::Key_F2);

        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!f.entry->isVisible());
        // An end before the start is stored as entered.
        auto q = f.dm().borrowQry1();
        q->setSql(QStringLiteral("SELECT * FROM WorkingTime_tbl"));
        q->open();
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->asString("Title"), QStringLiteral("دوره ۱۴۰۳"));
        QCOMPARE(q->asString("StartDate"), QStringLiteral("1403/12/29"));
        // A date is kept twice, as the text 1403/12/29 and as the number 14031229, and both must
        // agree.
        QCOMPARE(q->asInteger("intStartDate"), 14031229);
        QCOMPARE(q->asInteger("intEndDate"), 14030101);
        QCOMPARE(q->asString("Description"), QStringLiteral("n"));
        // The list shows the new row.
        QCOMPARE(f.list.dbgWorkingTime->model()->rowCount(), 1);
        QCOMPARE(f.list.qryWorkingTime.asString("Title"), QStringLiteral("دوره ۱۴۰۳"));
    }

    void emptyTitleRefused()
    {
        Fixture f;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_F1);
        QVERIFY(showActive(f.entry));
        // The focus starts on another box, so finding it on the title afterwards is the work of
        // the refusal.
        f.entry->edtDescription->setFocus();
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(f.entry->edtTitle->hasFocus());
        QVERIFY(f.entry->isVisible());
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl"), 0);

        // Blanks make a title.
        QTest::keyClicks(f.entry->edtTitle, QStringLiteral("  "));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت شد"));
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl"), 1);
    }

    // A date box without a real day of the calendar stops the save with a Persian message
    // naming the box, which takes the focus; nothing is stored and no conversion error shows.
    void badDateRefusedOnItsBox_data()
    {
        // Chooses which of the two date boxes gets the bad text. The other keeps today's date from
        // opening the entry, so only the box named in the message can be the cause.
        QTest::addColumn<bool>("endBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString start = QStringLiteral("تاریخ وارد شده در «تاریخ شروع» معتبر نیست");
        const QString end = QStringLiteral("تاریخ وارد شده در «تاریخ پایان» معتبر نیست");
        QTest::newRow("half typed end") << true << "140301" << end;
        QTest::newRow("month 13, day 40") << false << "14051340" << start;
        // The same digits as the row above, typed in Persian. The message must be the same, so the
        // date is judged by its value and not by the kind of digit.
        QTest::newRow("month 13, Persian digits") << false << QStringLiteral("۱۴۰۵۱۳۴۰") << start;
        // Esfand has a 30th day only in leap years. The check therefore has to look at the year; a
        // fixed limit for the month would let this date through.
        QTest::newRow("30 Esfand of a common year") << true << "14041230" << end;
    }

    void badDateRefusedOnItsBox()
    {
        QFETCH(bool, endBox);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_F1);
        QVERIFY(showActive(f.entry));
        f.entry->edtTitle->setText(QStringLiteral("P"));
        QLineEdit *box = (endBox ? f.entry->edtEndDate : f.entry->edtStartDate)->lineEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Typing starts at the cursor, so it has to be at 0 for the digits to fill year, month and
        // day from the left.
        box->setCursorPosition(0);
        typeText(box, typed);
        // Takes the focus off the date box, so that the later check proves that the refusal puts
        // it back.
        f.entry->edtTitle->setFocus();
        QTest::keyClick(f.entry, Qt::Key_F2);
        QVERIFY(f.errors.errors.isEmpty());
        QCOMPARE(f.messages.lastText(), message);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(box->hasFocus());
        QVERIFY(f.entry->isVisible());
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl"), 0);
        // As nothing is stored, Qry1 must not be left open either.
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    // A date typed with the Persian keyboard's digits is stored.
    void persianDigitsInDates()
    {
        Fixture f;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_F1);
        QVERIFY(showActive(f.entry));
        f.entry->edtTitle->setText(QStringLiteral("P"));
        QLineEdit *box = f.entry->edtStartDate->lineEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->setCursorPosition(0);
        typeText(box, QStringLiteral("۱۴۰۵۰۷۰۱"));
        // The box shows Latin digits as soon as the Persian ones are typed, so the stored text and
        // the number 14050701 are the same as with Latin keys.
        QCOMPARE(box->displayText(), QStringLiteral("1405/07/01"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QVERIFY(f.errors.errors.isEmpty());
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(f.dm().scalar("SELECT StartDate FROM WorkingTime_tbl").toString(), QStringLiteral("1405/07/01"));
        QCOMPARE(f.dm().scalar("SELECT intStartDate FROM WorkingTime_tbl").toInt(), 14050701);
    }

    void editTheSelectedRow()
    {
        Fixture f;
        // A second period that is not touched. It shows later that the update reaches only the row
        // being edited.
        addPeriod(f.dm(), QStringLiteral("A"));
        const int b = InsertWorkingTime(f.dm(), MakeWorkingTimeMaper(QStringLiteral("B"), QStringLiteral("bd"),
                                                                     QStringLiteral("1402/01/01"),
                                                                     QStringLiteral("1402/06/31")));
        QVERIFY(showActive(&f.list));
        // Moves the list to B before F2, which edits the current row.
        QVERIFY(f.list.dbgWorkingTime->locate(QStringLiteral("WorkingTimeID"), b));
        QTest::keyClick(&f.list, Qt::Key_F2);
        QCOMPARE(f.entry->FormMode, fmEdit);
        // The entry takes over the key of the row along with its texts.
        QCOMPARE(f.entry->WorkingTimeID, b);
        QCOMPARE(f.entry->edtTitle->text(), QStringLiteral("B"));
        QCOMPARE(f.entry->edtDescription->text(), QStringLiteral("bd"));
        QCOMPARE(f.entry->edtEndDate->dateText(), QStringLiteral("1402/06/31"));

        QVERIFY(showActive(f.entry));
        retype(f.entry->edtTitle, QStringLiteral("B2"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(f.dm().scalar("SELECT Title FROM WorkingTime_tbl WHERE WorkingTimeID = ?", {b}).toString(),
                 QStringLiteral("B2"));
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl WHERE Title = 'A'"), 1);
        // After the save the list stands on the changed row and already shows the new title; it
        // has not gone back to A.
        QCOMPARE(f.list.qryWorkingTime.asString("Title"), QStringLiteral("B2"));
    }

    void editAndDeleteOnAnEmptyListDoNothing()
    {
        Fixture f;
        AnsweringDelete answers;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_F2);
        // With no current row there is nothing to load, so the entry stays closed.
        QVERIFY(!f.entry->isVisible());
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(answers.asked.isEmpty());
    }

    void deleteLeavesDependentRows()
    {
        Fixture f;
        AnsweringDelete answers;
        const int period = addPeriod(f.dm(), QStringLiteral("P"));
        const int shift = addShift(f.dm(), period, QStringLiteral("S"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        addHoliday(f.dm(), period, shift, QStringLiteral("1403/01/01"));
        QVERIFY(showActive(&f.list));

        // Cancelled first: the question is asked, yet the period stays. The answer can be changed
        // between two key presses, so one recorder serves both cases.
        answers.answer = fmCancel;
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(answers.asked, QStringList{kDeleteQuestion});
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl"), 1);

        answers.answer = fmDelete;
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingTime_tbl"), 0);
        QVERIFY(f.list.dbgWorkingTime->isEmpty());
        // The shift and the holiday still carry the key of the deleted period, so deleting does
        // not cascade. Code that reads them has to cope with a period that no longer exists.
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM WorkingShift_tbl WHERE WorkingTimeID = %1").arg(period)), 1);
        QCOMPARE(count(f.dm(), QStringLiteral("SELECT COUNT(*) FROM AHoliDay WHERE WorkingTimeID = %1").arg(period)), 1);
    }
};

// Starts RostivalApplication before the test object runs, as the windows need an application, and
// returns the result of qExec as the exit code.
int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    TestSchedulePeriods test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_schedule_periods.moc"
