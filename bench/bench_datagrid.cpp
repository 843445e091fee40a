// The list grid's models over 100 000 rows: opening the list as a grid does (a paged query:
// the first page and the count), building the models, reading a screenful, the search box's
// filter (first keystroke, further keystrokes, a filter that keeps rows scattered
// everywhere), sorting by a column, and exporting the rows. Opening, searching and sorting
// run on the encrypted file and, when the run names a test server, on PostgreSQL (whose CPU
// time is the server's, not this program's: read the wall time beside it).
#include "app/core/DataModule.h"
#include "app/core/QueryTableModel.h"
#include "app/core/TableExport.h"
#include "app/core/Home.h"
#include "BenchGoals.h"
#include "support/TestBackend.h"

#include <QCoreApplication>
#include <map>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int Rows = 100000;

// Personnel-like rows: Persian names and places, codes, phone numbers, solar dates, money.
void fillPeople(TDM &dm, int rows)
{
    static const char *const names[] = {"علی", "مریم", "رضا", "زهرا", "محمد", "فاطمه", "حسین", "سارا", "كاظم"};
    static const char *const lastNames[] = {"رضایی", "احمدی", "كريمي", "حسینی", "موسوی", "جعفری",
                                            "نوری", "صادقی", "قاسمی", "علوی", "محمدی"};
    static const char *const places[] = {"تهران، خیابان آزادی", "اصفهان، چهارباغ", "شیراز، زند", "مشهد، احمدآباد",
                                         "تبریز، ولیعصر"};
    static const char *const units[] = {"اداری", "فنی", "مالی", "فروش"};
    dm.transaction([&] {
        TBulkInsert insert(dm, "PersonalInfo_tbl",
                           {"PersonalCode", "Name", "LastName", "Tell", "Address", "NationalCode", "BirthDate",
                            "BaseSalary", "Married", "Unit"});
        for (qint64 i = 1; i <= rows; ++i) {
            insert.add({i, QString::fromUtf8(names[i % 9]),
                        QString::fromUtf8(lastNames[i % 11]) + QStringLiteral(" %1").arg(i % 97),
                        QStringLiteral("0912%1").arg((i * 7919) % 10000000, 7, 10, QLatin1Char('0')),
                        QString::fromUtf8(places[i % 5]) + QString::fromUtf8(" پلاک ") + QString::number(i % 300),
                        QStringLiteral("%1").arg((i * 104729) % 10000000000LL, 10, 10, QLatin1Char('0')),
                        QStringLiteral("13%1/%2/%3").arg(30 + i % 60).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 29, 2, 10, QLatin1Char('0')),
                        ((i * 37) % 500) * 100000, QString::number(i % 2), QString::fromUtf8(units[i % 4])});
        }
    });
}

TGridColumns benchColumns()
{
    return {
        TGridColumn::hidden("ID"),
        {"PersonalCode", "کد پرسنلی", TColumnKind::Integer},
        {"Name", "نام"},
        {"LastName", "نام خانوادگی"},
        {"Tell", "تلفن"},
        {"Address", "آدرس"},
        {"NationalCode", "کد ملی"},
        {"BirthDate", "تاریخ تولد", TColumnKind::Date},
        {"BaseSalary", "حقوق", TColumnKind::Money},
        {"Married", "متاهل", TColumnKind::YesNo},
        {"Unit", "واحد سازمانی"},
    };
}

// One database per back end (the encrypted file; the run's test server when it names one)
// and one open query of all rows, for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<AppHome> home;
    QString serverDatabase;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TQuery> query;

    explicit Fixture(bool server)
    {
        home = std::make_unique<AppHome>(dir.path());
        home->ensureIni();
        if (server)
            serverDatabase = TestBackend::prepareHome(*home);
        TDM::createDatabase(home->databaseSettings());
        dm = std::make_unique<TDM>(home->databaseSettings());
        if (!dm->DataModuleCreate())
            qFatal("cannot open the bench database");
        fillPeople(*dm, Rows);
        query = std::make_unique<TQuery>(*dm);
        query->setPaged(true); // as the grid reads it
        query->setSql("SELECT * FROM PersonalInfo_tbl ORDER BY ID");
        query->open();
    }
    ~Fixture()
    {
        query.reset();
        dm.reset();
        TestBackend::dropServerDatabase(serverDatabase);
    }
};

