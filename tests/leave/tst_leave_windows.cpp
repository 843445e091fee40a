// The leave and mission windows driven by keys and clicks: kinds, records, the kind switch,
// the checks with their messages, editing, the person picker, prints and the blank forms.
#include "app/ui/DataGrid.h"
#include "app/ui/RostivalApplication.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "leave/core/LeaveKinds.h"
#include "leave/core/LeavePrints.h"
#include "leave/ui/AbsenceWindows.h"
#include "leave/ui/KindWindows.h"
#include "leave/ui/LeaveReqWindow.h"
#include "leave/LeaveTestSupport.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "reports/engine/core/ReportTemplate.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/ui/ReportFrame.h"
#include "support/PortDoubles.h"
#include "users/core/Session.h"
#include "support/TestHome.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QtTest>

using namespace leave_test;

namespace {

// Focus checks and focus-driven key handling work only in the active window, so tests bring a
// window up through this and wrap the result in QVERIFY. It waits for the activation and returns
// false if it does not come before Qt's timeout.
bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

template <typename T>
T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(w->objectName()));
    return c;
}

// Replaces the whole content by key presses, so the field's own input handling runs. The cursor
// goes back to 0 after the delete because a field with fixed separators can keep them and leave
// the cursor elsewhere. Callers type digits only: 14030210 ends up as 1403/02/10, 2200 as 22:00.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, text);
}

// Chooses the item carrying `key` with the keyboard, as a user stepping through the box; a
// person box (editable) by typing the person's code and Enter.
void choose(QComboBox *combo, int key)
{
    // findData gives -1 for a key the box does not hold, which fails the test by name here instead
    // of stepping to a wrong item. A failed QVERIFY2 or QCOMPARE leaves only this helper: the test
    // is marked failed, but the calling code goes on with its next line.
    const int target = combo->findData(key);
    QVERIFY2(target >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(key).arg(combo->objectName())));
    combo->setFocus();
    if (combo->isEditable()) {
        typeChoice(combo, key);
        QCOMPARE(combo->currentIndex(), target);
        return;
    }
    // Home makes the start known whatever was selected before, so the number of Down presses
    // equals the index: item 0 needs none, item 2 needs two. The closing comparison catches a key
    // press the box did not take.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), target);
}

// How far the text of `label` ends from its start side (the right in a right-to-left window),
// read from the pixels drawn.
int inkGapAtStart(QLabel *label)
{
    // Scans the columns from the right edge and stops at the first one with a pixel darker than
    // gray 110. In an image 120 wide with its last ink at x = 115, the gap is 120 - 1 - 115 = 4. A
    // label without ink returns its full width, so an empty value cannot pass for a well placed
    // one.
    const QImage image = label->grab().toImage();
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 110)
                return image.width() - 1 - x;
    return image.width();
}

// Clicks a button where its box or text begins (the right side in a right-to-left window).
void click(QAbstractButton *b)
{
    // A radio button or check box stretched wider than its text may not react in the blank part,
    // so a click in the middle could miss. A right-to-left button 200 wide is hit at x = 194, a
    // left-to-right one at x = 6.
    const int x = b->isRightToLeft() ? b->width() - 6 : 6;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(x, b->height() / 2));
}

} // namespace

// Each test builds its own Fixture or Records on the stack, so records, captured messages and
// previews start fresh every time. Actions go through keys and clicks where possible, and results
// are read both from the windows and from the tables, so that a right screen over a wrong row
// still fails.
class TestLeaveWindows : public QObject {
    Q_OBJECT

    struct Fixture {
        // Must stay the first member: w is initialised from home.dm(), and members are built in
        // the order declared and destroyed in reverse, so the database is there before its users
        // and outlives them.
        TestHome home;
        // Takes the messages the windows give, so that a test can read the latest one with
        // lastText() and lastIcon(). Only the last is compared, which is why the tests check it
        // right after the key press that causes it.
        RecordingMessages messages;
        AnsweringQuestions questions;   // "yes" to the question before unusual hours
        RecordingErrors errors;
        rpt::RecordingPreview preview;
        World w{home.dm()};
        TDM &dm() { return home.dm(); }
    };

