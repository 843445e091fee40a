// Attendance over 100 000 rows (400 people, 250 days each): opening the list with its names
// and titles, the models over it, a keystroke in the grid's search box; and the import of a
// device log of 100 000 punches (400 people, 125 days, in and out): reading, planning, and
// writing the rows in one transaction. Each runs on the encrypted file and, when the run names
// a test server, on PostgreSQL.
#include "BenchGoals.h"
#include "BenchHome.h"
#include "app/core/DataModule.h"
#include "app/core/QueryTableModel.h"
#include "attendance/core/Attendance.h"
#include "attendance/core/AttendanceList.h"
#include "attendance/core/DeviceImport.h"
#include "calendar/core/SolarDate.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const int People = 400;
const int ListDays = 250;
const int LogDays = 125;

const char *const LastNames[] = {"رضایی", "احمدی", "کریمی", "حسینی", "موسوی", "جعفری", "نوری", "صادقی", "قاسمی", "علوی"};
const char *const Names[] = {"علی", "مریم", "رضا", "زهرا", "محمد", "فاطمه", "حسین", "سارا", "کاظم"};

// A database with one period, a day shift, and the people.
struct Db {
    BenchHome home;
    TDM *dm;
    int period = 0, shift = 0;

    explicit Db(bool server) : home(server), dm(home.dm.get())
    {
        period = InsertWorkingTime(*dm, MakeWorkingTimeMaper("1403", {}, "1403/01/01", "1403/12/29"));
        TWorkingShiftMaper m;
        m.Title = "روزکار";
        m.EntryTime = "08:00";
        m.ExitTime = "16:00";
        m.EntryTimeSpecific = m.ExitTimeSpecific = "00:00";
        m.WorkingTimeID = period;
        ComputeShiftLengths(m);
        shift = InsertWorkingShift(*dm, m);
        dm->transaction([&] {
            for (int p = 0; p < People; ++p)
                dm->exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, WorkingTimeID, WorkingShiftID) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {1000 + p, QString::fromUtf8(Names[p % 9]),
                          QString::fromUtf8(LastNames[p % 10]) + QStringLiteral(" %1").arg(p % 37), period, shift});
        });
    }
};

