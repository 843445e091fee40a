// The shift list and entry windows: masked times, the computed lengths, the two-step check,
// the period kept on edit, delete.
#include "app/ui/DataGrid.h"
#include "app/ui/RostivalApplication.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/ui/WorkingShiftWindows.h"
#include "support/PortDoubles.h"
#include "support/Typing.h"
#include "support/TestHome.h"
#include "schedule/ScheduleWindowsSupport.h"

#include <QComboBox>
#include <QtTest>

using namespace sched_test;

// Drives the shift list and its entry window the way a user does, by keys: F1 opens a new shift,
// F2 edits from the list and saves from the entry window, Ctrl+Delete deletes. Each slot builds
// its own Fixture, so it starts from a fresh database and new windows and can run in any order.
// Results are checked on three sides: what the message double recorded, what the windows show, and
// what the table holds.
class TestScheduleShifts : public QObject {
    Q_OBJECT

    struct Fixture {
        // Member order matters here: the list is built from the home's data module, and the entry
        // window is taken from the list. Destruction runs backwards, so the windows go first, then
        // the doubles, then the database.
        TestHome home;
        RecordingMessages messages;
        RecordingErrors errors;
        TfrmWorkingShift list{home.dm()};
        TfrmWorkingShiftInsert *entry = list.frmWorkingShiftInsert;
        // Opens the entry window with show(), which returns at once, so the key click that opened
        // it comes back and the test can go on typing into the window.
        Fixture() { list.showEntry = [](QDialog *d) { d->show(); }; }
        TDM &dm() { return home.dm(); }
        // The data tables pick a box by its index in this list: 0 arrival, 1 departure, 2
        // special-day arrival, 3 special-day departure. Changing the order changes what their rows
        // test.
        QList<QLineEdit *> times() const
        {
            return {entry->edtEntryTime, entry->edtExitTime, entry->edtEntryTimeSpecific, entry->edtExitTimeSpecific};
        }
        // Opens a new shift in the entry window, active.
        bool openNew()
        {
            // Both windows are checked for being active before any keys go to them. A false from
            // either step ends the calling test through its QVERIFY.
            if (!showActive(&list))
                return false;
            QTest::keyClick(&list, Qt::Key_F1);
            return showActive(entry);
        }
    };

    // retype() for any text, Persian digits included.
    static void retypeText(QLineEdit *edit, const QString &text)
    {
        // Deletes the old content as a selection, then moves the cursor to 0 so that typing begins
        // at the first hour digit. With an empty text nothing is typed and the box stays blank,
        // which the "empty box" row depends on.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        typeText(edit, text);
    }

    // The column name is put into the SQL text because a placeholder can only stand for a value;
    // the id is bound. Pass column names written in the test only.
    static QString shiftValue(TDM &dm, const QString &column, int id)
    {
        return dm.scalar(QStringLiteral("SELECT %1 FROM WorkingShift_tbl WHERE WorkingShiftID = ?").arg(column), {id})
            .toString();
    }

private slots:
    void newShiftDefaults()
    {
        Fixture f;
        addPeriod(f.dm(), QStringLiteral("P1"));
        addPeriod(f.dm(), QStringLiteral("P2"));
        // A leftover title is planted first, so the empty title found after opening shows that a
        // new shift clears the box.
        f.entry->edtTitle->setText(QStringLiteral("old"));
        QVERIFY(f.openNew());
        QCOMPARE(f.entry->FormMode, fmNew);
        QCOMPARE(f.entry->edtTitle->text(), QString());
        QCOMPARE(f.entry->cmbWorkingTime->count(), 2);
        // Two periods are offered, yet none is chosen for the user.
        QCOMPARE(f.entry->cmbWorkingTime->currentIndex(), -1);
        QVERIFY(f.entry->cmbWorkingTime->isEnabled());
        for (QLineEdit *box : f.times())
            QCOMPARE(TimeBoxText(box), QStringLiteral("00:00"));
    }

