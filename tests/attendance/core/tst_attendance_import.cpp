// The import of attendance device files on the real database: reading the two kinds of file,
// the guess of columns and calendar, the code list, pairing per person and day, what is left
// alone and why, and that a second import of the same file writes nothing.
#include "attendance/core/Attendance.h"
#include "attendance/core/DeviceImport.h"
#include "common/Errors.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

// The rows of Attendance_tbl as "code date a1-e1 a2-e2 a3-e3 total kasr", in day order.
QStringList rowsOf(TDM &dm)
{
    // Rows come back ordered by person and then by day, so an expected list can be compared whole,
    // position by position, whatever order the rows were inserted in.
    TQuery q(dm);
    q.setSql("SELECT * FROM Attendance_tbl ORDER BY PersonalCode, intDate");
    q.open();
    QStringList rows;
    // The first arg() fills %1 with the code. The nine-string arg() then fills %2 to %10 in
    // ascending order, so the order of its arguments must follow the placeholders. QString reads
    // %10 as number ten, not as %1 followed by a zero.
    for (q.first(); !q.eof(); q.next())
        rows << QStringLiteral("%1 %2 %3-%4 %5-%6 %7-%8 %9 %10")
                    .arg(q.asInteger("PersonalCode"))
                    .arg(q.asString("Date"), q.asString("ArrivalTime1"), q.asString("ExitTime1"),
                         q.asString("ArrivalTime2"), q.asString("ExitTime2"), q.asString("ArrivalTime3"),
                         q.asString("ExitTime3"), q.asString("TimeAttendance"), q.asString("TotalKasrKar"));
    return rows;
}

} // namespace

// Drives the whole import chain with small punch files: parse the text, settle columns and
// calendar, make a plan against the database, write the plan. Expected values are finished rows
// and summary counters, so a change in any step shows up here. Most tests go through import();
// those that need a chosen period and shift, a plan edited by hand or a file on disk call the
// steps themselves. The fixed calendar point throughout is 2024-03-20, which is 1403/01/01.
class TestAttendanceImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Ids of the period and the two shifts, set anew by init() before each test function and each
    // data row. They hold only for the database of that run.
    int m_period = 0;
    int m_day = 0;    // 08:00-16:00
    int m_night = 0;  // 22:00-06:00

    // Valid only between init() and cleanup(), since m_home is null outside them.
    TDM &dm() { return m_home->dm(); }

    // Runs one import from text to summary. An empty columns string leaves the guessed columns in
    // place, and a negative dates value asks for the calendar to be guessed; otherwise dates is
    // cast to TDateSystem. planOut, when given, receives the plan as it stood before writing.
    TImportSummary import(const QString &text, const QString &fileName, const QString &columns = {},
                          int dates = -1, TImportPlan *planOut = nullptr)
    {
        const TPunchFile file = ParsePunchText(text, fileName);
        TImportOptions options;
        // The guess is made even when columns are given, because ParseColumnList then replaces it.
        // The calendar guess further down needs the final columns, so it must come after both.
        options.columns = GuessPunchColumns(file);
        QString error;
        // qFatal ends the program instead of failing one test. QVERIFY cannot be used here, since
        // it returns without a value and this function must return a summary.
        if (!columns.isEmpty() && !ParseColumnList(file, columns, &options.columns, &error))
            qFatal("%s", qPrintable(error));
        options.dates = dates < 0 ? GuessDateSystem(file, options.columns) : TDateSystem(dates);
        // The plan is made from the database as it is now, and nothing is stored until
        // WriteImport. Copying it to planOut in between lets a test compare what was intended with
        // what was written.
        const TImportPlan plan = PlanImport(dm(), file, options);
        if (planOut)
            *planOut = plan;
        return WriteImport(dm(), plan);
    }