// 100 000 attendance rows through the entry window's computation.
struct ListFixture : Db {
    explicit ListFixture(bool server) : Db(server)
    {
        dm->transaction([&] {
            TBulkInsert insert(*dm, "Attendance_tbl",
                               {"PersonalCode", "Date", "intDate", "WeekDay", "WorkingTimeID", "WorkingShiftID",
                                "ArrivalTime1", "ExitTime1", "TimeDiff1", "ArrivalTime2", "ExitTime2", "TimeDiff2",
                                "ArrivalTime3", "ExitTime3", "TimeDiff3", "TimeAttendance", "TotalEzafeKar",
                                "TotalKasrKar", "Status", "StatusSpecificTime"});
            QString date = "1403/01/01";
            for (int d = 0; d < ListDays; ++d, date = Date_MoveDate(date, 1, dbSolar)) {
                for (int p = 0; p < People; ++p) {
                    TAttendanceInput in;
                    in.PersonalCode = 1000 + p;
                    in.WorkingTimeID = period;
                    in.WorkingShiftID = shift;
                    in.Date = date;
                    in.Arrival[0] = TimeOfDayTextFor(7 * 60 + 40 + (p * 7 + d) % 40);
                    in.Exit[0] = TimeOfDayTextFor(15 * 60 + 40 + (p * 11 + d) % 50);
                    in.PairTicked[0] = true;
                    in.strTime = "08:00";
                    const TAttendanceFigures f = ComputeAttendance(in);
                    const TAttendanceMaper m = MakeAttendanceMaper(in, f, d % 17 == 0 ? 2 : 0);
                    insert.add({m.PersonalNameID, m.Date, m.intDate, m.WeekDay, m.WorkingTimeID, m.WorkingShiftID,
                                m.ArrivalTime1, m.ExitTime1, m.TimeDiff1, m.ArrivalTime2, m.ExitTime2, m.TimeDiff2,
                                m.ArrivalTime3, m.ExitTime3, m.TimeDiff3, m.TimeAttendance, m.EzafeKar, m.KasreKar,
                                m.Status, false});
                }
            }
        });
    }
    static QString TimeOfDayTextFor(int minutes)
    {
        return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
};

ListFixture &listFixture(bool server)
{
    static std::map<bool, std::unique_ptr<ListFixture>> fixtures;
    auto &f = fixtures[server];
    if (!f)
        f = std::make_unique<ListFixture>(server);
    return *f;
}

// The grid's columns as the list window shows them.
TGridColumns listColumns()
{
    TGridColumns c{TGridColumn::hidden("ID"), {"WorkingTime", "دوره کاری"}, {"WorkingShift", "شیفت کاری"},
                   {"Date", "تاریخ"}, {"StatusName", "وضعیت"}, {"PersonalCode", "کد پرسنلی", TColumnKind::Integer},
                   {"Name", "نام"}, {"LastName", "نام خانوادگی"}};
    for (const char *f : {"ArrivalTime1", "ExitTime1", "TimeDiff1", "ArrivalTime2", "ExitTime2", "TimeDiff2",
                          "ArrivalTime3", "ExitTime3", "TimeDiff3", "TimeAttendance", "TotalEzafeKar", "TotalKasrKar"})
        c << TGridColumn{f, f};
    return c;
}

// Opening the list: the query over all rows with names and titles, and the models a grid
// puts over it.
void BM_ListOpen(benchmark::State &state, bool server)
{
    TQuery q(*listFixture(server).dm);
    q.setPaged(true); // as the grid reads it
    for (auto _ : state) {
        SetAttendanceListSql(q, {});
        q.open();
        TQueryModel model(q);
        model.setColumns(listColumns());
        TQueryFilterModel proxy(&model);
        benchmark::DoNotOptimize(proxy.rowCount());
        // The first screenful, as the grid paints it.
        for (int r = 0; r < 40 && r < proxy.rowCount(); ++r)
            for (int c = 0; c < proxy.columnCount(); ++c)
                benchmark::DoNotOptimize(proxy.index(r, c).data(Qt::DisplayRole));
    }
    state.counters["rows"] = q.recordCount();
    state.counters["read"] = q.fetchedCount();
}

// A search with the person filter ticked (bound parameters, a quarter of a year).
void BM_ListSearchFiltered(benchmark::State &state, bool server)
{
    TQuery q(*listFixture(server).dm);
    TAttendanceFilter f;
    f.byDate = true;
    f.fromDate = "1403/04/01";
    f.toDate = "1403/06/31";
    f.byPerson = true;
    f.personalCode = 1123;
    for (auto _ : state) {
        SetAttendanceListSql(q, f);
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.counters["rows"] = q.recordCount();
}

// The first keystroke in the grid's search box after the list opened, and a further one.
void BM_ListSearchKeystroke(benchmark::State &state, bool server)
{
    TQuery q(*listFixture(server).dm);
    q.setPaged(true); // as the grid reads it
    SetAttendanceListSql(q, {});
    q.open();
    TQueryModel model(q);
    model.setColumns(listColumns());
    TQueryFilterModel proxy(&model);
    const bool first = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            ResetDataset(q); // as just opened: the rest not read yet
            model.refresh();
            proxy.setSearchText(QString());
        } else {
            proxy.setSearchText("کریمی");
        }
        benchmark::DoNotOptimize(proxy.rowCount());
        state.ResumeTiming();
        proxy.setSearchText(first ? "کریمی" : "کریمی 1");
        benchmark::DoNotOptimize(proxy.rowCount());
    }
    state.counters["shown"] = proxy.rowCount();
}

// A click on the title of the last name of a list just opened.
void BM_ListSort(benchmark::State &state, bool server)
{
    TQuery q(*listFixture(server).dm);
    q.setPaged(true); // as the grid reads it
    SetAttendanceListSql(q, {});
    q.open();
    TQueryModel model(q);
    model.setColumns(listColumns());
    TQueryFilterModel proxy(&model);
    const int column = model.columnOf("LastName");
    for (auto _ : state) {
        state.PauseTiming();
        proxy.sort(-1);
        ResetDataset(q);
        model.refresh();
        benchmark::DoNotOptimize(proxy.rowCount());
        state.ResumeTiming();
        proxy.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.index(0, column).data());
    }
}

