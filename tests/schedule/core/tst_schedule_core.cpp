// Periods, shifts and holidays on the real database: what is written, what is refused and
// the messages and fields a refusal names.
#include "common/Errors.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"

#include <QtTest>

namespace {

// Gives every period the same dates, so two periods added by one test overlap completely. The
// returned key is what shifts store as WorkingTimeID.
int addPeriod(TDM &dm, const QString &title)
{
    return InsertWorkingTime(dm, MakeWorkingTimeMaper(title, QString(), QStringLiteral("1403/01/01"),
                                                      QStringLiteral("1403/12/29")));
}

// Returns a record that is not ready to insert: the caller still sets WorkingTimeID and runs
// ComputeShiftLengths. Tests that only check the times can leave the period out.
TWorkingShiftMaper shift(const QString &entry, const QString &exit, const QString &entrySpecific = EmptyShiftTime,
                         const QString &exitSpecific = EmptyShiftTime)
{
    TWorkingShiftMaper m;
    m.Title = QStringLiteral("Day");
    m.EntryTime = entry;
    m.ExitTime = exit;
    m.EntryTimeSpecific = entrySpecific;
    m.ExitTimeSpecific = exitSpecific;
    return m;
}

// Goes straight to the insert without ValidationHolyDay, so a test decides itself what is already
// in the table. The holiday tests pass plain numbers for period and shift and do not add such rows
// first.
void addHoliday(TDM &dm, int period, int shiftId, const QString &date, const QString &description = QString())
{
    InsertHolyDay(dm, MakeHolyDayMaper(dm, period, shiftId, date, description));
}

// Reads the first value of any query as a number, so it serves for keys and dates as well as for
// COUNT(*). A result that is not numeric reads as 0.
int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that touch the database create their own TestHome, again for each
// data row, so the literal keys they expect do not depend on which tests ran before.
class TestScheduleCore : public QObject {
    Q_OBJECT

private slots:
    void periodStoredAsEntered()
    {
        TestHome home;
        TDM &dm = home.dm();
        // End before start, same title twice, overlapping: all stored.
        const int first = InsertWorkingTime(dm, MakeWorkingTimeMaper(QStringLiteral("1403"), QStringLiteral("n"),
                                                                     QStringLiteral("1403/12/29"),
                                                                     QStringLiteral("1403/01/01")));
        const int second = addPeriod(dm, QStringLiteral("1403"));
        // Asks only for positive, rising keys, not for exact values. The later lookup by the first
        // key also proves that the second insert, with the same title, left that row alone.
        QVERIFY(first > 0 && second > first);
        auto q = dm.borrowQry1();
        q->setSql(QStringLiteral("SELECT * FROM WorkingTime_tbl WHERE WorkingTimeID = %1").arg(first));
        q->open();
        QCOMPARE(q->asString("Title"), QStringLiteral("1403"));
        QCOMPARE(q->asString("StartDate"), QStringLiteral("1403/12/29"));
        // The int columns hold the date as year * 10000 + month * 100 + day: 1403/12/29 gives
        // 14030000 + 1200 + 29 = 14031229. Numbers built this way sort in date order.
        QCOMPARE(q->asInteger("intStartDate"), 14031229);
        QCOMPARE(q->asString("EndDate"), QStringLiteral("1403/01/01"));
        QCOMPARE(q->asInteger("intEndDate"), 14030101);
        QCOMPARE(q->asString("Description"), QStringLiteral("n"));
    }