    // The length wraps past midnight: 22:00 to 06:00 is 2 hours up to midnight plus 6 after it, so
    // 08:00. Equal times give 00:00, not a full day.
    void typedShiftSaved_data()
    {
        QTest::addColumn<QString>("entryKeys");
        QTest::addColumn<QString>("exitKeys");
        QTest::addColumn<QString>("timeDiff");
        QTest::newRow("08:00-16:00") << "0800" << "1600" << "08:00";
        QTest::newRow("22:00-06:00") << "2200" << "0600" << "08:00";
        QTest::newRow("equal times") << "0800" << "0800" << "00:00";
    }

    void typedShiftSaved()
    {
        QFETCH(QString, entryKeys);
        QFETCH(QString, exitKeys);
        QFETCH(QString, timeDiff);
        Fixture f;
        const int period = addPeriod(f.dm(), QStringLiteral("P1"));
        QVERIFY(f.openNew());
        QTest::keyClicks(f.entry->edtTitle, QStringLiteral("Day"));
        // Only one period exists, so index 0 must be the one whose id is compared with the saved
        // WorkingTimeID below.
        f.entry->cmbWorkingTime->setCurrentIndex(0);
        retype(f.entry->edtEntryTime, entryKeys);
        retype(f.entry->edtExitTime, exitKeys);
        QTest::keyClick(f.entry, Qt::Key_F2);

        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!f.entry->isVisible());
        // The database started without shifts, so the highest id is the row just saved.
        const int id = f.dm().scalar("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl").toInt();
        QCOMPARE(shiftValue(f.dm(), "TimeDiff", id), timeDiff);
        // Compared with the box and not with the typed keys, since the keys "0800" carry no colon
        // while the stored text is "08:00".
        QCOMPARE(shiftValue(f.dm(), "EntryTime", id), TimeBoxText(f.entry->edtEntryTime));
        QCOMPARE(shiftValue(f.dm(), "WorkingTimeID", id).toInt(), period);
        // Special-day times left at their default: a special-day length of 00:00.
        QCOMPARE(shiftValue(f.dm(), "EntryTimeSpecific", id), QStringLiteral("00:00"));
        QCOMPARE(shiftValue(f.dm(), "ExitTimeSpecific", id), QStringLiteral("00:00"));
        QCOMPARE(shiftValue(f.dm(), "TimeDiffSpecific", id), QStringLiteral("00:00"));
        // After the save the list's query stands on the new row.
        QCOMPARE(f.list.qryWorkingShift.asInteger("WorkingShiftID"), id);
    }

    // Each row names a box, the keys typed and the text the box should then read. Typing "8:00"
    // gives " 8:00", and the colon key is what ends the hour after one digit.
    void oneDigitHourRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("read");
        QTest::newRow("arrival 8") << 0 << "8:00" << " 8:00";
        QTest::newRow("arrival 1") << 0 << "1:30" << " 1:30";
        QTest::newRow("departure 2") << 1 << "2:00" << " 2:00";
        QTest::newRow("special arrival 9") << 2 << "9:15" << " 9:15";
        QTest::newRow("special departure 0") << 3 << "0:00" << " 0:00";
    }

    void oneDigitHourRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(QString, read);
        Fixture f;
        QVERIFY(f.openNew());
        f.entry->edtTitle->setText(QStringLiteral("S"));
        QLineEdit *edit = f.times().at(box);
        // The first hour digit is optional: a one-digit hour reads with a blank in front.
        retype(edit, keys);
        QCOMPARE(TimeBoxText(edit), read);
        // Focus is moved away first; otherwise the later check that the box has focus would pass
        // even if the refusal never moved it.
        f.entry->edtTitle->setFocus();
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(edit->hasFocus());
        QVERIFY(f.entry->isVisible());
        // A refused save must leave no row behind, and the window stays open with the input still
        // in it.
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingShift_tbl"), 0);
        QVERIFY(f.errors.errors.isEmpty());
    }

    // Both the title and the departure time are wrong here, so the message and the focus show
    // which check comes first.
    void titleCheckedBeforeTimes()
    {
        Fixture f;
        QVERIFY(f.openNew());
        retype(f.entry->edtExitTime, QStringLiteral("5:00"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        QVERIFY(f.entry->edtTitle->hasFocus());
    }

    // A time that is no time of day gets the wrong-time message on its own box, in Persian,
    // never a raw conversion error.
    void timeOfDayRefusedOnItsBox_data()
    {
        // The rows go just past the limits, hour 24 and minute 61, and are spread over the four
        // boxes. The Persian row repeats hour 25, so both kinds of digits must meet the same
        // refusal.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::newRow("hour 25") << 0 << "2500";
        QTest::newRow("hour 25, Persian digits") << 1 << QStringLiteral("۲۵۰۰");
        QTest::newRow("hour 24") << 2 << "2400";
        QTest::newRow("minute 61") << 0 << "0861";
        QTest::newRow("empty box") << 3 << "";
    }

    void timeOfDayRefusedOnItsBox()
    {
        QFETCH(int, box);
        QFETCH(QString, keys);
        Fixture f;
        QVERIFY(f.openNew());
        f.entry->edtTitle->setText(QStringLiteral("S"));
        QLineEdit *edit = f.times().at(box);
        retypeText(edit, keys);
        f.entry->edtTitle->setFocus();
        QTest::keyClick(f.entry, Qt::Key_F2);
        // The error port is looked at before the message, so a conversion error that reached the
        // user would fail the test here.
        QVERIFY(f.errors.errors.isEmpty());
        QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(edit->hasFocus());
        QVERIFY(f.entry->isVisible());
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingShift_tbl"), 0);
        // The refusal must also leave the shared query closed.
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    // Persian digits typed into a time box are stored as the time they are.
    void persianDigitsInTimes()
    {
        Fixture f;
        addPeriod(f.dm(), QStringLiteral("P1"));
        QVERIFY(f.openNew());
        f.entry->edtTitle->setText(QStringLiteral("S"));
        // The stored text has Latin digits, and the length is computed from the same values: 08:00
        // to 16:30 is 08:30.
        retypeText(f.entry->edtEntryTime, QStringLiteral("۰۸۰۰"));
        retypeText(f.entry->edtExitTime, QStringLiteral("۱۶۳۰"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QVERIFY(f.errors.errors.isEmpty());
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        const int id = f.dm().scalar("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl").toInt();
        QCOMPARE(shiftValue(f.dm(), "EntryTime", id), QStringLiteral("08:00"));
        QCOMPARE(shiftValue(f.dm(), "TimeDiff", id), QStringLiteral("08:30"));
    }

    // The list names each shift's period.
    void listShowsThePeriod()
    {
        Fixture f;
        const int period = addPeriod(f.dm(), QStringLiteral("نوبت اول"));
        // Inserted directly with only a period and a title, so the row's times are not set by the
        // entry window.
        f.dm().exec(QStringLiteral("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title) VALUES (%1, 'S')").arg(period));
        QVERIFY(showActive(&f.list));
        QCOMPARE(f.list.dbgWorkingShift->model()->value(0, QStringLiteral("WorkingTimeTitle")).toString(),
                 QStringLiteral("نوبت اول"));
    }

    // A period exists but none is chosen. The shift must still be saved and must still appear in
    // the list, which a query demanding a matching period would drop.
    void shiftWithoutPeriodListed()
    {
        Fixture f;
        addPeriod(f.dm(), QStringLiteral("P1"));
        QVERIFY(f.openNew());
        f.entry->edtTitle->setText(QStringLiteral("Free"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(count(f.dm(), "SELECT WorkingTimeID FROM WorkingShift_tbl"), 0);
        QCOMPARE(f.list.dbgWorkingShift->model()->rowCount(), 1);
    }

    void editKeepsThePeriod()
    {
        Fixture f;
        const int p1 = addPeriod(f.dm(), QStringLiteral("P1"));
        const int p2 = addPeriod(f.dm(), QStringLiteral("P2"));
        // This other shift, on another period, makes the test tell rows apart: the edit must open
        // the located shift and not simply the first, and the final count of 2 shows that it
        // changed a row without adding one.
        addShift(f.dm(), p1, QStringLiteral("A"), QStringLiteral("07:00"), QStringLiteral("15:00"));
        const int id = addShift(f.dm(), p2, QStringLiteral("Night"), QStringLiteral("22:00"), QStringLiteral("06:00"),
                                QStringLiteral("20:00"), QStringLiteral("02:00"));
        QVERIFY(showActive(&f.list));
        QVERIFY(f.list.dbgWorkingShift->locate(QStringLiteral("WorkingShiftID"), id));
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(showActive(f.entry));
        QCOMPARE(f.entry->FormMode, fmEdit);
        QCOMPARE(f.entry->WorkingShiftID, id);
        QCOMPARE(f.entry->intWorkingTimeID, p2);
        QCOMPARE(f.entry->edtTitle->text(), QStringLiteral("Night"));
        QCOMPARE(TimeBoxText(f.entry->edtExitTimeSpecific), QStringLiteral("02:00"));
        QCOMPARE(f.entry->cmbWorkingTime->currentText(), QStringLiteral("P2"));
        // The period is shown but locked while editing, so saving has to write back the P2 the
        // shift already had.
        QVERIFY(!f.entry->cmbWorkingTime->isEnabled());

        // Only the departure changes. 22:00 to 07:30 is 2 hours plus 7:30, so the length becomes
        // 09:30, while the special day's 20:00 to 02:00 remains 06:00.
        retype(f.entry->edtExitTime, QStringLiteral("0730"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(shiftValue(f.dm(), "ExitTime", id), QStringLiteral("07:30"));
        QCOMPARE(shiftValue(f.dm(), "TimeDiff", id), QStringLiteral("09:30"));
        QCOMPARE(shiftValue(f.dm(), "TimeDiffSpecific", id), QStringLiteral("06:00"));
        QCOMPARE(shiftValue(f.dm(), "WorkingTimeID", id).toInt(), p2);
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingShift_tbl"), 2);

        // A new shift afterwards chooses its period again.
        QTest::keyClick(&f.list, Qt::Key_F1);
        // It is the same entry window that the edit left locked on P2, so opening it for a new
        // shift has to unlock the box and clear the choice.
        QVERIFY(f.entry->cmbWorkingTime->isEnabled());
        QCOMPARE(f.entry->cmbWorkingTime->currentIndex(), -1);
    }

    void deleteLeavesDependentRows()
    {
        Fixture f;
        // Its default answer is fmDelete, so the question is confirmed without a dialog.
        AnsweringDelete answers;
        const int period = addPeriod(f.dm(), QStringLiteral("P"));
        const int shift = addShift(f.dm(), period, QStringLiteral("S"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        // The holiday and the attendance row both refer to the shift about to be deleted.
        addHoliday(f.dm(), period, shift, QStringLiteral("1403/01/01"));
        f.dm().exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, WorkingTimeID, WorkingShiftID) "
                                   "VALUES (1, %1, %2)").arg(period).arg(shift));
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        // Comparing the whole list shows that the question was asked exactly once.
        QCOMPARE(answers.asked, QStringList{kDeleteQuestion});
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM WorkingShift_tbl"), 0);
        QVERIFY(f.list.dbgWorkingShift->isEmpty());
        // Deleting a shift removes its own row only; the rows that carry its id stay.
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM AHoliDay"), 1);
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl"), 1);
    }
};

int main(int argc, char *argv[])
{
    // The application object has to exist before any window is built. The value returned by qExec
    // becomes the exit code, which is nonzero when a test fails.
    RostivalApplication app(argc, argv);
    TestScheduleShifts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_schedule_shifts.moc"