// -- the import ---------------------------------------------------------------------------

QString deviceLog(const QString &dir)
{
    const QString path = dir + "/bench.dat";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the log");
    QByteArray text;
    QDate day(2024, 3, 20);
    for (int d = 0; d < LogDays; ++d, day = day.addDays(1))
        for (int p = 0; p < People; ++p) {
            const int in = 7 * 3600 + 40 * 60 + ((p * 7 + d) % 40) * 60 + p % 60;
            const int out = 15 * 3600 + 40 * 60 + ((p * 11 + d) % 50) * 60 + d % 60;
            for (int s : {in, out})
                text += QStringLiteral("%1\t%2 %3:%4:%5\t1\t0\t1\t0\r\n")
                           .arg(1000 + p, 5)
                           .arg(day.toString(Qt::ISODate))
                           .arg(s / 3600, 2, 10, QLatin1Char('0'))
                           .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(s % 60, 2, 10, QLatin1Char('0'))
                           .toUtf8();
        }
    f.write(text);
    return path;
}

struct ImportFixture {
    QTemporaryDir dir;
    QString log = deviceLog(dir.path());
};

ImportFixture &importFixture()
{
    static ImportFixture f;
    return f;
}

// Reading and splitting the file, and the guess of its columns.
void BM_ImportRead(benchmark::State &state)
{
    for (auto _ : state) {
        const TPunchFile file = ReadPunchFile(importFixture().log);
        benchmark::DoNotOptimize(GuessPunchColumns(file));
    }
}

// The whole import into an empty database: read, plan (the preview), write in one transaction.
void BM_ImportWrite(benchmark::State &state, bool server)
{
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Db>(server);
        state.ResumeTiming();
        const TPunchFile file = ReadPunchFile(importFixture().log);
        TImportOptions o;
        o.columns = GuessPunchColumns(file);
        o.dates = GuessDateSystem(file, o.columns);
        const TImportPlan plan = PlanImport(*db->dm, file, o);
        written = WriteImport(*db->dm, plan).written;
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["punches"] = People * LogDays * 2;
    state.counters["rows"] = written;
}