    void periodEditRewritesOneRow()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int a = addPeriod(dm, QStringLiteral("A"));
        const int b = addPeriod(dm, QStringLiteral("B"));
        // Every field differs from what addPeriod stored, and the dates move to another year, so a
        // column left out of the update could not pass for an updated one where it is checked
        // below.
        EditWorkingTime(dm, a, MakeWorkingTimeMaper(QStringLiteral("A2"), QStringLiteral("d"),
                                                   QStringLiteral("1402/07/01"), QStringLiteral("1402/07/30")));
        QCOMPARE(dm.scalar("SELECT Title FROM WorkingTime_tbl WHERE WorkingTimeID = ?", {a}).toString(),
                 QStringLiteral("A2"));
        QCOMPARE(dm.scalar("SELECT intEndDate FROM WorkingTime_tbl WHERE WorkingTimeID = ?", {a}).toInt(), 14020730);
        // The second period guards the WHERE clause of the update: without a match on the key, B
        // would have been renamed as well.
        QCOMPARE(dm.scalar("SELECT Title FROM WorkingTime_tbl WHERE WorkingTimeID = ?", {b}).toString(),
                 QStringLiteral("B"));
        // Qry1 belongs to the TDM and is shared by its users, so the routines called here must
        // leave it closed.
        QVERIFY(!dm.Qry1().isOpen());
    }