Fixture &fixture(bool server = false)
{
    static std::map<bool, std::unique_ptr<Fixture>> fixtures;
    auto &f = fixtures[server];
    if (!f)
        f = std::make_unique<Fixture>(server);
    return *f;
}

struct Models {
    TQueryModel model;
    TQueryFilterModel proxy;
    explicit Models(TQuery &q) : model(q), proxy(&model) { model.setColumns(benchColumns()); }
};

// The whole query read into memory (what a list cost before it was paged).
void BM_OpenQuery(benchmark::State &state, bool server)
{
    TQuery q(*fixture(server).dm);
    q.setSql("SELECT * FROM PersonalInfo_tbl ORDER BY ID");
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.counters["rows"] = q.recordCount();
}

// Opening the list as its grid does: the paged query, the models, the first screenful.
void BM_OpenList(benchmark::State &state, bool server)
{
    TQuery q(*fixture(server).dm);
    q.setPaged(true);
    q.setSql("SELECT * FROM PersonalInfo_tbl ORDER BY ID");
    for (auto _ : state) {
        q.open();
        Models m(q);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < m.proxy.columnCount(); ++c)
                benchmark::DoNotOptimize(m.proxy.index(r, c).data(Qt::DisplayRole));
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
    state.counters["rows"] = q.recordCount();
    state.counters["read"] = q.fetchedCount();
}

// Models over the open query, with the proxy's row mapping built as a view would ask.
void BM_BuildModels(benchmark::State &state)
{
    TQuery &q = *fixture().query;
    for (auto _ : state) {
        Models m(q);
        benchmark::DoNotOptimize(m.proxy.rowCount());
        benchmark::DoNotOptimize(m.proxy.index(Rows - 1, 2).data());
    }
}
BENCHMARK(BM_BuildModels)->Unit(benchmark::kMillisecond);

// The query re-run and the models refreshed (the list after a save).
void BM_ResetAndRefresh(benchmark::State &state, bool server)
{
    TQuery &q = *fixture(server).query;
    Models m(q);
    for (auto _ : state) {
        ResetDataset(q);
        m.model.refresh();
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
}

// One screen of 40 rows of every column, somewhere in the middle, as a paint reads it.
void BM_ReadScreenful(benchmark::State &state)
{
    Models m(*fixture().query);
    int top = 0;
    for (auto _ : state) {
        top = (top + 7919) % (Rows - 40);
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < m.proxy.columnCount(); ++c) {
                benchmark::DoNotOptimize(m.proxy.index(r, c).data(Qt::DisplayRole));
                benchmark::DoNotOptimize(m.proxy.index(r, c).data(Qt::TextAlignmentRole));
            }
    }
}
BENCHMARK(BM_ReadScreenful)->Unit(benchmark::kMicrosecond);