// The rows the import writes, written straight through the prepared bulk insert in one
// transaction: the pace the import's own writing is measured against.
void BM_BulkInsertImportedRows(benchmark::State &state, bool server)
{
    static const QStringList columns = {"PersonalCode", "Date", "intDate", "WeekDay", "WorkingTimeID",
                                        "WorkingShiftID", "ArrivalTime1", "ExitTime1", "TimeDiff1", "ArrivalTime2",
                                        "ExitTime2", "TimeDiff2", "ArrivalTime3", "ExitTime3", "TimeDiff3",
                                        "TimeAttendance", "TotalEzafeKar", "TotalKasrKar", "Status",
                                        "StatusSpecificTime"};
    QVector<QVariantList> rows;
    {
        Db db(server);
        const TPunchFile file = ReadPunchFile(importFixture().log);
        TImportOptions o;
        o.columns = GuessPunchColumns(file);
        o.dates = GuessDateSystem(file, o.columns);
        WriteImport(*db.dm, PlanImport(*db.dm, file, o));
        db.dm->forEachRow("SELECT " + columns.join(", ") + " FROM Attendance_tbl ORDER BY ID", {},
                          [&](const TRow &row) {
                              QVariantList values;
                              for (int c = 0; c < columns.size(); ++c)
                                  values << row.value(c);
                              rows << values;
                          });
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Db>(server);
        state.ResumeTiming();
        db->dm->transaction([&] {
            TBulkInsert insert(*db->dm, "Attendance_tbl", columns);
            for (const QVariantList &values : std::as_const(rows))
                insert.add(values);
        });
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows.size();
}

// The same file again over the rows it wrote: every day found recorded, nothing written.
void BM_ImportSecondRun(benchmark::State &state, bool server)
{
    Db db(server);
    const TPunchFile file = ReadPunchFile(importFixture().log);
    TImportOptions o;
    o.columns = GuessPunchColumns(file);
    o.dates = GuessDateSystem(file, o.columns);
    WriteImport(*db.dm, PlanImport(*db.dm, file, o));
    int skipped = 0;
    for (auto _ : state) {
        const TImportSummary s = WriteImport(*db.dm, PlanImport(*db.dm, file, o));
        skipped = s.alreadyRecorded;
    }
    state.counters["skipped"] = skipped;
}

// Resident memory of the process in kB: now ("VmRSS") or at its peak ("VmHWM").
qint64 residentKb(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Reading and planning the log repeated `copies` times (the same days over and over, as a
// device that exports its whole memory each time): the growth of the resident memory at its
// peak over what it was before, against the file's size. The plan keeps each punch once, so
// the peak stays that of the log once whatever the number of copies.
void BM_ImportPlanMemory(benchmark::State &state)
{
    const int copies = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("repeated.dat");
    {
        QFile in(importFixture().log);
        QFile out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            qFatal("cannot write the log");
        const QByteArray log = in.readAll();
        for (int i = 0; i < copies; ++i)
            out.write(log);
    }
    Db db(false);
    qint64 peakKb = 0;
    int days = 0;
    for (auto _ : state) {
        // The peak is counted from here (the kernel's "reset the peak" of clear_refs).
        QFile reset("/proc/self/clear_refs");
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        const qint64 before = residentKb("VmRSS:");
        const TPunchFile file = ReadPunchFile(path);
        TImportOptions o;
        o.columns = GuessPunchColumns(file);
        o.dates = GuessDateSystem(file, o.columns);
        const TImportPlan plan = PlanImport(*db.dm, file, o);
        days = int(plan.days.size());
        peakKb = std::max(peakKb, residentKb("VmHWM:") - before);
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["peak_growth_MB"] = double(peakKb) / 1024;
    state.counters["days"] = days;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Reading the file touches no database.
    benchmark::RegisterBenchmark("BM_ImportRead", BM_ImportRead)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ImportPlanMemory", BM_ImportPlanMemory)
        ->Arg(1)->Arg(4)->Arg(16)->ArgNames({"copies"})->Unit(benchmark::kMillisecond)->Iterations(1);
    forEachEngine([](bool server, const std::string &on) {
        benchmark::RegisterBenchmark((std::string("BM_ListOpen") + on).c_str(), BM_ListOpen, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ListSearchFiltered") + on).c_str(), BM_ListSearchFiltered, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ListSearchKeystroke") + on).c_str(), BM_ListSearchKeystroke, server)
            ->Arg(0)->Arg(1)->ArgNames({"further"})->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ListSort") + on).c_str(), BM_ListSort, server)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ImportWrite") + on).c_str(), BM_ImportWrite, server)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark((std::string("BM_BulkInsertImportedRows") + on).c_str(),
                                     BM_BulkInsertImportedRows, server)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark((std::string("BM_ImportSecondRun") + on).c_str(), BM_ImportSecondRun, server)
            ->Unit(benchmark::kMillisecond)->Iterations(2);
    });
    BenchGoals goals;
    forEachEngine([&goals](bool, const std::string &on) {
        // A list opens with its first screenful, and the search box answers as the user types.
        goals.cpuAtMost("BM_ListOpen" + on, 100);
        goals.cpuAtMost("BM_ListSearchKeystroke" + on + "/further:0", 50);
        goals.cpuAtMost("BM_ListSearchKeystroke" + on + "/further:1", 25);
        goals.cpuAtMost("BM_ListSort" + on, 100);
        // Reading, planning and writing a log: within twice the bare writing of its rows.
        goals.withinTimesOf("BM_ImportWrite" + on + "/iterations:2", "BM_BulkInsertImportedRows" + on + "/iterations:2", 2);
    });
    return goals.run(argc, argv);
}
