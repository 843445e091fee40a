// The payroll run of a company of 500 employees over one month (31 days of attendance each,
// some hourly leave): the computation alone (everyone's days evaluated, figures read, every
// payslip computed) and the whole run with its saving in one transaction.
#include "BenchHome.h"
#include "app/core/DataModule.h"
#include "payroll/core/Fasical.h"
#include "payroll/core/PayrollRun.h"
#include "payroll/core/PayslipEngine.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The names of both benchmarks carry this number, and BM_PayrollRun500 expects exactly this many
// payslips.
const int Employees = 500;
// The fixture writes its attendance and leave dates as literals of this same month, so a change of
// the range needs a change there too.
const QString From = QStringLiteral("1403/01/01");
const QString To = QStringLiteral("1403/01/31");

// The data module belongs to the home; dm is a plain pointer into it, so home must be declared
// first. The codes list keeps every employee inserted, for the computation that does not choose
// them itself.
struct Fixture {
    BenchHome home;
    TDM *dm;
    QVector<qint64> codes;

    explicit Fixture(bool server) : home(server), dm(home.dm.get())
    {
        // This row and the shift after it must be the first in their tables: the attendance, the
        // leaves and both benchmarks refer to them as number 1.
        dm->exec("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                 "VALUES ('1403', '1403/01/01', 14030101, '1403/12/29', 14031229)");
        dm->exec("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff, "
                 "EntryTimeSpecific, ExitTimeSpecific, TimeDiffSpecific) "
                 "VALUES (1, 'office', '08:00', '16:00', '08:00', '08:00', '12:00', '04:00')");
        dm->transaction([&] {
            for (int i = 1; i <= Employees; ++i) {
                // The base salary takes 50 different values, 3 000 000 to 3 490 000, so the
                // payslips are not all alike. The other figures are the same for everyone.
                dm->exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, BaseSalary, BaseYears, "
                         "RightOfChildren, RightOfHome, Beans, RightOfInsurance, PremiumPercent, ProductionReward, "
                         "RewardRatio, MissingAmount, OvertimeAmount, KasreKarAmount, Loan) "
                         "VALUES (?, 'کارمند', ?, ?, 150000, 1200000, 9000000, 11000000, 50000000, 7, 2000000, 2, "
                         "1500000, 400000, 300000, 5000000)",
                         {i, QStringLiteral("شماره %1").arg(i), 3000000 + (i % 50) * 10000});
                codes << i;
                for (int day = 1; day <= 31; ++day) {
                    // Adding the employee's number shifts the absences from one person to the
                    // next: employee 1 misses days 12 and 25, employee 8 misses 5, 18 and 31.
                    // Everyone has two or three.
                    if ((i + day) % 13 == 0)
                        continue; // an absence now and then
                    const QString date = QStringLiteral("1403/01/%1").arg(day, 2, 10, QLatin1Char('0'));
                    // Presence runs from 07:00 to 09:29, on both sides of the shift's eight hours.
                    // Employee 1 on day 1 gets 420 + (7 + 11) = 438 minutes, stored as 07:18.
                    const int minutes = 7 * 60 + (i * 7 + day * 11) % 150;
                    const QString presence = QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
                    // The same presence goes into the first time difference and the day's total,
                    // which must agree because the second and third pairs are zero. Arrival and
                    // exit stay at 08:00 and 16:00 whatever the presence is. Adding the day to
                    // 14030100 is right only within this one month.
                    dm->exec("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                             "ArrivalTime1, ExitTime1, TimeDiff1, ArrivalTime2, ExitTime2, TimeDiff2, ArrivalTime3, "
                             "ExitTime3, TimeDiff3, TimeAttendance, StatusSpecificTime) VALUES (?, ?, ?, 1, 1, "
                             "'08:00', '16:00', ?, '00:00', '00:00', '00:00', '00:00', '00:00', '00:00', ?, ?)",
                             {i, date, 14030100 + day, presence, presence, false});
                }
                // One hourly leave each.
                dm->exec("INSERT INTO Leave_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, LeaveDate, intLeaveDate, "
                         "FromDate, intFromDate, ToDate, intToDate, THour) "
                         "VALUES (?, 1, 1, '1403/01/10', 14030110, '1300/00/00', 13000000, '1300/00/00', 13000000, '01:30')",
                         {i});
            }
        });
    }
};

Fixture &fixture(bool server)
{
    // Both benchmarks of a back end share this fixture, so whatever one of them writes has to be
    // taken out again.
    static std::map<bool, std::unique_ptr<Fixture>> made;
    auto &f = made[server];
    if (!f)
        f = std::make_unique<Fixture>(server);
    return *f;
}

// What the run computes, without saving: everyone's days, figures and payslip.
void BM_PayrollComputation500(benchmark::State &state, bool server)
{
    Fixture &f = fixture(server);
    for (auto _ : state) {
        // The days and the figures are each read with one call for all employees; the loop after
        // them only computes.
        const QHash<qint64, TPayslipQuantities> q = EvaluateRangeMany(*f.dm, f.codes, 1, 1, From, To);
        const QHash<qint64, TPayFigures> figures = LoadPayFiguresOf(*f.dm, f.codes);
        qint64 total = 0;
        for (qint64 code : f.codes) {
            TPayslipRequest r;
            r.personalCode = code;
            r.workingTimeId = 1;
            r.workingShiftId = 1;
            r.fromDate = From;
            r.toDate = To;
            // value() gives a default-made entry for a code that is not in the hash, so an
            // employee missing from either result would still be computed, from empty figures,
            // without an error. The sum makes every payslip count as used.
            total += ComputePayslip(r, figures.value(code), q.value(code)).TotalPrice;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Employees);
}

// The whole run: choosing the employees, computing and saving 500 payslips in one
// transaction (undone after each round, outside the timing).
void BM_PayrollRun500(benchmark::State &state, bool server)
{
    // The request names no employees: the run finds them itself by working time, shift and dates,
    // which is why the number saved is checked below.
    Fixture &f = fixture(server);
    TPayrollRunRequest r;
    r.workingTimeId = 1;
    r.workingShiftId = 1;
    r.fromDate = From;
    r.toDate = To;
    for (auto _ : state) {
        const TPayrollRunResult result = RunPayroll(*f.dm, r);
        // The clock stops before the check and the undo. The undo also has to run each round, or
        // the next one would meet the payslips of this one.
        state.PauseTiming();
        if (result.saved.size() != Employees)
            state.SkipWithError("not everyone was paid");
        UndoPayrollRun(*f.dm, result.fiscalIds());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Employees);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    forEachEngine([](bool server, const std::string &on) {
        benchmark::RegisterBenchmark((std::string("BM_PayrollComputation500") + on).c_str(), BM_PayrollComputation500, server)
            ->Unit(benchmark::kMillisecond)->MinTime(2);
        // At least two seconds of measuring, so that the average of such long rounds rests on more
        // of them.
        benchmark::RegisterBenchmark((std::string("BM_PayrollRun500") + on).c_str(), BM_PayrollRun500, server)
            ->Unit(benchmark::kMillisecond)->MinTime(2);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
