// The attendance list and entry windows driven as a user drives them: a day recorded by stamps
// and by typed times, the messages of the checks with the control they focus, an edit (tick
// rule, the one-row-a-day mend), the filters that tick themselves, delete, and the print.
#include "app/ui/DataGrid.h"
#include "app/ui/RostivalApplication.h"
#include "attendance/AttendanceWindowsSupport.h"
#include "attendance/ui/AttendanceImportWindow.h"
#include "attendance/ui/AttendanceInsertWindow.h"
#include "attendance/ui/AttendanceWindow.h"
#include "calendar/ui/SolarDateEdit.h"
#include "reports/engine/core/PageModel.h"
#include "reports/engine/ui/PreviewPort.h"
#include "schedule/ScheduleWindowsSupport.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace sched_test;
using namespace att_test;


class TestAttendanceWindows : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared first because the initializers below call home.dm(). C++ builds members in
        // declaration order and destroys them in reverse, so the database outlives the windows
        // that use it.
        TestHome home;
        RecordingMessages messages;
        AnsweringQuestions questions;   // "yes" to the question before an unusual day
        RecordingErrors errors;
        AnsweringDelete deletion;
        int period = addPeriod(home.dm(), QStringLiteral("دوره ۱۴۰۳"));
        // The last two times are the special-day hours, 08:00 to 12:00. They give the 04:00 length
        // that the special-day test measures against, beside the normal eight hours of 08:00 to
        // 16:00.
        int shift = addShift(home.dm(), period, QStringLiteral("روزکار"), QStringLiteral("08:00"), QStringLiteral("16:00"),
                             QStringLiteral("08:00"), QStringLiteral("12:00"));
        TfrmAttendance list{home.dm()};
        // Points to the list's own entry window, the one F1 and F2 open, so a test sets up and
        // inspects the very window the user would see.
        TfrmAttendanceInsert *entry = list.frmAttendanceInsert;

        // typedTimes decides whether the time boxes accept typing. Only dayByStamps passes false.
        Fixture(bool typedTimes = true)
        {
            // show() returns at once, so control comes back to the test while the entry window is
            // open. A blocking exec() would hold the key click until the dialog closed.
            list.showEntry = [](QDialog *d) { d->show(); };
            for (auto [code, name, last] : {std::tuple{101, "علی", "رضایی"}, std::tuple{102, "مریم", "احمدی"}})
                home.dm().exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, NationalCode, Unit) "
                               "VALUES (?, ?, ?, '0012345678', 'فنی')",
                               {code, QString::fromUtf8(name), QString::fromUtf8(last)});
            // The typed-times switch is stored in the IsFullScreen column. It is written before
            // any window is shown, so the entry window opens with the wanted mode.
            home.dm().exec("UPDATE Setting SET IsFullScreen = ?", {typedTimes});
            // A fixed clock makes the stamps predictable. The seconds are dropped, not rounded:
            // 07:58:40 is stamped as 07:58.
            entry->now = [] { return QTime(7, 58, 40); };
        }
        TDM &dm() { return home.dm(); }

        // Returns false instead of checking by itself, because a failed QVERIFY inside a helper
        // would leave only the helper. The caller's QVERIFY then ends the test.
        bool openNew()
        {
            if (!showActive(&list))
                return false;
            QTest::keyClick(&list, Qt::Key_F1);
            return showActive(entry);
        }
        // Person, period and shift chosen in the entry window's boxes.
        bool chooseDay(int person, const QString &date)
        {
            // The || chain stops at the first box that cannot be set, and the caller sees false.
            if (!pick(entry->cmbPersonalName, person) || !pick(entry->cmbWorkingTime, period)
                || !pick(entry->cmbWorkingShift, shift))
                return false;
            // Only digits are typed: 1403/01/01 goes in as 14030101. The edit supplies the slashes
            // itself, and the comparison below proves that the date was taken as meant.
            retype(entry->edtDate->lineEdit(), QString(date).remove(u'/'));
            return entry->edtDate->text() == date;
        }
        // column may be any SQL expression, so a test can join several columns with || and compare
        // them in one go. With the default condition the table should hold a single row, as
        // nothing here sets an order.
        QString value(const QString &column, const QString &where = QStringLiteral("1 = 1"))
        {
            return dm().scalar(QStringLiteral("SELECT %1 FROM Attendance_tbl WHERE %2").arg(column, where)).toString();
        }
        int rows() { return count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"); }
    };