private slots:
    // Qt Test calls this before each test function and, for data-driven ones, before each data
    // row, so no case sees the rows of the one before. Tests that count the whole of
    // Attendance_tbl depend on that.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // The period has to exist before the shifts, which store its id. Its title "1403" appears
        // again in the text "1403 / S" that a later test expects.
        m_period = InsertWorkingTime(dm(), MakeWorkingTimeMaper("1403", {}, "1403/01/01", "1403/12/29"));
        // Builds and stores a shift and returns its id. ComputeShiftLengths works from the times,
        // so it has to run after they are set and before the insert. Both shifts carry the title
        // "S"; tests tell them apart by id.
        auto shift = [&](const QString &entry, const QString &exit) {
            TWorkingShiftMaper m;
            m.Title = "S";
            m.EntryTime = entry;
            m.ExitTime = exit;
            m.EntryTimeSpecific = m.ExitTimeSpecific = "00:00";
            m.WorkingTimeID = m_period;
            ComputeShiftLengths(m);
            return InsertWorkingShift(dm(), m);
        };
        m_day = shift("08:00", "16:00");
        // An exit earlier than the entry means the shift ends the next day: 22:00 to 06:00 is
        // eight hours across midnight.
        m_night = shift("22:00", "06:00");
        // 101 and 103 work the day shift, 102 the night shift, 104 has none of his own.
        const QList<QPair<int, int>> persons{{101, m_day}, {102, m_night}, {103, m_day}, {104, 0}};
        // For 104 both ids are stored as 0, so his record gives the import neither period nor
        // shift. The others get m_period together with their shift.
        for (const auto &[code, shiftId] : persons)
            dm().exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, WorkingTimeID, WorkingShiftID) "
                      "VALUES (?, 'N', 'L', ?, ?)",
                      {code, shiftId ? m_period : 0, shiftId});
    }
    void cleanup() { m_home.reset(); }

    // Each row holds a file's text, its name, an optional column list, a word for the setup, and
    // then the expected rows and counters. The ten counters must stay in the order that
    // importCases() builds them; a new counter has to be added to both places and to each row.
    void importCases_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // Field numbers starting at 1 in the order code, date, time, direction, as ParseColumnList
        // reads them. Empty means that the columns are guessed.
        QTest::addColumn<QString>("columns");
        // Empty, or one of "recorded", "leave", "mission" and "map". A word that importCases()
        // does not know prepares nothing and raises no error, so a misspelling shows only through
        // the expected values.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("rows");
        // written, already recorded, daily leave, single punch days, odd punches, repeats, bad
        // lines, unknown codes, days without period and shift, daily mission
        QTest::addColumn<QList<int>>("counts");

        // Seconds are dropped, not rounded: 08:01:10 gives 08:01 and 12:45:59 gives 12:45. The
        // pairs last 3:59 and 3:45, together 07:44, which is 00:16 short of the eight-hour shift.
        QTest::newRow("device log, two pairs")
            << "101\t2024-03-20 08:01:10\t1\t0\t1\t0\n101\t2024-03-20 12:00:00\t1\t0\t1\t0\n"
               "101\t2024-03-20 12:45:59\t1\t0\t1\t0\n101\t2024-03-20 16:30:00\t1\t0\t1\t0\n"
            << "a.dat" << "" << ""
            << QStringList{"101 1403/01/01 08:01-12:00 12:45-16:30 00:00-00:00 07:44 00:16"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // 08:01:30 and 08:02:05 both fall away against 08:00:05, which makes two repeats. If
        // either had stayed, it would have become the exit of the first pair and 16:00 would have
        // been paired differently or left over.
        QTest::newRow("repeated punches count once, the first kept")
            << "101 2024-03-20 08:00:05\n101 2024-03-20 08:01:30\n101 2024-03-20 08:02:05\n101 2024-03-20 16:00:00\n"
            << "a.dat" << "" << ""
            << QStringList{"101 1403/01/01 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 0, 2, 0, 0, 0, 0};
        // Two people with an odd number of punches. 101 keeps the pair 08:00-12:00 and 13:00 is
        // left over; 103 has a single punch, so no pair and no row. The lone punch counts both as
        // a day without a pair and as an odd punch, hence 1 and 2.
        QTest::newRow("odd punch left without partner")
            << "101 2024-03-20 08:00\n101 2024-03-20 12:00\n101 2024-03-20 13:00\n"
               "103 2024-03-21 09:00\n"
            << "a.dat" << "" << ""
            << QStringList{"101 1403/01/01 08:00-12:00 00:00-00:00 00:00-00:00 04:00 04:00"}
            << QList<int>{1, 0, 0, 1, 2, 0, 0, 0, 0, 0};
        // A row has room for three pairs. The fourth, 12:00-13:00, is not in the total of 03:00,
        // and none of the counters checked here reports it: odd punches stay at 0 because each
        // punch did find a partner.
        QTest::newRow("four pairs: the first three fill the row")
            << "101 2024-03-20 06:00\n101 2024-03-20 07:00\n101 2024-03-20 08:00\n101 2024-03-20 09:00\n"
               "101 2024-03-20 10:00\n101 2024-03-20 11:00\n101 2024-03-20 12:00\n101 2024-03-20 13:00\n"
            << "a.dat" << "" << ""
            << QStringList{"101 1403/01/01 06:00-07:00 08:00-09:00 10:00-11:00 03:00 05:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Four punches on three calendar dates become two days. 21:55 to 06:05 is 8:10, so nothing
        // is missing; 21:50 to 05:40 is 7:50, which leaves 00:10 missing. Pairing by calendar date
        // alone would join 06:05 with 21:50 on the second day.
        QTest::newRow("night shift: evening arrival, next morning's departure, filed on arrival day")
            << "102 2024-03-20 21:55\n102 2024-03-21 06:05\n102 2024-03-21 21:50\n102 2024-03-22 05:40\n"
            << "a.dat" << "" << ""
            << QStringList{"102 1403/01/01 21:55-06:05 00:00-00:00 00:00-00:00 08:10 00:00",
                           "102 1403/01/02 21:50-05:40 00:00-00:00 00:00-00:00 07:50 00:10"}
            << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The unknown code counts once although it has two punches, while unreadable lines count
        // one by one: month 13 with day 40, and the time "8h". Neither kind stops the good lines
        // from being written.
        QTest::newRow("unknown code and unreadable line")
            << "999 2024-03-20 08:00\n999 2024-03-20 16:00\n101 2024-13-40 08:00\n101 2024-03-20 8h\n"
               "101 2024-03-20 08:00\n101 2024-03-20 16:00\n"
            << "a.dat" << "" << ""
            << QStringList{"101 1403/01/01 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 2, 1, 0, 0};
        // With a direction known, pairs follow In and Out rather than plain order. The second
        // C/Out at 12:30 has no arrival before it and is left as one odd punch, so 13:00 can still
        // open the second pair.
        QTest::newRow("CSV with a direction column")
            << "No.,Name,Date,Time,State\n101,A,2024-03-20,08:00,C/In\n101,A,2024-03-20,12:00,C/Out\n"
               "101,A,2024-03-20,12:30,C/Out\n101,A,2024-03-20,13:00,C/In\n101,A,2024-03-20,17:00,C/Out\n"
            << "export.csv" << "" << ""
            << QStringList{"101 1403/01/01 08:00-12:00 13:00-17:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        // The two lines mix Persian and Latin digits in the code, date and time fields and must
        // still land on the same person and day. Seven hours present leave one hour missing.
        QTest::newRow("text export with solar dates and Persian digits")
            << "کد;تاریخ;ساعت\n101;۱۴۰۳/۰۱/۰۲;۰۸:۰۰\n101;1403/01/02;15:00\n"
            << "export.txt" << "" << ""
            << QStringList{"101 1403/01/02 08:00-15:00 00:00-00:00 00:00-00:00 07:00 01:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The list "3,1,1,4" takes the code from the third field, date and time both from the
        // first, and the direction from the fourth, where 0 is the arrival and 1 the departure.
        QTest::newRow("columns given: date and time in one field, direction by number")
            << "2024-03-20 08:00:00,x,101,0\n2024-03-20 16:00:00,x,101,1\n"
            << "export.csv" << "3,1,1,4" << ""
            << QStringList{"101 1403/01/01 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // The punches for the first day differ from the stored row on purpose. The stored
        // 08:00-12:00 must survive, not be replaced by or merged with 09:00-17:00, while the
        // second day is written normally.
        QTest::newRow("day already recorded is left alone")
            << "101 2024-03-20 09:00\n101 2024-03-20 17:00\n101 2024-03-21 08:00\n101 2024-03-21 16:00\n"
            << "a.dat" << "" << "recorded"
            << QStringList{"101 1403/01/01 08:00-12:00 00:00-00:00 00:00-00:00 04:00 04:00",
                           "101 1403/01/02 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        // The leave covers 1403/01/01 only, so that day gets no row at all and the next day is
        // written as usual.
        QTest::newRow("day under daily leave is left alone")
            << "101 2024-03-20 09:00\n101 2024-03-20 17:00\n101 2024-03-21 08:00\n101 2024-03-21 16:00\n"
            << "a.dat" << "" << "leave"
            << QStringList{"101 1403/01/02 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("day under daily mission is left alone")
            << "101 2024-03-20 09:00\n101 2024-03-20 17:00\n101 2024-03-21 08:00\n101 2024-03-21 16:00\n"
            << "a.dat" << "" << "mission"
            << QStringList{"101 1403/01/01 09:00-17:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        // With neither a personnel record entry nor earlier attendance to go by, nothing can be
        // paired for 104, and the day is counted instead of written.
        QTest::newRow("person without period and shift")
            << "104 2024-03-20 08:00\n104 2024-03-20 16:00\n" << "a.dat" << "" << ""
            << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        // "A7" is not a number and could not match a PersonalCode by itself; the row appears under
        // 103 through the code list alone.
        QTest::newRow("code list maps a device code")
            << "A7 2024-03-20 08:00\nA7 2024-03-20 16:00\n"
            << "a.dat" << "" << "map"
            << QStringList{"103 1403/01/01 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    // Prepares the database as the setup word asks, runs one import and compares both the stored
    // rows and the summary, so a wrong counter is caught even when the rows are right.
    void importCases()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, columns);
        QFETCH(QString, setup);
        // The existing day is stored through SaveAttendance rather than raw SQL, so its total and
        // missing time are computed: four hours of an eight-hour shift give 04:00 and 04:00.
        if (setup == "recorded") {
            TAttendanceInput in;
            in.PersonalCode = 101;
            in.WorkingTimeID = m_period;
            in.WorkingShiftID = m_day;
            in.Date = "1403/01/01";
            in.Arrival[0] = "08:00";
            in.Exit[0] = "12:00";
            in.PairTicked[0] = true;
            in.strTime = "08:00";
            QVERIFY(SaveAttendance(dm(), fmNew, in).check.passed());
        } else if (setup == "leave") {
            dm().exec("INSERT INTO Leave_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, LeaveType, intFromDate, "
                      "intToDate) VALUES (101, ?, ?, 2, 14030101, 14030101)",
                      {m_period, m_day});
        } else if (setup == "mission") {
            // By the day, over the second day only; an hourly mission on the first day does not count.
            dm().exec("INSERT INTO Mission_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, MissionType, intFromDate, "
                      "intToDate) VALUES (101, ?, ?, 2, 14030102, 14030102), (101, ?, ?, 1, 14030101, 14030101)",
                      {m_period, m_day, m_period, m_day});
        } else if (setup == "map") {
            SaveDeviceCodes(dm(), {{"A7", 103}});
        }
        const TImportSummary s = import(file, name, columns);
        QTEST(rowsOf(dm()), "rows");
        // The order must match the lists in the data rows, because only positions tell the
        // counters apart.
        const QList<int> counts{s.written, s.alreadyRecorded, s.dailyLeave, s.noPair, s.oddPunches,
                                s.repeats,  s.badLines,       s.unknownCodes, s.noPeriodShift, s.dailyMission};
        QTEST(counts, "counts");
    }

    // Covers an ordinary day and a night that crosses midnight. The second plan must recognise all
    // three days as recorded and mark none for writing, and the table must stay the same to the
    // last field.
    void secondImportOfTheSameFileWritesNothing()
    {
        const QString file = "101 2024-03-20 08:00\n101 2024-03-20 16:00\n102 2024-03-20 22:00\n"
                             "102 2024-03-21 06:00\n103 2024-03-21 08:00\n103 2024-03-21 15:00\n";
        TImportPlan plan;
        QCOMPARE(import(file, "a.dat", {}, -1, &plan).written, 3);
        QCOMPARE(plan.toWrite(), 3);
        // Taken between the two imports, so that a changed row is noticed as well as an added one.
        const QStringList first = rowsOf(dm());
        const TImportSummary again = import(file, "a.dat", {}, -1, &plan);
        QCOMPARE(again.written, 0);
        QCOMPARE(again.alreadyRecorded, 3);
        QCOMPARE(plan.toWrite(), 0);
        QCOMPARE(rowsOf(dm()), first);
    }

    void rowsAreTheEntryWindowsRows()
    {
        // The same day through the import and through the entry window's save: equal rows.
        import("101 2024-03-20 08:00\n101 2024-03-20 12:00\n101 2024-03-20 13:00\n101 2024-03-20 17:30\n",
               "a.dat");
        TAttendanceInput in;
        in.PersonalCode = 103;
        in.WorkingTimeID = m_period;
        in.WorkingShiftID = m_day;
        in.Date = "1403/01/01";
        in.Arrival = {"08:00", "13:00", "00:00"};
        in.Exit = {"12:00", "17:30", "00:00"};
        in.PairTicked = {true, true, false};
        // The entry window's path needs the shift length handed in. It is read from the stored
        // shift, so both rows measure missing time against the same length.
        in.strTime = ShiftLengthsOf(dm(), m_day).TimeDiff;
        QVERIFY(SaveAttendance(dm(), fmNew, in).check.passed());
        TQuery q(dm());
        q.setSql("SELECT * FROM Attendance_tbl ORDER BY PersonalCode");
        q.open();
        QCOMPARE(q.recordCount(), 2);
        // The query is ordered by PersonalCode, so the first record is the imported 101 and the
        // next one the hand-entered 103. The values are copied because the query moves on before
        // they are compared.
        QVector<QVariant> imported;
        for (int c = 0; c < q.fieldNames().size(); ++c)
            imported << q.value(c);
        q.next();
        // Walks the table's own field list, so a column added later is compared without a change
        // here. ID and PersonalCode are left out since they differ by construction.
        for (int c = 0; c < q.fieldNames().size(); ++c) {
            const QString f = q.fieldNames()[c];
            if (f == "ID" || f == "PersonalCode")
                continue;
            // The field name is appended to both sides only so that a failure message tells which
            // column differs.
            QCOMPARE(q.value(c).toString() + f, imported[c].toString() + f);
        }
    }

    // A period and shift set in the options apply to everyone in the file: to 104, who has none,
    // and to 102 in place of his night shift.
    void periodAndShiftChosenForAll()
    {
        const TPunchFile file = ParsePunchText("104 2024-03-20 08:00\n104 2024-03-20 16:00\n"
                                               "102 2024-03-20 09:00\n102 2024-03-20 17:00\n",
                                               "a.dat");
        TImportOptions options;
        options.columns = GuessPunchColumns(file);
        options.dates = GuessDateSystem(file, options.columns);
        options.workingTimeId = m_period;
        options.workingShiftId = m_day;
        const TImportSummary s = WriteImport(dm(), PlanImport(dm(), file, options));
        QCOMPARE(s.written, 2);
        QCOMPARE(count(dm(), QString("SELECT COUNT(*) FROM Attendance_tbl WHERE WorkingShiftID = %1").arg(m_day)), 2);
        // 102's own night shift would have split his day: the chosen day shift pairs it.
        QCOMPARE(rowsOf(dm()), (QStringList{"102 1403/01/01 09:00-17:00 00:00-00:00 00:00-00:00 08:00 00:00",
                                            "104 1403/01/01 08:00-16:00 00:00-00:00 00:00-00:00 08:00 00:00"}));
    }

    // The default "each person's own period and shift": the personnel record's, else the one
    // of the person's latest attendance; a person with neither is told how to fix it.
    void ownPeriodAndShiftFromRecordOrLatestAttendance()
    {
        // 2024-03-25 is 1403/01/06, later than the two attendance rows inserted below, so none of
        // them already occupies the imported day.
        const QString file = "104 2024-03-25 08:00\n104 2024-03-25 16:00\n";
        TImportPlan plan;
        QCOMPARE(import(file, "a.dat", {}, -1, &plan).noPeriodShift, 1);
        QCOMPARE(plan.days.at(0).outcome, TImportOutcome::NoPeriodShift);
        // The note is expected to mention the personnel file, the place where the period and shift
        // can be entered.
        QVERIFY2(DayNoteFa(plan.days.at(0)).contains(QStringLiteral("پرونده پرسنلی")),
                 qPrintable(DayNoteFa(plan.days.at(0))));

        // Recorded before under the night shift, then (later) under the day shift.
        for (const auto &[date, shift] : {qMakePair(QStringLiteral("1403/01/02"), m_night),
                                          qMakePair(QStringLiteral("1403/01/03"), m_day)})
            dm().exec("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                      "ArrivalTime1, ExitTime1, TimeAttendance) VALUES (104, ?, ?, ?, ?, '08:00', '16:00', '08:00')",
                      {date, QString(date).remove(u'/').toInt(), m_period, shift});
        // The day shift belongs to the later of the two rows, so it is the one to be found, and
        // fromAttendance tells that it did not come from the personnel record.
        const TPeriodShift own = DefaultPeriodShift(dm(), 104);
        QVERIFY(own.fromAttendance);
        QCOMPARE(own.workingShiftId, m_day);
        // The same file that was turned away at the start is now written, with nothing changed but
        // the attendance history.
        QCOMPARE(import(file, "a.dat", {}, -1, &plan).written, 1);
        QVERIFY(plan.days.at(0).defaultFromAttendance);
        QCOMPARE(count(dm(), QString("SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = 104 AND intDate = "
                                     "14030106 AND WorkingShiftID = %1").arg(m_day)),
                 1);
        // The personnel record's own default comes first.
        QCOMPARE(DefaultPeriodShift(dm(), 102).workingShiftId, m_night);
        QVERIFY(!DefaultPeriodShift(dm(), 102).fromAttendance);
    }

    // The same punches imported again under another period or shift are shown as recorded
    // there and written only when the user ticks the day.
    void sameDaysUnderAnotherShiftAreNotWrittenTwice()
    {
        const QString file = "101 2024-03-20 08:00\n101 2024-03-20 16:00\n101 2024-03-21 08:00\n101 2024-03-21 16:00\n";
        QCOMPARE(import(file, "a.dat").written, 2);
        const TPunchFile punches = ParsePunchText(file, "a.dat");
        TImportOptions options;
        options.columns = GuessPunchColumns(punches);
        options.dates = GuessDateSystem(punches, options.columns);
        // A second shift in the same period. Its title "E" differs from "S", so the text checked
        // below proves that the plan names the shift the day is stored under and not the one now
        // chosen.
        TWorkingShiftMaper early;
        early.Title = "E";
        early.EntryTime = "07:00";
        early.ExitTime = "15:00";
        early.EntryTimeSpecific = early.ExitTimeSpecific = "00:00";
        early.WorkingTimeID = m_period;
        ComputeShiftLengths(early);
        const int other = InsertWorkingShift(dm(), early);
        options.workingTimeId = m_period;
        options.workingShiftId = other;
        TImportPlan plan = PlanImport(dm(), punches, options);
        QCOMPARE(plan.days.size(), 2);
        // Each day is recognised although its shift id differs from the chosen one. It starts out
        // unticked, which keeps it from being counted twice by default.
        for (const TImportDay &d : plan.days) {
            QCOMPARE(d.outcome, TImportOutcome::RecordedElsewhere);
            QVERIFY(!d.write);
            QCOMPARE(d.recordedUnder, QStringLiteral("1403 / S"));
            QVERIFY2(DayOutcomeTextFa(d).contains(QStringLiteral("قبلا ثبت شده با 1403 / S")), qPrintable(DayOutcomeTextFa(d)));
        }
        QCOMPARE(plan.toWrite(), 0);
        // Writing a plan with no ticked day is allowed: it stores nothing and still reports the
        // two days as recorded elsewhere.
        TImportSummary s = WriteImport(dm(), plan);
        QCOMPARE(s.written, 0);
        QCOMPARE(s.recordedElsewhere, 2);
        QCOMPARE(count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"), 2);

        // Ticked by the user: that day (only) is written under the other shift too.
        plan.days[1].write = true;
        // The same plan is written again without planning anew. The write flag alone decides, so
        // the day is stored even though its outcome is still RecordedElsewhere.
        s = WriteImport(dm(), plan);
        QCOMPARE(s.written, 1);
        QCOMPARE(count(dm(), QString("SELECT COUNT(*) FROM Attendance_tbl WHERE WorkingShiftID = %1").arg(other)), 1);
    }

    // Each row is a single pair against the day or the night shift. 07:55-16:20 is off by 5 and 20
    // minutes and fits; an arrival at 13:00 is five hours after the entry and is flagged. The flag
    // column holds only a piece of the expected text, so the wording around it may change.
    void pairsThatDoNotFitTheShiftAreFlagged_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("flag");   // a text of the flag; empty: fits
        QTest::newRow("a night worker's day under a day shift") << "06:01" << "21:51" << false << "21:51";
        QTest::newRow("an ordinary day") << "07:55" << "16:20" << false << "";
        QTest::newRow("arrival far from the entry") << "13:00" << "16:00" << false << "13:00";
        QTest::newRow("past midnight on a day shift") << "15:00" << "01:00" << false << "نیمه شب";
        QTest::newRow("a night shift") << "21:50" << "06:05" << true << "";
    }
    void pairsThatDoNotFitTheShiftAreFlagged()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(bool, night);
        QFETCH(QString, flag);
        // Shift bounds are minutes since midnight: 480 and 960 for the day shift, 1320 and 360 for
        // the night shift. An end smaller than the start marks a shift over midnight, which is why
        // 21:50-06:05 fits there while 15:00-01:00 is flagged on the day shift.
        const QString misfit = PairsMisfit({in, "00:00", "00:00"}, {out, "00:00", "00:00"}, 1,
                                           night ? 22 * 60 : 8 * 60, night ? 6 * 60 : 16 * 60);
        if (flag.isEmpty())
            QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        else
            QVERIFY2(misfit.contains(flag), qPrintable(misfit));
    }

    // Follows the flag from the pairing to the three places where it is shown: the day itself, its
    // note and the count in the summary.
    void misfitShownInThePlan()
    {
        // 102 works nights; under the day shift for all, his day reads 06:01 to 21:51.
        const TPunchFile file = ParsePunchText("102 2024-03-20 06:01\n102 2024-03-20 21:51\n", "a.dat");
        TImportOptions options;
        options.columns = GuessPunchColumns(file);
        options.dates = GuessDateSystem(file, options.columns);
        options.workingTimeId = m_period;
        options.workingShiftId = m_day;
        const TImportPlan plan = PlanImport(dm(), file, options);
        QCOMPARE(plan.days.size(), 1);
        QVERIFY(!plan.days.at(0).misfit.isEmpty());
        QVERIFY(DayNoteFa(plan.days.at(0)).contains(QStringLiteral("با شیفت جور نیست")));
        QCOMPARE(SummarizePlan(plan).misfits, 1);
    }

    void guessesOfColumnsAndCalendar_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        // These indexes start at 0, with -1 for no direction column, unlike the column list typed
        // as text, which starts at 1.
        QTest::addColumn<QList<int>>("columns"); // code, date, time, direction
        QTest::addColumn<int>("dates");          // 0 Gregorian, 1 solar
        // Date and time get separate indexes 1 and 2 although only a space stands between them, so
        // a log line is split at spaces as well as tabs.
        QTest::newRow("device log") << "  7\t2024-03-20 08:01:02\t1\t0\t1\t0\n" << "x.dat" << QList<int>{0, 1, 2, -1} << 0;
        // The field after the time is 0 in the morning and 1 in the evening, and that makes it a
        // direction. In the case above the same field holds a lone 1 and is not taken for one.
        QTest::newRow("device log with state")
            << "7\t1403/01/01 08:01:02\t0\t1\n7\t1403/01/01 17:01:02\t1\t1\n" << "x.dat"
            << QList<int>{0, 1, 2, 2 + 1} << 1;
        // In a CSV the combined field stays whole, so date and time share index 1. The quotes
        // belong to the format and the header line must not disturb the guess.
        QTest::newRow("csv with date-time column")
            << "\"User ID\",\"Check Time\",\"Type\"\n\"7\",\"2024/03/20 08:01\",\"I\"\n\"7\",\"2024/03/20 16:00\",\"O\"\n"
            << "x.csv" << QList<int>{0, 1, 1, 2} << 0;
        QTest::newRow("tab text without header") << "7\t1403.01.01\t08:00\n" << "x.txt" << QList<int>{0, 1, 2, -1} << 1;
    }
    void guessesOfColumnsAndCalendar()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        const TPunchFile f = ParsePunchText(file, name);
        const TPunchColumns c = GuessPunchColumns(f);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QTEST((QList<int>{c.code, c.date, c.time, c.direction}), "columns");
        QTEST(int(GuessDateSystem(f, c) == TDateSystem::Solar), "dates");
    }

    void codeList()
    {
        // Saving updates the list entry by entry: a later call that names only "101" leaves "A7"
        // as it was.
        SaveDeviceCodes(dm(), {{"A7", 103}, {"101", 102}});
        QCOMPARE(LoadDeviceCodes(dm()).value("A7"), 103);
        // A mapping of a code that is itself a PersonalCode wins over the code's own person ...
        // (102 works the night shift)
        import("101 2024-03-20 22:00\n101 2024-03-21 06:00\n", "a.dat");
        QCOMPARE(dm().scalar("SELECT PersonalCode FROM Attendance_tbl").toInt(), 102);
        // ... until it is removed again (person 0).
        SaveDeviceCodes(dm(), {{"101", 0}});
        QVERIFY(!LoadDeviceCodes(dm()).contains("101"));
        QCOMPARE(LoadDeviceCodes(dm()).size(), 1);
        // A device code of 21 characters is too long and must be refused with an exception, not
        // cut short.
        QVERIFY_THROWS_EXCEPTION(EConvertError, SaveDeviceCodes(dm(), {{QString(21, u'9'), 101}}));
        // A database made before the code table gets it when it is brought up to date.
        dm().exec("DROP TABLE DeviceCode_tbl");
        dm().exec(TestBackend::usesServer() ? "UPDATE rostival_schema SET version = 1" : "PRAGMA user_version = 1");
        // The connection is closed first so that DataModuleCreate opens the database afresh and
        // goes through the update. The table then exists again but is empty, since its old entries
        // went with the drop.
        dm().closeConnection();
        QVERIFY(dm().DataModuleCreate());
        QVERIFY(LoadDeviceCodes(dm()).isEmpty());
        SaveDeviceCodes(dm(), {{"B1", 101}});
        QCOMPARE(LoadDeviceCodes(dm()).value("B1"), 101);
    }

    // A file is never held whole: reading keeps its first lines, and the plan reads it again
    // a line at a time, keeping the punches of known persons once each, the days they make,
    // the first listed problems and counts of the rest. A log repeated many times therefore
    // plans, and writes, exactly as the log once, with its copies counted as repeats.
    void aRepeatedLogPlansAsTheLogOnce()
    {
        // One copy of the log has 20 days for three people with two punches each, 120 lines, plus
        // one unknown code and one damaged date: 122 lines. Arrival minutes of the day workers
        // vary with the day, so a mix-up of days would show in the comparison.
        QByteArray log;
        int lines = 0;
        for (int d = 1; d <= 20; ++d)
            for (int person : {101, 102, 103}) {
                // The night worker leaves on the following date, so his twentieth day ends on
                // 2024-04-21. He checks that copies of a log do not break pairs over midnight.
                const bool night = person == 102;
                log += QStringLiteral("%1\t2024-04-%2 %3\t1\t0\t1\t0\r\n%1\t2024-04-%4 %5\t1\t0\t1\t0\r\n")
                           .arg(person)
                           .arg(d, 2, 10, QLatin1Char('0'))
                           .arg(night ? "22:01:00" : QStringLiteral("08:%1:00").arg(d, 2, 10, QLatin1Char('0')))
                           .arg(d + (night ? 1 : 0), 2, 10, QLatin1Char('0'))
                           .arg(night ? "06:02:00" : "16:30:00")
                           .toUtf8();
                lines += 2;
            }
        log += "555\t2024-04-03 09:00:00\t1\t0\t1\t0\r\n103\t2024-04-0x 08:00:00\t1\t0\t1\t0\r\n";
        lines += 2;
        // More copies than the limit of listed problems, so the damaged lines alone overrun the
        // list and both the cut-off and the full count are tested.
        const int copies = MaxListedProblems + 20;
        // The directory must outlive all the plans, because PlanImport and PunchCodes read the
        // files again from disk.
        QTemporaryDir dir;
        // Writes the log the given number of times and returns the path. The QFile closes when the
        // lambda ends, so all the data is on disk before the file is read.
        auto write = [&](const QString &name, int times) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write");
            for (int i = 0; i < times; ++i)
                f.write(log);
            return f.fileName();
        };
        const TPunchFile once = ReadPunchFile(write("once.dat", 1));
        const TPunchFile many = ReadPunchFile(write("many.dat", copies));
        // rowCount covers the whole file, while rows and lineNumbers stop at the sample size. Line
        // numbers start at 1, so the last sampled one equals SamplePunchRows.
        QCOMPARE(once.rowCount, qint64(lines));
        QCOMPARE(many.rowCount, qint64(lines) * copies);
        QCOMPARE(many.rows.size(), SamplePunchRows);
        QCOMPARE(many.lineNumbers.last(), SamplePunchRows);
        QCOMPARE(many.fieldCount(), 7);

        // Columns and calendar are guessed once, from the long file, and used for both plans, so
        // any difference between the plans comes from the repetition.
        TImportOptions options;
        options.columns = GuessPunchColumns(many);
        options.dates = GuessDateSystem(many, options.columns);
        const TImportPlan one = PlanImport(dm(), once, options);
        const TImportPlan all = PlanImport(dm(), many, options);
        QCOMPARE(one.days.size(), 60);
        QCOMPARE(all.days.size(), one.days.size());
        for (int i = 0; i < one.days.size(); ++i) {
            const TImportDay &a = one.days[i], &b = all.days[i];
            QCOMPARE(QStringList({b.code, b.date, b.arrival[0], b.exit[0], QString::number(int(b.outcome))}),
                     QStringList({a.code, a.date, a.arrival[0], a.exit[0], QString::number(int(a.outcome))}));
        }
        // Of the 120 punches of known people in each copy, those of the first copy are used and
        // the rest are repeats: 120 times (copies - 1). Punches of the unknown code are counted
        // apart and must not be among the repeats.
        QCOMPARE(all.punches, one.punches * copies);
        QCOMPARE(one.repeats, 0);
        QCOMPARE(all.repeats, (one.punches - one.unknownPunches) * (copies - 1));
        // Refused lines: listed up to the limit, all counted; the unknown code once, every
        // punch of it counted.
        QCOMPARE(all.badLines, copies);
        QCOMPARE(all.unknownCodes, 1);
        QCOMPARE(all.unknownPunches, copies);
        QCOMPARE(all.problems.size(), MaxListedProblems + 1);
        QCOMPARE(all.problems.first().line, lines);
        QCOMPARE(all.problems[1].line, 2 * lines);
        QCOMPARE(all.problems.last().kind, TImportProblem::UnknownCode);
        const TImportSummary s = SummarizePlan(all);
        QCOMPARE(s.badLines, copies);
        QCOMPARE(s.unknownPunches, copies);
        // The device codes of the whole file, each once.
        QCOMPARE(PunchCodes(many, options.columns.code), (QStringList{"101", "102", "103", "555"}));

        // The long file's plan is written first and stores 60 days; the single log planned
        // afterwards finds them all recorded and adds nothing.
        QCOMPARE(WriteImport(dm(), all).written, one.toWrite());
        QCOMPARE(count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"), 60);
        QCOMPARE(WriteImport(dm(), PlanImport(dm(), once, options)).written, 0);
    }

    void sampleFilesOfTheProgram_data()
    {
        QTest::addColumn<QString>("path");
        // ROSTIVAL_SOURCE_DIR is a string macro joined to the path at compile time, so the test
        // reads the files in the source tree and not an installed copy.
        QTest::newRow("device log") << QString(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat");
        QTest::newRow("csv export") << QString(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.csv");
    }
    // Keeps the shipped samples importable with guessed settings alone. The limits for punches and
    // days are lower bounds, so the samples may grow, but they must keep exactly one damaged line
    // and one unknown code.
    void sampleFilesOfTheProgram()
    {
        QFETCH(QString, path);
        const TPunchFile file = ReadPunchFile(path);
        TImportOptions options;
        options.columns = GuessPunchColumns(file);
        QVERIFY(options.columns.complete());
        options.dates = GuessDateSystem(file, options.columns);
        const TImportPlan plan = PlanImport(dm(), file, options);
        QVERIFY(plan.punches > 20);
        // Persons 101..103 are in the samples, with one unknown code and one damaged line.
        QVERIFY(plan.toWrite() >= 10);
        const TImportSummary s = SummarizePlan(plan);
        QCOMPARE(s.badLines, 1);
        QCOMPARE(s.unknownCodes, 1);
        // Each day the plan marks must really be stored, so the number promised before the import
        // equals the number written.
        QCOMPARE(WriteImport(dm(), plan).written, plan.toWrite());
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAttendanceImport)
#include "tst_attendance_import.moc"