    void periodChecks()
    {
        // The comparison is exact, including the two spaces inside the Persian message. Tidying
        // the text on one side only breaks this test.
        QCOMPARE(ValidationWorkingTime(QString()).message, QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        QCOMPARE(ValidationWorkingTime(QString()).field, QStringLiteral("Title"));
        // Only an empty title is refused. The check does not trim, so three blanks count as a
        // title.
        QVERIFY(ValidationWorkingTime(QStringLiteral("   ")).passed());
        // A date box without a complete date is a conversion error.
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 MakeWorkingTimeMaper("t", "", QStringLiteral("1403/01/  "), QStringLiteral("1403/01/01")));
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 MakeWorkingTimeMaper("t", "", QStringLiteral("1403/01/01"), QStringLiteral("    /  /  ")));
        QCOMPARE(DateTextToInt(QStringLiteral("1403/02/05")), 14030205);
    }

    // The lengths wrap past midnight: 22:00 to 06:00 is 2 hours before midnight plus 6 after,
    // 08:00, and 23:00 to 03:30 is 1:00 plus 3:30, 04:30. Equal times mean a length of zero, not a
    // full day, which is also why special times left at 00:00 give 00:00.
    void shiftLengths_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("entrySpecific");
        QTest::addColumn<QString>("exitSpecific");
        QTest::addColumn<QString>("timeDiff");
        QTest::addColumn<QString>("timeDiffSpecific");
        QTest::newRow("08:00-16:00") << "08:00" << "16:00" << "08:00" << "13:00" << "08:00" << "05:00";
        QTest::newRow("22:00-06:00") << "22:00" << "06:00" << "23:00" << "03:30" << "08:00" << "04:30";
        QTest::newRow("equal times") << "08:00" << "08:00" << "00:00" << "00:00" << "00:00" << "00:00";
        QTest::newRow("special day left at its default") << "07:30" << "15:45" << "00:00" << "00:00" << "08:15"
                                                         << "00:00";
    }

    void shiftLengths()
    {
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        QFETCH(QString, entrySpecific);
        QFETCH(QString, exitSpecific);
        QFETCH(QString, timeDiff);
        QFETCH(QString, timeDiffSpecific);
        TestHome home;
        TDM &dm = home.dm();
        TWorkingShiftMaper m = shift(entry, exit, entrySpecific, exitSpecific);
        // The period is a real row here, and its key is compared with the stored WorkingTimeID at
        // the end.
        m.WorkingTimeID = addPeriod(dm, QStringLiteral("P"));
        // Computing comes before validating, the order the two-step check relies on: this call
        // throws on times it cannot convert, and the validation then judges the ones it could.
        ComputeShiftLengths(m);
        QVERIFY(ValidationWorkingShift(m).passed());
        const int id = InsertWorkingShift(dm, m);
        auto q = dm.borrowQry1();
        q->setSql(QStringLiteral("SELECT * FROM WorkingShift_tbl WHERE WorkingShiftID = %1").arg(id));
        q->open();
        QCOMPARE(q->asString("TimeDiff"), timeDiff);
        QCOMPARE(q->asString("TimeDiffSpecific"), timeDiffSpecific);
        QCOMPARE(q->asString("EntryTime"), entry);
        QCOMPARE(q->asString("ExitTimeSpecific"), exitSpecific);
        QCOMPARE(q->asInteger("WorkingTimeID"), m.WorkingTimeID);
    }

    // Splits bad times by the step that stops them. A blank in place of one digit still converts,
    // so ComputeShiftLengths accepts " 8:00" and ValidationWorkingShift refuses it by field.
    // Values such as 24:00, 16:60 or an empty box do not convert and throw before any field can be
    // named.
    void shiftTwoStepCheck_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exitSpecific");
        QTest::addColumn<bool>("conversionError");
        QTest::addColumn<QString>("field"); // empty: passes
        QTest::newRow("valid") << "08:00" << "16:00" << false << "";
        QTest::newRow("one-digit hour, blank first") << " 8:00" << "16:00" << false << "EntryTime";
        QTest::newRow("one-digit hour, blank after") << "8 :00" << "16:00" << false << "EntryTime";
        QTest::newRow("one-digit minute") << "08:00" << "16: 5" << false << "ExitTimeSpecific";
        QTest::newRow("hour 24 is no time of day") << "24:00" << "16:00" << true << "";
        QTest::newRow("minute 60") << "08:00" << "16:60" << true << "";
        QTest::newRow("empty box") << "  :  " << "16:00" << true << "";
    }

    void shiftTwoStepCheck()
    {
        QFETCH(QString, entry);
        QFETCH(QString, exitSpecific);
        QFETCH(bool, conversionError);
        QFETCH(QString, field);
        // Only the normal entry and the special exit vary, while the other two times stay valid.
        // The field named in the refusal can therefore only come from the time under test.
        TWorkingShiftMaper m = shift(entry, QStringLiteral("16:00"), QStringLiteral("08:00"), exitSpecific);
        if (conversionError) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, ComputeShiftLengths(m));
            // Validation is not reached for these rows, as it follows a conversion that has
            // already thrown.
            return;
        }
        ComputeShiftLengths(m);
        const TCheck check = ValidationWorkingShift(m);
        QCOMPARE(check.field, field);
        // A check that passes carries an empty message as well as an empty field, so one
        // comparison covers both outcomes.
        QCOMPARE(check.message, field.isEmpty() ? QString() : QStringLiteral("ساعت وارد شده اشتباه است"));
    }

    void shiftTitleCheckedFirst()
    {
        // Two things are wrong at once, the missing title and the blank in the entry time. Only
        // the title may be reported, which fixes the order of the checks inside
        // ValidationWorkingShift.
        TWorkingShiftMaper m = shift(QStringLiteral(" 8:00"), QStringLiteral("16:00"));
        m.Title.clear();
        ComputeShiftLengths(m);
        QCOMPARE(ValidationWorkingShift(m).message, QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        QCOMPARE(ValidationWorkingShift(m).field, QStringLiteral("Title"));
    }

    void shiftEditKeepsPeriod()
    {
        TestHome home;
        TDM &dm = home.dm();
        TWorkingShiftMaper m = shift(QStringLiteral("08:00"), QStringLiteral("16:00"));
        m.WorkingTimeID = addPeriod(dm, QStringLiteral("P"));
        ComputeShiftLengths(m);
        const int id = InsertWorkingShift(dm, m);

        TWorkingShiftMaper changed = shift(QStringLiteral("22:00"), QStringLiteral("06:30"));
        changed.Title = QStringLiteral("Night");
        // The edited record names a different, existing period on purpose. EditWorkingShift must
        // ignore it: the row keeps the period it was inserted with while the title, times and
        // lengths change.
        changed.WorkingTimeID = addPeriod(dm, QStringLiteral("Other"));
        ComputeShiftLengths(changed);
        EditWorkingShift(dm, id, changed);
        QCOMPARE(dm.scalar("SELECT Title FROM WorkingShift_tbl WHERE WorkingShiftID = ?", {id}).toString(),
                 QStringLiteral("Night"));
        // From 22:00 to 06:30 is 2:00 before midnight plus 6:30 after, 08:30, so the edit stores
        // the new length and not the old 08:00.
        QCOMPARE(dm.scalar("SELECT TimeDiff FROM WorkingShift_tbl WHERE WorkingShiftID = ?", {id}).toString(),
                 QStringLiteral("08:30"));
        QCOMPARE(dm.scalar("SELECT WorkingTimeID FROM WorkingShift_tbl WHERE WorkingShiftID = ?", {id}).toInt(),
                 m.WorkingTimeID);

        // ShiftTimesOf needs period and shift to match together. The same shift id under the other
        // period yields no value, so callers must test the result before using it.
        QVERIFY(ShiftTimesOf(dm, m.WorkingTimeID, id).has_value());
        QCOMPARE(ShiftTimesOf(dm, m.WorkingTimeID, id)->EntryTime, QStringLiteral("22:00"));
        QVERIFY(!ShiftTimesOf(dm, changed.WorkingTimeID, id).has_value());
    }

    void holidayKeys()
    {
        TestHome home;
        TDM &dm = home.dm();
        // The next key is the largest one in the table plus 1, and 1 when the table is empty.
        // Asking does not reserve it: repeated calls give the same number until a row is inserted.
        QCOMPARE(GetHoliDay(dm), 1);
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/03"));
        QCOMPARE(count(dm, "SELECT MAX(HoliDayID) FROM AHoliDay"), 3);
        QCOMPARE(GetHoliDay(dm), 4);
        // The largest key deleted is given again; a gap below it is not filled.
        dm.exec("DELETE FROM AHoliDay WHERE HoliDayID = 3");
        QCOMPARE(GetHoliDay(dm), 3);
        dm.exec("DELETE FROM AHoliDay WHERE HoliDayID = 1");
        // Only key 2 is left now, so the next is 2 + 1 = 3. The freed key 1 is not offered,
        // because the maximum counts and not the number of rows.
        QCOMPARE(GetHoliDay(dm), 3);
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/04"));
        QCOMPARE(count(dm, "SELECT HoliDayID FROM AHoliDay WHERE intDateHoliday = 14030104"), 3);
    }

    void holidayDuplicates()
    {
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"), QStringLiteral("Nowruz"));
        // Taken while the table holds a single row, so the query needs no WHERE. This key later
        // tells the edit checks which row is being edited.
        const int kept = count(dm, "SELECT HoliDayID FROM AHoliDay");
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"));

        // New: the same date in the same period and shift is refused; elsewhere accepted.
        TCheck check = ValidationHolyDay(dm, fmNew, 1, 1, QStringLiteral("1403/01/01"), 0);
        QCOMPARE(check.message, QStringLiteral("تاریخ تکراری میباشد"));
        QCOMPARE(check.field, QStringLiteral("DateHoliday"));
        // A duplicate means the same period, shift and date together. Changing just the shift, or
        // just the period, makes the date free again.
        QVERIFY(ValidationHolyDay(dm, fmNew, 1, 2, QStringLiteral("1403/01/01"), 0).passed());
        QVERIFY(ValidationHolyDay(dm, fmNew, 2, 1, QStringLiteral("1403/01/01"), 0).passed());
        QVERIFY(ValidationHolyDay(dm, fmNew, 1, 1, QStringLiteral("1403/01/03"), 0).passed());

        // Edit keeping its date passes; moving onto another row's date is refused.
        QVERIFY(ValidationHolyDay(dm, fmEdit, 1, 1, QStringLiteral("1403/01/01"), kept).passed());
        QCOMPARE(ValidationHolyDay(dm, fmEdit, 1, 1, QStringLiteral("1403/01/02"), kept).message,
                 ScheduleText::MsgDuplicateDate);
        QVERIFY(ValidationHolyDay(dm, fmEdit, 1, 1, QStringLiteral("1403/01/05"), kept).passed());
        // Moving the row to a shift that already has its date is refused there.
        addHoliday(dm, 1, 2, QStringLiteral("1403/01/01"));
        // The key left out is that of the row in shift 1, so the other row with this date in shift
        // 2 still counts as a duplicate.
        QCOMPARE(ValidationHolyDay(dm, fmEdit, 1, 2, QStringLiteral("1403/01/01"), kept).message,
                 ScheduleText::MsgDuplicateDate);

        // Period and shift come first; the date is converted only after them.
        QCOMPARE(ValidationHolyDay(dm, fmNew, 0, 1, QStringLiteral("    /  /  "), 0).message,
                 ScheduleText::MsgChooseWorkingTimeAndShift);
        QCOMPARE(ValidationHolyDay(dm, fmNew, 1, 0, QStringLiteral("1403/01/01"), 0).field,
                 QStringLiteral("WorkingTimeID"));
        // A half-typed or impossible date is refused on the date box, in Persian.
        for (const QString &date : {QStringLiteral("1403/01/ 1"), QStringLiteral("1405/13/40")}) {
            // Unlike the period and shift times, which throw EConvertError, a bad holiday date
            // comes back as an ordinary refusal with a message and a field.
            const TCheck check = ValidationHolyDay(dm, fmNew, 1, 1, date, 0);
            QCOMPARE(check.message, QStringLiteral("تاریخ وارد شده در «تاریخ تعطیل» معتبر نیست"));
            QCOMPARE(check.field, QStringLiteral("DateHoliday"));
        }
        QVERIFY(!dm.Qry1().isOpen());
    }

    void holidayEditKeepsKey()
    {
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/12"));
        THolyDayMaper m = MakeHolyDayMaper(dm, 1, 1, QStringLiteral("1403/01/13"), QStringLiteral("moved"));
        // Key 2 is the second holiday, since keys start at 1 in an empty table. The record passed
        // in was made as if for a new row, but the update must go by the key given here and add no
        // row.
        EditHolyDay(dm, 2, m);
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM AHoliDay"), 2);
        QCOMPARE(count(dm, "SELECT intDateHoliday FROM AHoliDay WHERE HoliDayID = 2"), 14030113);
        QCOMPARE(dm.scalar("SELECT Description FROM AHoliDay WHERE HoliDayID = 2").toString(), QStringLiteral("moved"));
        QVERIFY(IsHoliday(dm, 1, 1, 14030113));
        // The old date must stop being a holiday once the row has moved. The lookup goes by the
        // number form of the date, within one period and shift.
        QVERIFY(!IsHoliday(dm, 1, 1, 14030112));
        QVERIFY(!IsHoliday(dm, 1, 2, 14030113));
    }

    void holidayListOnlyForAChoice()
    {
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"));
        addHoliday(dm, 1, 2, QStringLiteral("1403/01/03"));
        // The rows went in with the later date first, so finding 1403/01/01 in front shows that
        // the list is sorted by date and not by key.
        TQuery q(dm);
        q.setSql(HolyDayListSql(1, 1));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.asString("DateHoliday"), QStringLiteral("1403/01/01"));
        // A period of 0 stands for no choice and must give an empty result that still opens, so a
        // list can be shown before anything is chosen.
        q.setSql(HolyDayListSql(0, 1));
        q.open();
        QCOMPARE(q.recordCount(), 0);
    }

    // A refusal about the choice, or about an empty source, names TargetWorkingTimeID; a duplicate
    // date names no field. Shift 9 has no holidays in the test data, which makes it the empty
    // source. Copying a shift onto itself needs no rule of its own, as all its dates collide.
    void copyRefusals_data()
    {
        QTest::addColumn<int>("sourceShift");
        QTest::addColumn<int>("targetPeriod");
        QTest::addColumn<int>("targetShift");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("no target period") << 1 << 0 << 3 << ScheduleText::MsgChooseWorkingTimeAndShift
                                          << "TargetWorkingTimeID";
        QTest::newRow("no target shift") << 1 << 2 << 0 << ScheduleText::MsgChooseWorkingTimeAndShift
                                         << "TargetWorkingTimeID";
        QTest::newRow("empty source") << 9 << 2 << 3 << ScheduleText::MsgNothingToCopy << "TargetWorkingTimeID";
        QTest::newRow("one date collides") << 1 << 2 << 2 << ScheduleText::MsgCopyDuplicate << "";
        QTest::newRow("onto itself") << 1 << 1 << 1 << ScheduleText::MsgCopyDuplicate << "";
    }

    void copyRefusals()
    {
        QFETCH(int, sourceShift);
        QFETCH(int, targetPeriod);
        QFETCH(int, targetShift);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/13"));
        // The target shift 2 of period 2 already holds the last of them.
        addHoliday(dm, 2, 2, QStringLiteral("1403/01/20"));
        addHoliday(dm, 2, 2, QStringLiteral("1403/01/13"));
        // The collision is with 1403/01/13, the last of the three source dates, so a copy that
        // wrote rows while checking would already have added two.
        const THolyDayCopyResult result = Reapet(dm, 1, sourceShift, targetPeriod, targetShift);
        QCOMPARE(result.check.message, message);
        QCOMPARE(result.check.field, field);
        QCOMPARE(result.copied, 0);
        // Three source rows plus two in the target make 5. A refused copy is all or nothing and
        // leaves that number unchanged.
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM AHoliDay"), 5);
    }

    void copyWritesAllWithNewKeys()
    {
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"), QStringLiteral("a"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"), QStringLiteral("b"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/13"), QStringLiteral("c"));
        addHoliday(dm, 2, 2, QStringLiteral("1403/01/20"), QStringLiteral("own"));
        // The target already holds a holiday, but on 1403/01/20, which is not in the source. Rows
        // in the target do not stop a copy by themselves; it ends with 1 + 3 = 4.
        const THolyDayCopyResult result = Reapet(dm, 1, 1, 2, 2);
        QVERIFY(result.check.passed());
        QCOMPARE(result.copied, 3);
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM AHoliDay WHERE WorkingTimeID = 1 AND WorkingShiftID = 1"), 3);
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM AHoliDay WHERE WorkingTimeID = 2 AND WorkingShiftID = 2"), 4);
        // New keys 5, 6, 7 in the order read; dates and descriptions carried over.
        auto q = dm.borrowQry1();
        // The four seeded rows took keys 1 to 4, so everything above 4 was written by the copy.
        q->setSql(QStringLiteral("SELECT * FROM AHoliDay WHERE HoliDayID > 4 ORDER BY HoliDayID"));
        q->open();
        QCOMPARE(q->recordCount(), 3);
        const QStringList dates{"1403/01/01", "1403/01/02", "1403/01/13"};
        const QStringList notes{"a", "b", "c"};
        // The query moves on together with i, which is why the record count is checked before the
        // loop: the key order has to match the two lists by position.
        for (int i = 0; i < 3; ++i, q->next()) {
            QCOMPARE(q->asInteger("HoliDayID"), 5 + i);
            QCOMPARE(q->asString("DateHoliday"), dates[i]);
            QCOMPARE(q->asInteger("intDateHoliday"), DateTextToInt(dates[i]));
            QCOMPARE(q->asString("Description"), notes[i]);
            QCOMPARE(q->asInteger("WorkingTimeID"), 2);
            QCOMPARE(q->asInteger("WorkingShiftID"), 2);
        }
    }

    void copyRollsBackOnFailure()
    {
        TestHome home;
        TDM &dm = home.dm();
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/01"));
        addHoliday(dm, 1, 1, QStringLiteral("1403/01/02"));
        // The second row written fails halfway: the first must not stay behind.
        TestBackend::refuseInsertWhen(dm, "AHoliDay", "HoliDayID", 4);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, Reapet(dm, 1, 1, 2, 2));
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM AHoliDay"), 2);
        // The shared query must be closed on the error path too, or the next user of Qry1 would
        // find it still open.
        QVERIFY(!dm.Qry1().isOpen());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScheduleCore)
#include "tst_schedule_core.moc"