private slots:
    // Records a day through the stamp buttons alone, moving the clock between the arrival and the
    // exit click.
    void dayByStamps()
    {
        Fixture f(false);
        QVERIFY(f.openNew());
        // With typed times off the boxes only take stamps.
        QVERIFY(f.entry->edtArrivalTime[0]->isReadOnly());
        // ... and say so, naming the setting that turns typing on.
        QVERIFY(f.entry->edtExitTime[2]->toolTip().contains(QStringLiteral("ثبت ساعت ورود و خروج به صورت دستی")));
        QVERIFY(!f.entry->edtArrivalTime[0]->isEnabled()); // pair not ticked yet
        QVERIFY(f.chooseDay(101, "1403/01/01"));
        QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("101"));
        QCOMPARE(f.entry->lblNationalCode->text(), QStringLiteral("0012345678"));
        QVERIFY(f.entry->lblWorkingShift->text().startsWith(QStringLiteral("روزکار از ساعت  ( 08:00 )")));
        // Ticking the pair is what enables its stamp button; before this the pair's boxes are
        // disabled.
        tick(f.entry->chbPair[0], true);
        QVERIFY(f.entry->btnIn[0]->isEnabled());
        QTest::mouseClick(f.entry->btnIn[0], Qt::LeftButton);
        // The replaced clock is read at the moment of the click, so the exit gets 16:31 while the
        // arrival already stamped stays at 07:58.
        f.entry->now = [] { return QTime(16, 31, 5); };
        QTest::mouseClick(f.entry->btnOut[0], Qt::LeftButton);
        QCOMPARE(f.entry->edtArrivalTime[0]->text(), QStringLiteral("07:58"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!f.entry->isVisible());
        QCOMPARE(f.rows(), 1);
        // 07:58 to 16:31 is 08:33 of attendance. The shift lasts 08:00, which leaves 00:33 over.
        QCOMPARE(f.value("ArrivalTime1 || '-' || ExitTime1 || ' ' || TimeAttendance || ' ' || TotalEzafeKar"),
                 QStringLiteral("07:58-16:31 08:33 00:33"));
        // The list shows the new row and stands on it.
        QCOMPARE(f.list.dbgAttendance->model()->rowCount(), 1);
        // asString reads the query's current record, so these two checks also prove that the query
        // stands on the row just saved.
        QCOMPARE(f.list.qryAttendance.asString("LastName"), QStringLiteral("رضایی"));
        QCOMPARE(f.list.qryAttendance.asString("StatusName"), QStringLiteral("عادی"));
    }

    // Saves two typed pairs on a day marked special and checks the sums against the shift's
    // shorter special hours.
    void dayByTypedTimesOnASpecialDay()
    {
        Fixture f(true);
        QVERIFY(f.openNew());
        QVERIFY(f.entry->edtArrivalTime[0]->toolTip().isEmpty());
        QVERIFY(f.chooseDay(102, "1403/01/02"));
        tick(f.entry->chbPair[0], true);
        tick(f.entry->chbPair[1], true);
        retype(f.entry->edtArrivalTime[0], "0800");
        retype(f.entry->edtExitTime[0], "1000");
        retype(f.entry->edtArrivalTime[1], "1030");
        retype(f.entry->edtExitTime[1], "1300");
        // This tick selects the special-day length for the calculation and is saved as Status 1.
        tick(f.entry->chbSpecificTime, true);
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        // Against the special-day length of 04:00: half an hour over.
        QCOMPARE(f.value("TimeDiff1 || TimeDiff2 || TimeAttendance || TotalEzafeKar || TotalKasrKar || Status"),
                 QStringLiteral("02:0002:3004:3000:3000:001"));
        // The weekday is not entered anywhere in the test; it is worked out from the date.
        QCOMPARE(f.value("WeekDay"), QStringLiteral("پنج شنبه"));
    }

    // step tells the test how to spoil the form: 1 leaves out the person, 2 types an impossible
    // hour, 3 makes both times equal, 4 ticks no pair. focus is the object name of the control
    // that must hold the cursor afterwards.
    void checksShowTheirMessageAndFocus_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("person") << 1 << "لطفا نام کارمند را انتخاب نمایید" << "cmbPersonalName";
        QTest::newRow("hour 25") << 2 << "ساعت وارد شده اشتباه است" << "edtExitTime1";
        QTest::newRow("equal times") << 3 << "ساعت ورود و خروج نباید برابر باشد" << "edtArrivalTime1";
        QTest::newRow("no first pair") << 4 << "حداقل یک ساعت ورود و خروج برای ثبت الزامی میباشد" << "chbPair1";
    }
    // Fills the form up to the fault chosen by step, presses F2 and expects one warning, the focus
    // on the control at fault, and no row written.
    void checksShowTheirMessageAndFocus()
    {
        QFETCH(int, step);
        Fixture f;
        QVERIFY(f.openNew());
        if (step > 1)
            QVERIFY(f.chooseDay(101, "1403/01/01"));
        else
            QVERIFY(pick(f.entry->cmbWorkingTime, f.period));
        // Step 1 comes through here too and gets 08:00 for both times. It still expects the
        // message about the person, which fixes the order of the checks: person before equal
        // times.
        if (step < 4) {
            tick(f.entry->chbPair[0], true);
            retype(f.entry->edtArrivalTime[0], "0800");
            retype(f.entry->edtExitTime[0], step == 2 ? "2500" : "0800");
        }
        QTest::keyClick(f.entry, Qt::Key_F2);
        // Exactly one message, so saving stops at the first failed check instead of reporting
        // several.
        QCOMPARE(f.messages.count(), 1);
        QFETCH(QString, message);
        // A wrong time also names its box and the form it wants.
        QVERIFY2(f.messages.lastText().section(u'\n', 0, 0) == message, qPrintable(f.messages.lastText()));
        if (step == 2)
            QVERIFY(f.messages.lastText().contains(QStringLiteral("زمان ورود و خروج اول، تا ساعت")));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        // QTEST compares with the focus column of the current data row. With no focused widget the
        // name is empty, which matches none of the rows, so lost focus fails the test.
        QTEST(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), "focus");
        QVERIFY(f.entry->isVisible());
        QCOMPARE(f.rows(), 0);
    }

    // 08:00 to 07:00 on a day shift would be a 23-hour day: asked first, naming the length.
    void exitBeforeArrivalIsAskedAbout()
    {
        Fixture f;
        AnsweringQuestions &questions = f.questions;
        // Answering no must leave the window open and write nothing, and it must not bring up a
        // message either.
        questions.answer = false;
        QVERIFY(f.openNew());
        QVERIFY(f.chooseDay(101, "1403/01/01"));
        tick(f.entry->chbPair[0], true);
        retype(f.entry->edtArrivalTime[0], "0800");
        retype(f.entry->edtExitTime[0], "0700");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(questions.asked.size(), 1);
        QVERIFY2(questions.lastQuestion().contains(QStringLiteral("23:00")), qPrintable(questions.lastQuestion()));
        QCOMPARE(f.rows(), 0);
        QVERIFY(f.entry->isVisible());
        QCOMPARE(f.messages.count(), 0);

        questions.answer = true;
        // The form still holds the same times, so the second F2 asks again. That is why two
        // questions are expected, and the yes lets the 23:00 day through.
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(questions.asked.size(), 2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.value("TimeAttendance"), QStringLiteral("23:00"));
    }

    // A time that is none is named in Persian with its box, never sent to the error box in
    // English; a one-digit hour is read as two.
    void timesAreReadOrNamed()
    {
        Fixture f;
        QVERIFY(f.openNew());
        QVERIFY(f.chooseDay(101, "1403/01/01"));
        tick(f.entry->chbPair[0], true);
        retype(f.entry->edtArrivalTime[0], "2500");
        retype(f.entry->edtExitTime[0], "1600");
        QTest::keyClick(f.entry, Qt::Key_F2);
        // The bad hour has to be caught as a user message; had it reached the error box, it would
        // be counted here.
        QCOMPARE(f.errors.errors.size(), 0);
        QCOMPARE(f.messages.count(), 1);
        QVERIFY2(f.messages.lastText().contains(QStringLiteral("زمان ورود و خروج اول، از ساعت"))
                     && f.messages.lastText().contains(QStringLiteral("25:00")),
                 qPrintable(f.messages.lastText()));
        QCOMPARE(f.rows(), 0);
        // A refused save must not leave the shared query open.
        QVERIFY(!f.dm().Qry1().isOpen());

        // Only the arrival is replaced. The exit keeps the 16:00 typed earlier, and the one-digit
        // hour is saved as 08:00.
        f.entry->edtArrivalTime[0]->setText(QStringLiteral("8:00"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.value("ArrivalTime1 || '-' || ExitTime1"), QStringLiteral("08:00-16:00"));
    }

    // Checks that an arrival of 00:00 counts as a real time when a row is edited, and that an edit
    // cannot move a row onto a day the person already has.
    void editKeepsAMidnightPairAndRefusesACollision()
    {
        Fixture f;
        // Two rows: a night worker's pair starting at midnight, and another day.
        for (auto [date, in, out] : {std::tuple{"1403/01/01", "00:00", "08:00"}, std::tuple{"1403/01/02", "08:00", "16:00"}}) {
            QVERIFY(f.openNew());
            QVERIFY(f.chooseDay(101, date));
            tick(f.entry->chbPair[0], true);
            retype(f.entry->edtArrivalTime[0], QString(in).remove(u':'));
            retype(f.entry->edtExitTime[0], QString(out).remove(u':'));
            QTest::keyClick(f.entry, Qt::Key_F2);
            QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        }
        QVERIFY(showActive(&f.list));
        QCOMPARE(f.list.dbgAttendance->model()->rowCount(), 2);

        // The first row opens with its pair ticked and its times kept.
        clickRow(f.list.dbgAttendance, 0, "Date");
        // F2 depends on the window: on the list it opens the current row for editing, in the entry
        // window it saves.
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(showActive(f.entry));
        QCOMPARE(f.entry->FormMode, fmEdit);
        // If 00:00 were taken for an empty time, the pair would open unticked here and its hours
        // would be lost on the next save.
        QVERIFY(f.entry->chbPair[0]->isChecked());
        QCOMPARE(f.entry->edtArrivalTime[0]->text(), QStringLiteral("00:00"));
        QCOMPARE(f.entry->edtExitTime[0]->text(), QStringLiteral("08:00"));
        QCOMPARE(f.entry->cmbPersonalName->currentData().toInt(), 101);
        retype(f.entry->edtExitTime[0], "0730");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت تغییر داده شد"));
        // 00:00 to 07:30 is 07:30 of attendance, so the exit time and the total read the same when
        // joined.
        QCOMPARE(f.value("ExitTime1 || TimeAttendance", "Date = '1403/01/01'"), QStringLiteral("07:3007:30"));

        // Moving the second row onto the first row's day is refused.
        QVERIFY(showActive(&f.list));
        QVERIFY(f.list.dbgAttendance->locate("Date", "1403/01/02"));
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(showActive(f.entry));
        retype(f.entry->edtDate->lineEdit(), "14030101");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("برای این کارمند در این تاریخ اطلاعات ثبت شده است"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        // The refused edit must leave the second row on its own day.
        QCOMPARE(count(f.dm(), "SELECT COUNT(*) FROM Attendance_tbl WHERE Date = '1403/01/02'"), 1);
        // A refused save keeps the entry window open, so the test closes it itself.
        f.entry->close();
    }

    // Goes through the list's filters one after another. Setting a filter's value ticks its box,
    // and unticking the box clears the value.
    void filtersTickThemselves()
    {
        Fixture f;
        for (auto [person, date, status] : {std::tuple{101, "1403/01/01", 0}, std::tuple{102, "1403/01/02", 1},
                                            std::tuple{101, "1403/01/03", 2}}) {
            QVERIFY(f.openNew());
            QVERIFY(f.chooseDay(person, date));
            tick(f.entry->chbPair[0], true);
            retype(f.entry->edtArrivalTime[0], "0800");
            retype(f.entry->edtExitTime[0], "1600");
            QTest::keyClick(f.entry, Qt::Key_F2);
            // The three statuses are set by SQL after saving. Date alone finds the right row
            // because each row has a different one.
            f.dm().exec("UPDATE Attendance_tbl SET Status = ? WHERE Date = ?", {status, QString::fromLatin1(date)});
        }
        // The SQL updates went past the window, so the list is hidden and shown again before its
        // starting state is checked.
        f.list.hide();
        QVERIFY(showActive(&f.list));
        for (QCheckBox *c : {f.list.chbDate, f.list.chbPerson, f.list.chbPeriodShift, f.list.chbStatus})
            QVERIFY(!c->isChecked());
        QCOMPARE(f.list.dbgAttendance->model()->rowCount(), 3);

        QVERIFY(pick(f.list.cmbPersonalName, 101));
        QVERIFY(f.list.chbPerson->isChecked());
        QCOMPARE(f.list.edtPersonalCode->text(), QStringLiteral("101"));
        QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
        QCOMPARE(f.list.qryAttendance.recordCount(), 2);

        // The two Down keys below count from the first entry, so the box must stand there, whether
        // pick put it there or it already was.
        QVERIFY(pick(f.list.cmbStatus, 0) || f.list.cmbStatus->currentIndex() == 0);
        f.list.cmbStatus->setFocus();
        QTest::keyClick(f.list.cmbStatus, Qt::Key_Down);
        QTest::keyClick(f.list.cmbStatus, Qt::Key_Down); // "تعطیل با کارکرد"
        QVERIFY(f.list.chbStatus->isChecked());
        QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
        // The filters add up: person 101 has two rows, and only the one of 1403/01/03 has status
        // 2.
        QCOMPARE(f.list.qryAttendance.recordCount(), 1);
        QCOMPARE(f.list.qryAttendance.asString("Date"), QStringLiteral("1403/01/03"));

        // Unticking the person clears it; a date range typed ticks the dates.
        tick(f.list.chbPerson, false);
        QCOMPARE(f.list.edtPersonalCode->text(), QString());
        QCOMPARE(f.list.cmbPersonalName->currentIndex(), -1);
        // The status filter has to go, or it would narrow the date search that follows.
        tick(f.list.chbStatus, false);
        retype(f.list.edtFromDate->lineEdit(), "14030102");
        QVERIFY(f.list.chbDate->isChecked());
        retype(f.list.edtToDate->lineEdit(), "14030103");
        // All rows share this shift and period, so the filter must tick itself without changing
        // the count.
        QVERIFY(pick(f.list.cmbWorkingShift, f.shift));
        QVERIFY(f.list.chbPeriodShift->isChecked());
        QVERIFY(pick(f.list.cmbWorkingTime, f.period));
        QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
        // Both ends of the range belong to it: 1403/01/02 and 1403/01/03 match, 1403/01/01 does
        // not.
        QCOMPARE(f.list.qryAttendance.recordCount(), 2);
        tick(f.list.chbPeriodShift, false);
        QCOMPARE(f.list.cmbWorkingShift->currentIndex(), -1);
        // Start after end: nothing.
        retype(f.list.edtFromDate->lineEdit(), "14030104");
        QTest::mouseClick(f.list.btnSearch, Qt::LeftButton);
        QCOMPARE(f.list.qryAttendance.recordCount(), 0);
        QTest::mouseClick(f.list.btnShowAll, Qt::LeftButton);
        QCOMPARE(f.list.qryAttendance.recordCount(), 3);
        // The grid's search box narrows as the user types.
        f.list.dbgAttendance->setSearchText(QStringLiteral("احمدی"));
        // Typing in the search box narrows the grid's filter model; of the three rows only person
        // 102's carries this name.
        QCOMPARE(f.list.dbgAttendance->filterModel()->rowCount(), 1);
    }

    void personPickerServesBothWindows()
    {
        Fixture f;
        QVERIFY(showActive(&f.list));
        // The list's person filter, ticked.
        AnsweringPersons picker;
        picker.answer = 102;
        QTest::mouseClick(f.list.btnSearchPersonal, Qt::LeftButton);
        QVERIFY(f.list.chbPerson->isChecked());
        QCOMPARE(f.list.edtPersonalCode->text(), QStringLiteral("102"));
        QCOMPARE(f.list.cmbPersonalName->currentData().toInt(), 102);
        // The entry window's person, with FillData.
        QVERIFY(f.openNew());
        picker.answer = 101;
        QTest::mouseClick(f.entry->btnSearchPersonal, Qt::LeftButton);
        QCOMPARE(f.entry->cmbPersonalName->currentData().toInt(), 101);
        QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("101"));
        QCOMPARE(f.entry->lblUnit->text(), QStringLiteral("فنی"));
        f.entry->close();
    }

    // Covers a delete that is cancelled and then confirmed, followed by the buttons left to a user
    // who may only add.
    void deleteAndRights()
    {
        Fixture f;
        QVERIFY(f.openNew());
        QVERIFY(f.chooseDay(101, "1403/01/01"));
        tick(f.entry->chbPair[0], true);
        retype(f.entry->edtArrivalTime[0], "0800");
        retype(f.entry->edtExitTime[0], "1600");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QVERIFY(showActive(&f.list));
        // The same key is pressed under both answers, so the difference in the row count comes
        // from the answer alone.
        f.deletion.answer = fmCancel;
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.rows(), 1);
        f.deletion.answer = fmDelete;
        QTest::keyClick(&f.list, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.deletion.asked.last(), kDeleteQuestion);
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.list.dbgAttendance->model()->rowCount(), 0);

        // Window 10 under advanced access: add only.
        f.dm().exec("INSERT INTO UserAccess (UsersID, FormID, AccessType, AccessNew, AccessInsert, AccessDelete, "
                    "AccessPrint, AccessOther) VALUES (7, 10, 1, 1, 0, 0, 0, 0)");
        // The logged-in user is global to the process, not part of the Fixture. The list is hidden
        // and shown again so that its buttons follow the new user's rights.
        SetLoggedInUserID(7);
        f.list.hide();
        QVERIFY(showActive(&f.list));
        QVERIFY(f.list.btnInsert->isEnabled());
        QVERIFY(!f.list.btnEdit->isEnabled());
        QVERIFY(!f.list.btnDelete->isEnabled());
        QVERIFY(!f.list.Delete->isEnabled());
        // Back to user 0, so that the tests that run after this one do not inherit the restricted
        // rights.
        SetLoggedInUserID(0);
    }

    // Prints two rows through a recording preview, then checks the page texts, the template's
    // column titles and a real PDF.
    void printTheListedRows()
    {
        Fixture f;
        rpt::RecordingPreview preview;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 0); // an empty list prints nothing
        for (auto [person, date] : {std::pair{101, "1403/01/01"}, std::pair{102, "1403/01/02"}}) {
            QVERIFY(f.openNew());
            QVERIFY(f.chooseDay(person, date));
            tick(f.entry->chbPair[0], true);
            retype(f.entry->edtArrivalTime[0], "0815");
            // 08:15 to 16:00 gives the 07:45 that is looked for among the printed texts.
            retype(f.entry->edtExitTime[0], "1600");
            QTest::keyClick(f.entry, Qt::Key_F2);
        }
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 1);
        const QStringList texts = preview.shown[0].texts(0);
        for (const QString expected : {"(( لیست اطلاعات حضور و غیاب ))", "رديف", "کد کارمند", "نام کارمند", "حضور1",
                                       "زمان حضور کل", "رضایی", "احمدی", "1403/01/02", "08:15", "07:45", "چهار شنبه"})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        // The column titles as the template holds them (the status title ends in a blank).
        QStringList titles;
        for (const rpt::ReportObject &o :
             preview.reports[0].reportTemplate().findBand("ColumnHeader1")->objects)
            titles << o.text;
        // Compares the whole list, so a missing, renamed or reordered column fails, as does a
        // change to the blank after the status title.
        QCOMPARE(titles, (QStringList{"رديف", "کد کارمند", "نام کارمند", "تاريخ", "روز", "وضعيت ", "ورود 1", "خروج 1",
                                      "حضور1", "ورود 2", "خروج 2", "حضور 2", "ورود 3", "خروج 3", "حضور 3",
                                      "زمان حضور کل"}));
        // indexOf gives the first place of each name, so this checks that person 101's row is
        // printed before person 102's.
        QVERIFY(texts.indexOf("رضایی") < texts.indexOf("احمدی"));
        // Real PDF output of the same pages.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("attendance.pdf");
        QVERIFY(rpt::writePdf(preview.shown[0], pdf));
        // The size of a missing file is 0, so this check fails for an absent file as well as for a
        // nearly empty one.
        QVERIFY(QFileInfo(pdf).size() > 2000);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before any widget is created, and the fixtures create
    // widgets as soon as a test starts.
    RostivalApplication app(argc, argv);
    TestAttendanceWindows test;
    // Passing the arguments on lets a single test be run by naming it on the command line. The
    // result becomes the exit code, 0 when nothing failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_attendance_windows.moc"