    // A leave or mission list with its entry window shown without a modal loop.
    struct Records : Fixture {
        // The Fixture base is complete before this member is built, so home.dm() is ready for it.
        // The list must also stay above entry, whose initialiser reads list.entry.
        TfrmAbsenceList list;
        // Borrowed from the list, which creates the entry window and keeps using the same one for
        // new and edited records. Nothing here deletes it.
        TfrmAbsenceInsert *entry;
        explicit Records(bool mission = false)
            : list(home.dm(), mission ? MissionWindowSpec() : LeaveWindowSpec())
            , entry(list.entry)
        {
            // With a modal loop the F1 or F2 key press would not return until the entry window
            // closed, and the test could not type into it. A plain show() returns at once, so the
            // next line can go on.
            list.showEntry = [](QDialog *d) { d->show(); };
            entry->PlaceholderPath = QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Help/Employe.jpg");
        }
        // Opens a new entry and fills the three boxes every record needs.
        void newEntry()
        {
            // The list has to be active before F1 reaches it, and the entry window before its
            // boxes are filled. The date, the hours and the kind are left as the window sets them;
            // the employee is 1001, which later checks on the card and the prints rely on.
            QVERIFY(showActive(&list));
            QTest::keyClick(&list, Qt::Key_F1);
            QVERIFY(entry->isVisible());
            QVERIFY(showActive(entry));
            choose(entry->cmbWorkingTime, w.period);
            choose(entry->cmbWorkingShift, w.shift);
            choose(entry->cmbPersonalName, 1001);
        }
        // Counts the rows of the table the list's own spec names, so it serves leave and missions
        // alike and is not affected by a search in force in the list.
        int count() { return w.count(list.spec().info->table); }
    };

private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. Without it the
    // limited user 7 of advancedRights would stay logged in and its rights would carry over into
    // the tests that follow.
    void cleanup() { SetLoggedInUserID(0); }

