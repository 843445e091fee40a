// The checks before a leave or mission is saved, and the leave list, over a company's year:
// 200 employees, each with 40 leaves (hourly and daily), 20 missions and a year of attendance.
#include "BenchHome.h"
#include "app/core/DataModule.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/LeaveRecords.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The codes run from 1001 to 1200, which gives 200 x 40 = 8 000 leaves and 200 x 20 = 4 000
// missions.
const int Employees = 200;

// Turns a day of the year, counted from 1, into a date text by taking off whole months until the
// rest fits in one. Day 200 loses six months of 31 (186) and gives 1403/07/14; day 366 gives
// 1403/12/30. There is no check of the range: day 367 would come out as month 13.
QString date(int dayOfYear)
{
    // 1403: six months of 31 days, five of 30, Esfand of 30 (a leap year).
    int month = 1, day = dayOfYear;
    while (true) {
        const int length = month <= 6 ? 31 : 30;
        if (day <= length)
            break;
        day -= length;
        ++month;
    }
    return QStringLiteral("1403/%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

// Works on a copy, as remove() changes the string it is called on. The zero padding in date()
// keeps these numbers in calendar order: 1403/07/14 gives 14030714, always eight digits.
int intOf(const QString &d)
{
    return QString(d).remove(QLatin1Char('/')).toInt();
}

// The home owns the data module and dm only points into it, so home must stay declared before dm:
// members are initialised in the order of their declaration.
struct Company {
    BenchHome home;
    TDM *dm;

    explicit Company(bool server) : home(server), dm(home.dm.get())
    {
        // Everything goes into one transaction, some 77 000 inserts, which would be very slow with
        // a commit each.
        dm->transaction([&] {
            // The rows below write 1 as the working time and the shift, so these two must be the
            // first rows of their tables.
            dm->exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title) VALUES ('1403')"));
            dm->exec(QStringLiteral("INSERT INTO WorkingShift_tbl (Title, WorkingTimeID) VALUES ('A', 1)"));
            for (int e = 1; e <= Employees; ++e) {
                dm->exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, LastName) VALUES (?, ?)"),
                         {1000 + e, QStringLiteral("کارمند %1").arg(e)});
                // Days divisible by 9 get no attendance. That leaves 325 attendance days and 40
                // free ones, 9 to 360, which the leaves below fill one by one.
                for (int d = 1; d <= 365; ++d)
                    if (d % 9 != 0)
                        dm->exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, WorkingTimeID, "
                                                "WorkingShiftID, Date, intDate) VALUES (?, 1, 1, ?, ?)"),
                                 {1000 + e, date(d), intOf(date(d))});
                for (int k = 0; k < 40; ++k) {
                    const int d = 9 * (k + 1);
                    // Even k makes a daily leave, odd k an hourly one. Day 9 (k = 0) is daily: its
                    // from and to dates are 1403/01/09 and its leave date is the placeholder. Day
                    // 18 (k = 1) is hourly, the other way round. Each text date and its integer
                    // twin must be chosen by the same condition.
                    const bool daily = k % 2 == 0;
                    dm->exec(QStringLiteral("INSERT INTO Leave_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, "
                                            "LeaveType, LeaveDate, intLeaveDate, FromDate, intFromDate, ToDate, "
                                            "intToDate, FromHour, ToHour, THour, TDay) "
                                            "VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?, ?, '10:00', '11:00', '01:00', 1)"),
                             {1000 + e, daily ? 2 : 1, daily ? PlaceholderDate : date(d),
                              daily ? PlaceholderIntDate : intOf(date(d)), daily ? date(d) : PlaceholderDate,
                              daily ? intOf(date(d)) : PlaceholderIntDate, daily ? date(d) : PlaceholderDate,
                              daily ? intOf(date(d)) : PlaceholderIntDate});
                }
                for (int k = 0; k < 20; ++k) {
                    // 180 is itself a multiple of 9, so the missions fall on days 189, 198 and so
                    // on to 360, again days without attendance.
                    const int d = 9 * (k + 1) + 180;
                    dm->exec(QStringLiteral("INSERT INTO Mission_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, "
                                            "MissionType, MissionDate, intMissionDate, FromDate, intFromDate, "
                                            "ToDate, intToDate, FromHour, ToHour, THour, TDay) "
                                            "VALUES (?, 1, 1, 2, '1300/00/00', 13000000, ?, ?, ?, ?, '00:00', "
                                            "'00:00', '00:00', '1')"),
                             {1000 + e, date(d), intOf(date(d)), date(d), intOf(date(d))});
                }
            }
        });
    }
};

