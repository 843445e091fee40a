// The data module under volume work, on the encrypted file and, when the run names a test
// server (ROSTIVAL_TEST_PG_HOST ... as tests/with-postgres.sh sets them), on PostgreSQL too:
// inserts one commit each against one transaction and the prepared bulk insert; one person's
// month among 182 500 attendance rows (500 people x 365 days); all those rows read into a
// static result set against walked with the forward-only cursor.
#include "BenchHome.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Together 500 x 365 = 182 500 rows. The names of the benchmarks spell that number out, so they
// have to change with either constant.
const int People = 500;
const int Days = 365;

// The attendance of a year: days as YYYYMMDD of 1404 (twelve months of 30 days and five more).
int dayNumber(int d) { return 14040000 + (d / 30 + 1) * 100 + (d % 30 + 1); }

// One home per back end with the year of attendance, made once.
TDM &yearOfAttendance(bool server)
{
    // The first call for a back end fills its home and later calls return the same one. Callers
    // ask before their timing loop, so filling is not measured. The map holds pointers, so a
    // returned TDM stays put when the other back end's home is added.
    static std::map<bool, std::unique_ptr<BenchHome>> homes;
    auto &h = homes[server];
    if (!h) {
        h = std::make_unique<BenchHome>(server);
        TDM &dm = *h->dm;
        // One transaction around all the rows, as a commit for each of them would make the setup
        // far longer than the measurements. The bulk insert lives inside the lambda, so it is
        // finished and destroyed before the transaction ends.
        dm.transaction([&] {
            TBulkInsert insert(dm, "Attendance_tbl",
                               {"PersonalCode", "Date", "intDate", "WorkingTimeID", "WorkingShiftID", "ArrivalTime1",
                                "ExitTime1", "TimeDiff1", "TimeAttendance", "Status"});
            for (int p = 1; p <= People; ++p)
                for (int d = 0; d < Days; ++d) {
                    const int n = dayNumber(d);
                    // The slash at position 6 goes in first, so that position 4 has not moved:
                    // 14040721 becomes 140407/21, then 1404/07/21. The codes run from 1001 to
                    // 1500, the range BM_PersonMonth asks for.
                    insert.add({1000 + p, QString::number(n).insert(6, '/').insert(4, '/'), n, 1, 1, "08:00", "16:30",
                                "08:30", "08:30", 1});
                }
        });
    }
    return *h->dm;
}

// Writes the same phone book rows in one of three ways: mode 0 runs each INSERT by itself, mode 1
// runs the same statements inside one transaction, and any other mode uses the bulk insert in one
// transaction. The values must stay alike in both places that build them, or the modes no longer
// compare.
void insertRows(TDM &dm, int rows, int mode)
{
    auto one = [&](int i) {
        // The LL suffix matters: 9120000000 does not fit in 32 bits.
        dm.exec("INSERT INTO PhoneBook_tbl (Title, Tell, Address) VALUES (?, ?, ?)",
                {QStringLiteral("نام %1").arg(i), QString::number(9120000000LL + i), QStringLiteral("تهران")});
    };
    if (mode == 0) {
        for (int i = 0; i < rows; ++i)
            one(i);
    } else if (mode == 1) {
        dm.transaction([&] {
            for (int i = 0; i < rows; ++i)
                one(i);
        });
    } else {
        dm.transaction([&] {
            TBulkInsert insert(dm, "PhoneBook_tbl", {"Title", "Tell", "Address"});
            for (int i = 0; i < rows; ++i)
                insert.add({QStringLiteral("نام %1").arg(i), QString::number(9120000000LL + i), QStringLiteral("تهران")});
        });
    }
}

// Each call makes a home of its own, outside the timing, so the inserts never touch the shared
// attendance data. Nothing is deleted between rounds: with 2000 rows a round, the third round adds
// to the 4000 already written.
void BM_Insert(benchmark::State &state, bool server, int mode)
{
    BenchHome h(server);
    const int rows = int(state.range(0));
    for (auto _ : state)
        insertRows(*h.dm, rows, mode);
    // Rows per second, the figure to compare between modes, since mode 0 on the file writes 200
    // rows and the others 2000.
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_PersonMonth(benchmark::State &state, bool server)
{
    TDM &dm = yearOfAttendance(server);
    // Every round asks for the next person, 1001 to 1500 and then 1001 again, so that one person's
    // rows are not read over and over.
    int person = 0;
    for (auto _ : state) {
        // A new query each round: setting the SQL and binding are part of the time. The values are
        // bound in the order of the question marks.
        TQuery q(dm);
        q.setSql("SELECT * FROM Attendance_tbl WHERE PersonalCode = ? AND intDate >= ? AND intDate <= ? ORDER BY intDate");
        q.addBindValue(1001 + person++ % People);
        q.addBindValue(14040701);
        q.addBindValue(14040730);
        q.open();
        // Month 7 is days 180 to 209 of dayNumber, 14040701 to 14040730, so exactly 30 rows must
        // come back. Another count means the data or the query changed, and the time would mean
        // nothing.
        if (q.recordCount() != 30)
            state.SkipWithError("a month has 30 rows here");
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void BM_OpenAllRows(benchmark::State &state, bool server)
{
    TDM &dm = yearOfAttendance(server);
    for (auto _ : state) {
        TQuery q(dm);
        q.setSql("SELECT * FROM Attendance_tbl");
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * People * Days);
}

void BM_WalkAllRows(benchmark::State &state, bool server)
{
    TDM &dm = yearOfAttendance(server);
    for (auto _ : state) {
        qint64 minutes = 0;
        // Reading a field makes the walk use every row. The sum is of text lengths, not of time:
        // "08:30" adds 5.
        dm.forEachRow("SELECT * FROM Attendance_tbl", {}, [&](const TRow &row) {
            minutes += row.asString("TimeAttendance").size();
        });
        benchmark::DoNotOptimize(minutes);
    }
    state.SetItemsProcessed(state.iterations() * People * Days);
}

void registerAll(bool server, const std::string &on)
{
    // With a fixed count of one iteration the library does not repeat the slow commits to fill its
    // minimum time.
    benchmark::RegisterBenchmark(("BM_InsertEachItsOwnCommit" + on).c_str(), BM_Insert, server, 0)
        ->Arg(server ? 2000 : 200)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_InsertInOneTransaction" + on).c_str(), BM_Insert, server, 1)
        ->Arg(2000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_BulkInsert" + on).c_str(), BM_Insert, server, 2)
        ->Arg(2000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PersonMonthAmong182500" + on).c_str(), BM_PersonMonth, server)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_OpenAll182500Rows" + on).c_str(), BM_OpenAllRows, server)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("BM_WalkAll182500Rows" + on).c_str(), BM_WalkAllRows, server)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Registration has to come before the run, which only sees what is registered by then. Homes
    // are made later, when a benchmark first needs one.
    forEachEngine(registerAll);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
