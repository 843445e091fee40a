// The list grid's models over 100 000 rows: building them over an open query, reading a
// screenful, the search box's filter (first keystroke, further keystrokes, a filter that
// keeps rows scattered everywhere), sorting by a column, and exporting the rows.
#include "app/core/DataModule.h"
#include "app/core/QueryTableModel.h"
#include "app/core/TableExport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int Rows = 100000;

// Personnel-like rows: Persian names and places, codes, phone numbers, solar dates, money.
const char *const FillSql = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)
INSERT INTO BenchPeople (Code, Name, LastName, Tell, Address, NationalCode, BirthDate, Salary, Married, Unit)
SELECT i,
  CASE i % 9 WHEN 0 THEN 'علی' WHEN 1 THEN 'مریم' WHEN 2 THEN 'رضا' WHEN 3 THEN 'زهرا' WHEN 4 THEN 'محمد'
             WHEN 5 THEN 'فاطمه' WHEN 6 THEN 'حسین' WHEN 7 THEN 'سارا' ELSE 'كاظم' END,
  CASE i % 11 WHEN 0 THEN 'رضایی' WHEN 1 THEN 'احمدی' WHEN 2 THEN 'كريمي' WHEN 3 THEN 'حسینی' WHEN 4 THEN 'موسوی'
              WHEN 5 THEN 'جعفری' WHEN 6 THEN 'نوری' WHEN 7 THEN 'صادقی' WHEN 8 THEN 'قاسمی' WHEN 9 THEN 'علوی'
              ELSE 'محمدی' END || ' ' || (i % 97),
  '0912' || printf('%07d', (i * 7919) % 10000000),
  CASE i % 5 WHEN 0 THEN 'تهران، خیابان آزادی' WHEN 1 THEN 'اصفهان، چهارباغ' WHEN 2 THEN 'شیراز، زند'
             WHEN 3 THEN 'مشهد، احمدآباد' ELSE 'تبریز، ولیعصر' END || ' پلاک ' || (i % 300),
  printf('%010d', (i * 104729) % 10000000000),
  printf('13%02d/%02d/%02d', 30 + i % 60, 1 + i % 12, 1 + i % 29),
  ((i * 37) % 500) * 100000,
  i % 2,
  CASE i % 4 WHEN 0 THEN 'اداری' WHEN 1 THEN 'فنی' WHEN 2 THEN 'مالی' ELSE 'فروش' END
FROM n)";

TGridColumns benchColumns()
{
    return {
        TGridColumn::hidden("ID"),
        {"Code", "کد پرسنلی", TColumnKind::Integer},
        {"Name", "نام"},
        {"LastName", "نام خانوادگی"},
        {"Tell", "تلفن"},
        {"Address", "آدرس"},
        {"NationalCode", "کد ملی"},
        {"BirthDate", "تاریخ تولد", TColumnKind::Date},
        {"Salary", "حقوق", TColumnKind::Money},
        {"Married", "متاهل", TColumnKind::YesNo},
        {"Unit", "واحد سازمانی"},
    };
}

// One database and one open query of all rows for the whole run.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TQuery> query;

    Fixture()
    {
        const QString path = dir.filePath("bench.db");
        TDM::createDatabase(path, "bench");
        dm = std::make_unique<TDM>(path, "bench");
        if (!dm->DataModuleCreate())
            qFatal("cannot open the bench database");
        dm->exec("CREATE TABLE BenchPeople (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT, "
                 "LastName TEXT, Tell TEXT, Address TEXT, NationalCode TEXT, BirthDate TEXT, Salary DOUBLE, "
                 "Married BOOLEAN, Unit TEXT)");
        dm->exec(FillSql, {Rows});
        query = std::make_unique<TQuery>(*dm);
        query->setSql("SELECT * FROM BenchPeople ORDER BY ID");
        query->open();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct Models {
    TQueryModel model;
    TQueryFilterModel proxy;
    explicit Models(TQuery &q) : model(q), proxy(&model) { model.setColumns(benchColumns()); }
};

void BM_OpenQuery(benchmark::State &state)
{
    TQuery q(*fixture().dm);
    q.setSql("SELECT * FROM BenchPeople ORDER BY ID");
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    state.counters["rows"] = q.recordCount();
}
BENCHMARK(BM_OpenQuery)->Unit(benchmark::kMillisecond);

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
void BM_ResetAndRefresh(benchmark::State &state)
{
    TQuery &q = *fixture().query;
    Models m(q);
    for (auto _ : state) {
        ResetDataset(q);
        m.model.refresh();
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
}
BENCHMARK(BM_ResetAndRefresh)->Unit(benchmark::kMillisecond);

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

// The first keystroke after the rows changed: builds the folded text of all rows.
void BM_SearchFirstKeystroke(benchmark::State &state)
{
    Models m(*fixture().query);
    for (auto _ : state) {
        state.PauseTiming();
        m.model.refresh();
        m.proxy.setSearchText(QString());
        benchmark::DoNotOptimize(m.proxy.rowCount());
        state.ResumeTiming();
        m.proxy.setSearchText("علی");
        benchmark::DoNotOptimize(m.proxy.rowCount());
    }
    state.counters["shown"] = m.proxy.rowCount();
}
BENCHMARK(BM_SearchFirstKeystroke)->Unit(benchmark::kMillisecond);

// Further keystrokes: the folded text is there, only the match and the proxy's rows.
void BM_SearchNextKeystroke(benchmark::State &state)
{
    Models m(*fixture().query);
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
BENCHMARK(BM_SearchNextKeystroke)->Unit(benchmark::kMillisecond);

// A search that keeps rows scattered over the whole list (digits match most rows), then
// back to all rows: the worst case for the proxy's bookkeeping.
void BM_SearchScattered(benchmark::State &state)
{
    Models m(*fixture().query);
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
BENCHMARK(BM_SearchScattered)->Unit(benchmark::kMillisecond);

// A click on a title: keys of the column (Persian collation for text) and the sort.
void BM_SortByColumn(benchmark::State &state)
{
    Models m(*fixture().query);
    const int column = m.model.columnOf(state.range(0) ? "LastName" : "Salary");
    for (auto _ : state) {
        state.PauseTiming();
        m.model.refresh(); // forget the keys
        m.proxy.sort(-1);
        m.proxy.rowCount();
        state.ResumeTiming();
        m.proxy.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(m.proxy.index(0, column).data());
    }
}
BENCHMARK(BM_SortByColumn)->Arg(0)->Arg(1)->ArgNames({"text"})->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State &state)
{
    Models m(*fixture().query);
    QTemporaryDir dir;
    const bool xlsx = state.range(0) != 0;
    const QString path = dir.filePath(xlsx ? "rows.xlsx" : "rows.csv");
    TModelExportSource source(&m.proxy, m.model.visibleColumns(), TQueryModel::ExportRole);
    for (auto _ : state) {
        QString error;
        const bool ok = xlsx ? ExportXlsx(source, path, "bench", &error) : ExportCsv(source, path, &error);
        if (!ok)
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->ArgNames({"xlsx"})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