// Built at the first call for a back end and then shared by all benchmarks of the run. They only
// check and list, so none of them changes what the next one measures.
Company &company(bool server)
{
    static std::map<bool, std::unique_ptr<Company>> made;
    auto &f = made[server];
    if (!f)
        f = std::make_unique<Company>(server);
    return *f;
}

// Fills the single date with its hours as well as the date range, so one input serves both types
// and only Type differs between the benchmarks. Code 1100 lies in the middle of the employees.
TAbsenceInput input(TAbsenceType type)
{
    TAbsenceInput in;
    in.PersonalCode = 1100;
    in.WorkingTimeID = 1;
    in.WorkingShiftID = 1;
    in.Type = type;
    // Days without attendance or other records: every check runs to its end.
    in.Date = date(360);
    in.FromHour = QStringLiteral("08:00");
    in.ToHour = QStringLiteral("09:00");
    in.FromDate = date(360);
    in.ToDate = date(360);
    return in;
}

// The input and the company are ready before the loop, so only the checks are timed. The outcome
// is kept from being optimised away but not tested: a refused leave is timed like an accepted one.
void BM_ValidationDailyLeave(benchmark::State &state, bool server)
{
    TDM &dm = *company(server).dm;
    const TAbsenceInput in = input(atDaily);
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidationLeave(dm, in).passed());
}

void BM_ValidationHourlyLeave(benchmark::State &state, bool server)
{
    TDM &dm = *company(server).dm;
    const TAbsenceInput in = input(atHourly);
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidationLeave(dm, in).passed());
}

// The same daily input as for the leave, so the two times differ by the checks and not by the
// data.
void BM_ValidationDailyMission(benchmark::State &state, bool server)
{
    TDM &dm = *company(server).dm;
    const TAbsenceInput in = input(atDaily);
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidationMission(dm, in).passed());
}

// The leave list of one month (every record sharing a day with it), 8 000 rows in all.
void BM_LeaveListOfAMonth(benchmark::State &state, bool server)
{
    // The month covers days 32 to 62 of the year. Each employee's leaves on days 36, 45 and 54 lie
    // in it, 600 records in all, of both the daily and the hourly kind.
    TDM &dm = *company(server).dm;
    TAbsenceFilter filter;
    filter.byDate = true;
    filter.FromDate = QStringLiteral("1403/02/01");
    filter.ToDate = QStringLiteral("1403/02/31");
    // One query object is opened again each round, so replacing the previous result is part of the
    // time.
    TQuery q(dm);
    for (auto _ : state) {
        OpenAbsenceList(q, LeaveKindInfo(), filter);
        benchmark::DoNotOptimize(q.recordCount());
    }
}

// The same list with a default filter in place of the month, to show what the size of the result
// costs.
void BM_LeaveListAll(benchmark::State &state, bool server)
{
    TDM &dm = *company(server).dm;
    TQuery q(dm);
    for (auto _ : state) {
        OpenAbsenceList(q, LeaveKindInfo(), TAbsenceFilter());
        benchmark::DoNotOptimize(q.recordCount());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The function runs for each back end with a name suffix of its own, which keeps the results
    // apart. The arguments after the function are handed on to it behind the state.
    forEachEngine([](bool server, const std::string &on) {
        benchmark::RegisterBenchmark((std::string("BM_ValidationDailyLeave") + on).c_str(), BM_ValidationDailyLeave, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ValidationHourlyLeave") + on).c_str(), BM_ValidationHourlyLeave, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ValidationDailyMission") + on).c_str(), BM_ValidationDailyMission, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_LeaveListOfAMonth") + on).c_str(), BM_LeaveListOfAMonth, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_LeaveListAll") + on).c_str(), BM_LeaveListAll, server)
            ->Unit(benchmark::kMillisecond);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
