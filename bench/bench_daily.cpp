// The daily evaluation of 500 people over one month of the demonstration company: the engine
// (a handful of statements for everyone, or for each person) against the literal day-by-day
// steps (seven look-ups and one appended scratch row per person and day). Counters give the
// statements each issues; the literal steps run inside one transaction so that the comparison
// is of statements, not of disk flushes.
#include "BenchHome.h"
#include "attendance/core/DailyStatusEngine.h"
#include "attendance/core/DailyStatusReference.h"
#include "demo/core/DemoCompany.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kPeople = 500;

struct Company {
    BenchHome home;
    TDM *dm;
    DemoSummary summary;

    explicit Company(bool server) : home(server), dm(home.dm.get())
    {
        DemoOptions o;
        o.people = kPeople;
        o.seed = 1;
        o.fromDate = QStringLiteral("1403/07/01");
        o.toDate = QStringLiteral("1403/07/30");
        summary = FillDemoCompany(*dm, o);
    }

    struct Group {
        const QVector<qint64> &people;
        int period, shift;
    };
    QVector<Group> groups() const
    {
        return {{summary.dayPeople, summary.dayPeriodId, summary.dayShiftId},
                {summary.nightPeople, summary.nightPeriodId, summary.nightShiftId}};
    }
};

Company &company(bool server)
{
    static std::map<bool, std::unique_ptr<Company>> made;
    auto &f = made[server];
    if (!f)
        f = std::make_unique<Company>(server);
    return *f;
}

void report(benchmark::State &state, int statements, int rows)
{
    state.counters["statements"] = statements;
    state.counters["days"] = rows;
    state.counters["people"] = kPeople;
}

// Everyone of a period and shift in one run: seven statements a group.
void BM_DailyEngineAllPeople(benchmark::State &state, bool server)
{
    Company &c = company(server);
    int statements = 0, rows = 0;
    for (auto _ : state) {
        TDailyStatusEngine engine(*c.dm);
        rows = 0;
        for (const auto &g : c.groups())
            for (const DailyStatusRun &run :
                 engine.RunMany(g.people, g.period, g.shift, c.summary.fromDate, c.summary.toDate))
                rows += int(run.rows.size());
        statements = engine.statementCount();
    }
    report(state, statements, rows);
}

// One run a person, as the daily report and the payslip window run it: seven statements each.
void BM_DailyEnginePerPerson(benchmark::State &state, bool server)
{
    Company &c = company(server);
    int statements = 0, rows = 0;
    for (auto _ : state) {
        TDailyStatusEngine engine(*c.dm);
        rows = 0;
        for (const auto &g : c.groups())
            for (qint64 person : g.people)
                rows += int(engine.Run({person, g.period, g.shift, c.summary.fromDate, c.summary.toDate}).rows.size());
        statements = engine.statementCount();
    }
    report(state, statements, rows);
}

// The literal steps, one person after the other, with the totals read back from TempTable.
void BM_DailyLiteralSteps(benchmark::State &state, bool server)
{
    Company &c = company(server);
    int statements = 0, rows = 0;
    for (auto _ : state) {
        statements = rows = 0;
        for (const auto &g : c.groups()) {
            for (qint64 person : g.people) {
                TDailyStatusReference literal(*c.dm);
                c.dm->transaction([&] { literal.Run(person, g.period, g.shift, c.summary.fromDate, c.summary.toDate); });
                rows += int(literal.Rows().size());
                benchmark::DoNotOptimize(literal.FillLabels());
                statements += literal.statementCount();
            }
        }
    }
    report(state, statements, rows);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    forEachEngine([](bool server, const std::string &on) {
        benchmark::RegisterBenchmark((std::string("BM_DailyEngineAllPeople") + on).c_str(), BM_DailyEngineAllPeople, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_DailyEnginePerPerson") + on).c_str(), BM_DailyEnginePerPerson, server)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark((std::string("BM_DailyLiteralSteps") + on).c_str(), BM_DailyLiteralSteps, server)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