    // Under advanced access each list follows its own window number: add allowed, edit and
    // delete not, with their keys.
    void advancedRights_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("formId");
        QTest::newRow("leave kinds") << "frmLeaveType" << 4;
        QTest::newRow("mission kinds") << "frmMissionType" << 6;
        QTest::newRow("missions") << "frmMission" << 14;
        QTest::newRow("leave") << "frmLeave" << 15;
    }
    void advancedRights()
    {
        QFETCH(QString, window);
        QFETCH(int, formId);
        Fixture f;
        AnsweringDelete answers;
        // One record goes into each of the four tables, so whichever window the data row opens has
        // a row that edit and delete could act on. Otherwise the buttons might be disabled simply
        // because the list is empty.
        QVERIFY(AddLeave(f.dm(), f.w.hourly("1403/02/10", "10:00", "12:00")).check.passed());
        QVERIFY(AddMission(f.dm(), f.w.hourly("1403/02/10", "10:00", "12:00")).check.passed());
        InsertLeaveType(f.dm(), MakeLeaveTypeMaper("a", 0, {}));
        InsertMissionType(f.dm(), TMissionTypeMaper{"b", {}});
        // User 7 gets a single row, for the window number under test, with AccessNew as the only
        // action set to 1. A window looking up another number would find no row for this user, so
        // the four data rows also pin the numbers 4, 6, 14 and 15.
        f.dm().exec("INSERT INTO UserAccess (UsersID, FormID, AccessType, AccessNew, AccessInsert, AccessDelete, "
                    "AccessPrint, AccessOther) VALUES (7, ?, 1, 1, 0, 0, 0, 0)", {formId});
        SetLoggedInUserID(7);
        std::unique_ptr<TfrmBase> list;
        if (window == "frmLeaveType")
            list = std::make_unique<TfrmLeaveType>(f.dm());
        else if (window == "frmMissionType")
            list = std::make_unique<TfrmMissionType>(f.dm());
        else if (window == "frmMission")
            list = std::make_unique<TfrmMission>(f.dm());
        else
            list = std::make_unique<TfrmLeave>(f.dm());
        QCOMPARE(list->objectName(), window);
        QVERIFY(showActive(list.get()));
        QVERIFY(list->btnInsert->isEnabled());
        QVERIFY(!list->btnEdit->isEnabled());
        QVERIFY(!list->btnDelete->isEnabled());
        // The shortcut is tried as well as the button, since a disabled button alone does not
        // prove that the key is blocked. No delete question may be asked, and the sum of the four
        // tables must still be 1 + 1 + 1 + 1 = 4.
        QTest::keyClick(list.get(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(answers.asked.isEmpty());
        QCOMPARE(f.w.count("Leave_tbl") + f.w.count("Mission_tbl") + f.w.count("LeaveType_tbl")
                     + f.w.count("MissionType_tbl"), 4);
    }

    // Takes one kind through a refused save, an add and an edit in the same entry window. F2 means
    // two things here: in the entry window it saves, in the list it opens the current row for
    // editing.
    void leaveKindsAddEditAndRefuse()
    {
        Fixture f;
        TfrmLeaveType list(f.dm());
        list.showEntry = [](QDialog *d) { d->show(); };
        QCOMPARE(list.objectName(), QStringLiteral("frmLeaveType"));
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        TfrmKindInsert *entry = list.entry;
        QVERIFY(showActive(entry));
        QVERIFY(entry->edtTitle->hasFocus());
        QCOMPARE(entry->cmbLeaveType->currentText(), QStringLiteral("بدون حقوق"));
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(entry->isVisible());

        typeText(entry->edtTitle, QStringLiteral("استحقاقی"));
        entry->cmbLeaveType->setFocus();
        // One step down moves from index 0, without pay, to index 1, with pay. The save must store
        // both the number 1 and its title, as the two queries below check.
        QTest::keyClick(entry->cmbLeaveType, Qt::Key_Down);
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!entry->isVisible());
        QCOMPARE(f.dm().scalar("SELECT LeaveType FROM LeaveType_tbl").toInt(), 1);
        QCOMPARE(f.dm().scalar("SELECT LeaveTypeTitle FROM LeaveType_tbl").toString(), QStringLiteral("با حقوق"));
        // The column is found by its field name, so the test does not depend on the order of the
        // columns in the grid.
        const int col = list.grid->model()->columnOf("LeaveTypeTitle");
        QCOMPARE(list.grid->model()->headerData(col, Qt::Horizontal).toString(), QStringLiteral("نوع مرخصی"));
        QCOMPARE(list.grid->model()->data(list.grid->model()->index(0, col)).toString(), QStringLiteral("با حقوق"));

        // Edit: back to without pay.
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F2);
        QVERIFY(showActive(entry));
        QCOMPARE(entry->edtTitle->text(), QStringLiteral("استحقاقی"));
        QCOMPARE(entry->cmbLeaveType->currentIndex(), 1);
        entry->cmbLeaveType->setFocus();
        QTest::keyClick(entry->cmbLeaveType, Qt::Key_Up);
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.dm().scalar("SELECT LeaveType FROM LeaveType_tbl").toInt(), 0);
        // Still one row: the second save changed the stored kind and did not add another.
        QCOMPARE(f.w.count("LeaveType_tbl"), 1);
    }

    // The mission is stored with the kind's ID first, then the kind is deleted from its own
    // window. The mission has to survive and still be listed, only without a kind title.
    void deletingAKindKeepsTheRecordsThatNameIt()
    {
        Fixture f;
        AnsweringDelete answers;
        const int kind = InsertMissionType(f.dm(), TMissionTypeMaper{"بازدید", {}});
        TAbsenceInput in = f.w.hourly("1403/02/10", "10:00", "12:00");
        in.KindID = kind;
        QVERIFY(AddMission(f.dm(), in).check.passed());

        TfrmMissionType kinds(f.dm());
        QVERIFY(showActive(&kinds));
        // The cancelled question comes first, while there is still a kind to lose: the question
        // must be asked and the row must stay. Only the second answer deletes it.
        answers.answer = fmCancel;
        QTest::keyClick(&kinds, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(answers.asked.last(), kDeleteQuestion);
        QCOMPARE(f.w.count("MissionType_tbl"), 1);
        answers.answer = fmDelete;
        QTest::keyClick(&kinds, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.w.count("MissionType_tbl"), 0);
        QVERIFY(kinds.grid->isEmpty());
        // Edit and delete on the empty list do nothing.
        QTest::keyClick(&kinds, Qt::Key_F2);
        QVERIFY(!kinds.entry->isVisible());
        kinds.close();

        TfrmMission missions(f.dm());
        QVERIFY(showActive(&missions));
        QCOMPARE(missions.grid->model()->rowCount(), 1);
        // The row is still listed although its KindID no longer matches a kind, so the list must
        // not depend on finding one. Comparing with QString() accepts a null as well as an empty
        // title.
        QCOMPARE(missions.qryList.asString("KindTitle"), QString());
        QCOMPARE(f.w.count("Mission_tbl"), 1);
    }

    void hourlyAndDailyLeaveThroughTheWindow()
    {
        Records f;
        InsertLeaveType(f.dm(), MakeLeaveTypeMaper("استحقاقی", 1, {}));
        f.newEntry();
        // The employee's card and code.
        QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("1001"));
        QCOMPARE(f.entry->lblUnit->text(), QStringLiteral("مالی"));
        QCOMPARE(f.entry->lblNationalCode->text(), QStringLiteral("0012345678"));
        QCOMPARE(f.entry->lblPost->text(), QStringLiteral("حسابدار"));
        QCOMPARE(f.entry->lblHireDate->text(), QStringLiteral("1399/07/01"));
        // Each value sits beside its caption, digits as words: its ink ends at the label's
        // start (right) side, however wide the label is.
        for (QLabel *value : {f.entry->lblNationalCode, f.entry->lblUnit, f.entry->lblHireDate, f.entry->lblPost}) {
            // A wide label is needed for the next check to mean something: in a label barely wider
            // than its text, the ink would be near the right edge even if it were aligned to the
            // left.
            QVERIFY(value->width() > 100);
            QVERIFY2(inkGapAtStart(value) < 10,
                     qPrintable(QStringLiteral("%1: %2 px").arg(value->objectName()).arg(inkGapAtStart(value))));
        }
        QVERIFY(f.entry->imgPersonal->hasPicture()); // the placeholder: no picture stored
        QVERIFY(f.entry->rdbHour->isChecked());
        QVERIFY(f.entry->pnlHour->isEnabled());
        QVERIFY(!f.entry->pnlDay->isEnabled());

        choose(f.entry->cmbPersonalName2, 1002);
        QCOMPARE(f.entry->edtPersonal2Name->text(), QStringLiteral("1002"));
        choose(f.entry->cmbKind, 1);
        retype(f.entry->edtDate->lineEdit(), "14030210");
        // The leave runs past midnight: two hours from 22:00 to 24:00 and two more to 02:00 give
        // the stored THour of 04:00, not a negative time.
        retype(f.entry->edtFromHour, "2200");
        retype(f.entry->edtToHour, "0200");
        typeText(f.entry->edtDescription, "درمان");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QVERIFY(!f.entry->isVisible());
        QCOMPARE(f.count(), 1);
        TQuery q(f.dm());
        q.setSql("SELECT * FROM Leave_tbl");
        q.open();
        QCOMPARE(q.asString("THour"), QStringLiteral("04:00"));
        // An hourly leave is stored with TDay 1. LeaveType in this table tells hourly (1) from
        // daily (2), while LeaveTypeID names the chosen kind; in LeaveType_tbl the column
        // LeaveType means without or with pay instead.
        QCOMPARE(q.asInteger("TDay"), 1);
        QCOMPARE(q.asInteger("LeaveType"), 1);
        QCOMPARE(q.asInteger("PersonalCode2"), 1002);
        QCOMPARE(q.asInteger("LeaveTypeID"), 1);
        QCOMPARE(q.asString("LeaveDate"), QStringLiteral("1403/02/10"));
        QCOMPARE(q.asString("Description"), QStringLiteral("درمان"));
        QCOMPARE(f.list.grid->model()->rowCount(), 1);

        // A daily leave: the kind switch clears the dates of a new entry.
        f.newEntry();
        QCOMPARE(f.entry->edtPersonal2Name->text(), QString());
        QCOMPARE(f.entry->edtDescription->text(), QString());
        // Typed before the switch on purpose: the date has to hold something for the check below
        // to show that switching to daily clears it.
        retype(f.entry->edtDate->lineEdit(), "14030215");
        click(f.entry->rdbDay);
        QVERIFY(f.entry->rdbDay->isChecked());
        // An empty date shows empty, not as the stored placeholder "1300/00/00".
        QVERIFY2(f.entry->edtDate->dateText().remove(u'/').trimmed().isEmpty(), qPrintable(f.entry->edtDate->dateText()));
        QVERIFY(f.entry->pnlDay->isEnabled());
        QVERIFY(!f.entry->pnlHour->isEnabled());
        retype(f.entry->edtFromDate->lineEdit(), "14030130");
        retype(f.entry->edtToDate->lineEdit(), "14030202");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت ثبت  شد"));
        QCOMPARE(f.count(), 2);
        // Both ends count and the first month has 31 days: 01/30, 01/31, 02/01 and 02/02 make 4.
        QCOMPARE(f.dm().scalar("SELECT TDay FROM Leave_tbl WHERE LeaveType = 2").toInt(), 4);
        // Daily leaves list before hourly ones.
        QCOMPARE(f.list.grid->model()->rowCount(), 2);
        QCOMPARE(f.list.grid->model()->value(0, "LeaveType").toInt(), 2);
    }

    void refusalsKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        // Names the control that must have the focus after the refusal. An empty name means the
        // refusal points at no field, so the focus stays on the description, where the test put
        // it.
        QTest::addColumn<QString>("focus");
        QTest::newRow("no employee") << "no employee" << "لطفا پرسنل مورد نظر را انتخاب کنید" << "cmbPersonalName";
        QTest::newRow("hour 24") << "hour 24" << "ساعت وارد شده اشتباه است" << "edtFromHour";
        QTest::newRow("minute 60") << "minute 60" << "ساعت وارد شده اشتباه است" << "edtToHour";
        QTest::newRow("attendance") << "attendance" << "برای این کارمند در این تاریخ حضور ثبت شده است" << "";
        QTest::newRow("daily placeholder") << "daily placeholder" << "لطفا تاریخ را وارد نمایید" << "edtFromDate";
        QTest::newRow("first after last") << "first after last" << "تاریخ شروع نباید بعد از تاریخ پایان باشد" << "edtToDate";
    }
    void refusalsKeepTheWindowOpen()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Records f;
        // This attendance on 02/02 falls inside the daily leave 02/01 to 02/05 of the "attendance"
        // row only. The other rows use 02/08 to 02/10 or no date, so they cannot be refused for
        // it.
        addAttendance(f.dm(), 1001, f.w.period, f.w.shift, "1403/02/02");
        f.newEntry();
        if (situation == "no employee") {
            // newEntry() has already chosen 1001, so the choice is taken back here. The focus then
            // moves to another box, so that the box left without a person does not hold it
            // beforehand.
            f.entry->cmbPersonalName->setCurrentIndex(-1);
            f.entry->cmbWorkingTime->setFocus();
        }
        retype(f.entry->edtDate->lineEdit(), "14030210");
        if (situation == "hour 24")
            retype(f.entry->edtFromHour, "2400");
        if (situation == "minute 60")
            retype(f.entry->edtToHour, "1060");
        if (situation == "attendance" || situation == "daily placeholder" || situation == "first after last") {
            // The switch comes before the dates because in a new entry it clears them. The "daily
            // placeholder" row stops here and so saves with both dates empty.
            click(f.entry->rdbDay);
            if (situation != "daily placeholder") {
                retype(f.entry->edtFromDate->lineEdit(), situation == "attendance" ? "14030201" : "14030209");
                retype(f.entry->edtToDate->lineEdit(), situation == "attendance" ? "14030205" : "14030208");
            }
        }
        // Puts the focus on a field that no check points at, so the last comparison shows whether
        // the window itself moved it.
        f.entry->edtDescription->setFocus();
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), message);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(f.entry->isVisible());
        QCOMPARE(f.count(), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus.isEmpty() ? QString("edtDescription") : focus);
    }

    void editShowsTheRecordAndDoesNotMeetItself()
    {
        Records f;
        // The stored leave covers 02/01 to 02/05, and the edit below stretches it to 02/06. The
        // new range overlaps the record's own old one, so the save succeeds only if the overlap
        // check leaves out the record being edited.
        TAbsenceInput in = f.w.daily("1403/02/01", "1403/02/05");
        in.PersonalCode2 = 1002;
        const int id = AddLeave(f.dm(), in).id;
        QVERIFY(id > 0);
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_F2);
        QVERIFY(f.entry->isVisible());
        QCOMPARE(f.entry->FormMode, fmEdit);
        QVERIFY(showActive(f.entry));
        QVERIFY(f.entry->rdbDay->isChecked());
        QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("1001"));
        QCOMPARE(f.entry->edtPersonal2Name->text(), QStringLiteral("1002"));
        QCOMPARE(f.entry->lblUnit->text(), QStringLiteral("مالی"));
        QCOMPARE(f.entry->edtFromDate->dateText(), QStringLiteral("1403/02/01"));
        // In edit mode the kind switch only enables and disables: the dates stay.
        click(f.entry->rdbHour);
        QCOMPARE(f.entry->edtFromDate->dateText(), QStringLiteral("1403/02/01"));
        QVERIFY(!f.entry->pnlDay->isEnabled());
        click(f.entry->rdbDay);
        retype(f.entry->edtToDate->lineEdit(), "14030206");
        QTest::keyClick(f.entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.dm().scalar("SELECT TDay FROM Leave_tbl WHERE ID = ?", {id}).toInt(), 6);
    }

    void pickerHandsTheChoiceBack()
    {
        Records f;
        QVERIFY(showActive(&f.list));
        AnsweringPersons picker;
        picker.answer = 1002;
        QTest::mouseClick(f.list.btnSearchPersonal, Qt::LeftButton);
        // Exactly one call, with the list as the opener. Choosing a person must also fill the code
        // and tick its box, so that the next search uses it without another click.
        QCOMPARE(picker.openers, QVector<QWidget *>{&f.list});
        QCOMPARE(f.list.edtPersonalCode->text(), QStringLiteral("1002"));
        QVERIFY(f.list.chbPersonalCode->isChecked());
        f.newEntry();
        QTest::mouseClick(f.entry->btnSearchPersonal, Qt::LeftButton);
        QCOMPARE(f.entry->cmbPersonalName->currentText(), QStringLiteral("1002 - مریم احمدی"));
        QCOMPARE(f.entry->edtPersonalCode->text(), QStringLiteral("1002"));
        picker.answer = 1001;
        QTest::mouseClick(f.entry->btnSearchPersonal2, Qt::LeftButton);
        QCOMPARE(f.entry->edtPersonal2Name->text(), QStringLiteral("1001"));
        QCOMPARE(f.entry->cmbPersonalName2->currentText(), QStringLiteral("1001 - علی رضایی"));
    }

    void listSearchAndPrint()
    {
        Records f;
        QVERIFY(showActive(&f.list));
        QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QCOMPARE(f.preview.count(), 0);

        // Starts before the searched range of 02/01 to 02/10 but reaches into it, so the date
        // search has to keep it: it matches by overlap, not by first day. The leave on 03/01 drops
        // out, and the one of 1002 remains until the person is chosen, which gives the counts 3, 2
        // and 1.
        AddLeave(f.dm(), f.w.daily("1403/01/25", "1403/02/03"));
        AddLeave(f.dm(), f.w.hourly("1403/03/01", "10:00", "11:00"));
        AddLeave(f.dm(), leave_test::hourly(1002, f.w.period, f.w.shift, "1403/02/02", "10:00", "11:00"));
        click(f.list.btnShowAll);
        QCOMPARE(f.list.grid->model()->rowCount(), 3);
        retype(f.list.edtDateFrom->lineEdit(), "14030201");
        retype(f.list.edtDateTo->lineEdit(), "14030210");
        click(f.list.chbDate);
        click(f.list.btnSearch);
        QCOMPARE(f.list.grid->model()->rowCount(), 2);
        choose(f.list.cmbPersonalName, 1001);
        QVERIFY(f.list.chbPersonalCode->isChecked());
        QCOMPARE(f.list.edtPersonalCode->text(), QStringLiteral("1001"));
        click(f.list.btnSearch);
        QCOMPARE(f.list.grid->model()->rowCount(), 1);
        // The search stays in force when the window is shown again.
        f.list.close();
        QVERIFY(showActive(&f.list));
        QCOMPARE(f.list.grid->model()->rowCount(), 1);
        QTest::keyClick(&f.list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.preview.count(), 1);
        // texts(0) is a list of strings, so contains() asks for an item equal to the whole text,
        // not for a part of one. The 01/25 leave must be printed and the 03/01 leave left out: the
        // print follows the search in force.
        QVERIFY(f.preview.shown.last().texts(0).contains("(( لیست اطلاعات مرخصی ))"));
        QVERIFY(f.preview.shown.last().texts(0).contains("1403/01/25"));
        QVERIFY(!f.preview.shown.last().texts(0).contains("1403/03/01"));
    }

    void leaveRequestsPrintTheStoredRules()
    {
        Records f;
        f.newEntry();
        retype(f.entry->edtDate->lineEdit(), "14030210");
        retype(f.entry->edtFromHour, "2200");
        retype(f.entry->edtToHour, "0200");
        QVERIFY(f.entry->PopupMenu1);
        // The entries are triggered directly, so the menu itself need not open. Their order
        // matters, because the index is used below as the number of the layout.
        const QList<QAction *> entries = f.entry->PopupMenu1->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("چاپ - نمونه اول"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("چاپ - نمونه دوم"));
        QCOMPARE(entries.at(2)->text(), QStringLiteral("چاپ - نمونه سوم"));
        for (int layout = 0; layout < 3; ++layout)
            entries.at(layout)->trigger();
        QCOMPARE(f.preview.count(), 3);
        QCOMPARE(f.entry->lblSumHour->text(), QStringLiteral("04:00"));
        QCOMPARE(f.preview.reports.at(0).reportTemplate().name, QStringLiteral("rptLeaveRequest1"));
        QCOMPARE(f.preview.reports.at(2).reportTemplate().name, QStringLiteral("rptLeaveRequest3"));
        const QStringList page1 = f.preview.shown.at(0).texts(0);
        QVERIFY(page1.contains("« درخواست مرخصي »"));
        // The previews are captioned with the prints' own titles, never a template's name.
        QCOMPARE(f.preview.shown.at(0).title, QStringLiteral("درخواست مرخصي"));
        QCOMPARE(f.preview.shown.at(1).title, QStringLiteral("فرم درخواست مرخصي"));
        QCOMPARE(f.preview.shown.at(2).title, QStringLiteral("برگ درخواست مرخصي"));
        QVERIFY(page1.contains("علی رضایی")); // named by first and last name, without the code
        QVERIFY(page1.contains("04:00"));
        QVERIFY(page1.contains("مالی")); // the employee's unit
        // An hourly leave counts no day: no day count is printed for it.
        QCOMPARE(f.preview.reports.at(0).field(QStringLiteral("MemoDays")), QString());
        // The third layout prints on a page 297 mm high, the height of upright A4.
        QCOMPARE(f.preview.shown.at(2).pages.at(0).heightMm, 297.0);
        QCOMPARE(f.count(), 0); // printing writes nothing

        // A wrong time says so, keeps the label and prints all the same.
        retype(f.entry->edtToHour, "2500");
        entries.at(1)->trigger();
        QCOMPARE(f.messages.lastText(), QStringLiteral("ساعت وارد شده اشتباه است"));
        QCOMPARE(f.entry->lblSumHour->text(), QStringLiteral("04:00"));
        QCOMPARE(f.preview.count(), 4);

        // A one-day daily leave prints one day, as stored.
        click(f.entry->rdbDay);
        // Typed after the switch to daily, which clears the dates of a new entry. The first and
        // the last day are the same and both ends count, so the sum is 1.
        retype(f.entry->edtFromDate->lineEdit(), "14030210");
        retype(f.entry->edtToDate->lineEdit(), "14030210");
        entries.at(0)->trigger();
        QCOMPARE(f.entry->lblSumDay->text(), QStringLiteral("1"));
        // A date that does not apply prints empty, never as "1300/00/00".
        QVERIFY(!f.preview.shown.last().texts(0).join(u' ').contains(QStringLiteral("1300/00/00")));

        // The next new entry counts itself, not the last one printed.
        f.entry->close();
        f.newEntry();
        QCOMPARE(f.entry->lblSumDay->text(), QStringLiteral("0"));
        QCOMPARE(f.entry->lblSumHour->text(), QStringLiteral("00:00"));
    }

    void missionOrderOfTheChosenKind()
    {
        Records f(true);
        QCOMPARE(f.list.objectName(), QStringLiteral("frmMission"));
        QCOMPARE(f.entry->objectName(), QStringLiteral("frmMissionInsert"));
        // The mission entry window has neither the print menu nor a second person; both pointers
        // are null there, so code shared with leave must test them before use.
        QVERIFY(!f.entry->PopupMenu1);
        QVERIFY(!f.entry->cmbPersonalName2);
        f.newEntry();
        retype(f.entry->edtDate->lineEdit(), "14030401");
        // 09:00 to 13:15 gives 04:15. The label shows 0 days for an hourly mission, and the chosen
        // radio button decides which order form Ctrl+P prints.
        retype(f.entry->edtFromHour, "0900");
        retype(f.entry->edtToHour, "1315");
        typeText(f.entry->edtDescription, "اصفهان");
        QTest::keyClick(f.entry, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.preview.count(), 1);
        QCOMPARE(f.preview.reports.last().reportTemplate().name, QStringLiteral("rptMissionOrderHour"));
        QCOMPARE(f.entry->lblSumHour->text(), QStringLiteral("04:15"));
        QCOMPARE(f.entry->lblSumDay->text(), QStringLiteral("0"));
        const QStringList page = f.preview.shown.last().texts(0);
        QVERIFY(page.contains("« حکم ماموریت اداری »"));
        QCOMPARE(f.preview.shown.last().title, QStringLiteral("حکم ماموریت اداری"));
        QVERIFY(page.contains("اصفهان"));
        QVERIFY(page.contains("04:15"));

        click(f.entry->rdbDay);
        retype(f.entry->edtFromDate->lineEdit(), "14030310");
        QCOMPARE(f.entry->edtToDate->lineEdit()->objectName(), QStringLiteral("edtDateTo"));
        // 03/10, 03/11 and 03/12 make 3 days, first on the label after printing and then in the
        // saved row.
        retype(f.entry->edtToDate->lineEdit(), "14030312");
        QTest::keyClick(f.entry, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.preview.reports.last().reportTemplate().name, QStringLiteral("rptMissionOrderDay"));
        QCOMPARE(f.entry->lblSumDay->text(), QStringLiteral("3"));
        QTest::keyClick(f.entry, Qt::Key_F2);
        // The mission text has single spaces where the leave text has double ones. The comparison
        // is exact, so the two strings cannot share one constant.
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.dm().scalar("SELECT TDay FROM Mission_tbl").toString(), QStringLiteral("3"));
    }

    void blankFormsPrintAndDesign()
    {
        Fixture f;
        // The designed templates are reached through static calls and do not belong to the
        // fixture, so they are cleared here and again at the end, to keep this test's form out of
        // other prints.
        DesignedTemplates::clear();
        // Points the reports at a folder under the test's own home, so the template saved below
        // does not touch a real report folder.
        SetReportFolder(QDir(f.home.dir()).filePath("Report"));
        TfrmLeaveReq req(f.dm());
        QVERIFY(showActive(&req));
        QCOMPARE(req.windowTitle(), QStringLiteral("فرم درخواست مرخصی"));
        QVERIFY(req.rdbForm1->isChecked());
        QCOMPARE(req.rdbForm1->text(), QStringLiteral("نمونه فرم شماره ۱"));
        QCOMPARE(req.rdbForm2->text(), QStringLiteral("نمونه فرم شماره 2"));
        QCOMPARE(req.rdbForm3->text(), QStringLiteral("نمونه فرم شماره 3"));

        click(req.rdbForm2);
        click(req.sImage2);
        QCOMPARE(f.preview.count(), 1);
        QCOMPARE(f.preview.reports.last().reportTemplate().name, QStringLiteral("rptLeave2"));
        QCOMPARE(f.preview.shown.last().pageCount(), 1);
        QVERIFY(f.preview.shown.last().texts(0).contains("(( فرم درخواست مرخصي ))"));
        // Esc closes; the layout stays chosen.
        QTest::keyClick(&req, Qt::Key_Escape);
        QVERIFY(!req.isVisible());
        QVERIFY(showActive(&req));
        QVERIFY(req.rdbForm2->isChecked());

        // A user copy of layout 1 in Report/ is what the design command loads, and from then
        // on layout 1 prints it; layout 2 and the entry window's request keep theirs.
        rpt::ReportTemplate mine = LeavePrints::RequestTemplate(1, true);
        // The first object becomes a text that the standard layout does not use, so finding it in
        // a print shows which template was loaded. Kind and geometry are set too, so that it
        // prints as text with room for the words.
        mine.bands.first().objects.first().text = "فرم من";
        mine.bands.first().objects.first().kind = rpt::ObjectKind::Text;
        mine.bands.first().objects.first().geometry = QRectF(0, 0, 60, 8);
        QDir().mkpath(QDir(f.home.dir()).filePath("Report"));
        // The file name is what ties the copy to layout 1. The folder has to exist before the
        // save, hence the mkpath above.
        QVERIFY(rpt::saveTemplateFile(QDir(f.home.dir()).filePath("Report/rptLeave1"), mine));
        click(req.rdbForm1);
        rpt::TfrmReportDesigner *designer = req.DesignForm();
        QVERIFY(designer);
        designer->close();
        click(req.sImage2);
        QVERIFY(f.preview.shown.last().texts(0).contains("فرم من"));
        // The user's file keeps the print's title.
        QCOMPARE(f.preview.shown.last().title, QStringLiteral("درخواست مرخصي"));
        click(req.rdbForm2);
        click(req.sImage2);
        QVERIFY(!f.preview.shown.last().texts(0).contains("فرم من"));

        // Brings its own database, windows and preview while f is still alive, so the result is
        // read from r.preview. The entry window's first layout must still print the standard
        // request, although layout 1 of the blank forms now uses the user's copy.
        Records r;
        r.newEntry();
        r.entry->PopupMenu1->actions().at(0)->trigger();
        QVERIFY(!r.preview.shown.last().texts(0).contains("فرم من"));
        QVERIFY(r.preview.shown.last().texts(0).contains("« درخواست مرخصي »"));
        DesignedTemplates::clear();
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before any window is built, so it comes first and is
    // destroyed last. The program returns the result of qExec, which is 0 when no test failed.
    RostivalApplication app(argc, argv);
    TestLeaveWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_leave_windows.moc"