// The first keystroke after the list was opened: the search of all rows (by the database
// over the grid's paged query) and the first page of what it finds.
void BM_SearchFirstKeystroke(benchmark::State &state, bool server)
{
    TQuery &q = *fixture(server).query;
    Models m(q);
    for (auto _ : state) {
        state.PauseTiming();
        ResetDataset(q);
        m.model.refresh();
        m.proxy.setSearchText(QString());
        benchmark::DoNotOptimize(m.proxy.rowCount());
        state.ResumeTiming();
        m.proxy.setSearchText("علی");
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
    state.counters["shown"] = m.proxy.rowCount();
}

// Further keystrokes, each a longer text.
void BM_SearchNextKeystroke(benchmark::State &state, bool server)
{
    Models m(*fixture(server).query);
    m.proxy.setSearchText("ع");
    m.proxy.rowCount();
    const QStringList typed = {"عل", "علی", "علی ر", "علی رض", "علی رضا", "علی رضای"};
    int i = 0;
    int shown = 0;
    for (auto _ : state) {
        m.proxy.setSearchText(typed.at(i++ % typed.size()));
        shown = m.proxy.rowCount();
        benchmark::DoNotOptimize(shown);
    }
}

// A search that keeps rows scattered over the whole list (digits match most rows), then
// back to all rows.
void BM_SearchScattered(benchmark::State &state, bool server)
{
    Models m(*fixture(server).query);
    m.proxy.setSearchText("7");
    m.proxy.rowCount();
    int shown = 0;
    for (auto _ : state) {
        m.proxy.setSearchText("77");
        shown = m.proxy.rowCount();
        m.proxy.setSearchText("7");
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
    state.counters["shown"] = shown;
}

// A click on a title of a list just opened: the rows in the column's order (Persian collation
// for text) and the first of them.
void BM_SortByColumn(benchmark::State &state, bool server, bool text)
{
    TQuery &q = *fixture(server).query;
    Models m(q);
    const int column = m.model.columnOf(text ? "LastName" : "BaseSalary");
    for (auto _ : state) {
        state.PauseTiming();
        m.proxy.sort(-1);
        ResetDataset(q); // as just opened: the first page read
        m.model.refresh();
        m.proxy.rowCount();
        state.ResumeTiming();
        m.proxy.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(m.proxy.index(0, column).data());
    }
}

// The export of a list just opened: a forward walk over the query, every row written.
void BM_Export(benchmark::State &state)
{
    ResetDataset(*fixture().query);
    Models m(*fixture().query);
    QTemporaryDir dir;
    const bool xlsx = state.range(0) != 0;
    const QString path = dir.filePath(xlsx ? "rows.xlsx" : "rows.csv");
    for (auto _ : state) {
        QString error;
        const auto source = m.proxy.exportSource();
        const bool ok = xlsx ? ExportXlsx(*source, path, "bench", &error) : ExportCsv(*source, path, &error);
        if (ok && source->rowCount() != Rows)
            state.SkipWithError("the export missed rows");
        if (!ok)
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->ArgNames({"xlsx"})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (bool server : {false, true}) {
        if (server && !TestBackend::usesServer())
            continue;
        const std::string on = server ? "/postgresql" : "/file";
        auto add = [&](const std::string &name, auto &&...args) {
            return benchmark::RegisterBenchmark((name + on).c_str(), args...)->Unit(benchmark::kMillisecond);
        };
        add("BM_OpenQuery", BM_OpenQuery, server);
        add("BM_OpenList", BM_OpenList, server);
        add("BM_ResetAndRefresh", BM_ResetAndRefresh, server);
        add("BM_SearchFirstKeystroke", BM_SearchFirstKeystroke, server);
        add("BM_SearchNextKeystroke", BM_SearchNextKeystroke, server);
        add("BM_SearchScattered", BM_SearchScattered, server);
        add("BM_SortByColumn/text:0", BM_SortByColumn, server, false);
        add("BM_SortByColumn/text:1", BM_SortByColumn, server, true);
    }
    BenchGoals goals;
    for (bool server : {false, true}) {
        if (server && !TestBackend::usesServer())
            continue;
        const std::string on = server ? "/postgresql" : "/file";
        // A list opens, and comes back after a save, with its first screenful.
        goals.cpuAtMost("BM_OpenList" + on, 100);
        goals.cpuAtMost("BM_ResetAndRefresh" + on, 100);
        // The search box answers as the user types; a click on a title sorts at once.
        goals.cpuAtMost("BM_SearchFirstKeystroke" + on, 50);
        goals.cpuAtMost("BM_SearchNextKeystroke" + on, 25);
        goals.cpuAtMost("BM_SortByColumn/text:1" + on, 100);
    }
    return goals.run(argc, argv);
}
