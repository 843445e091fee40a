// Report engine speed: a 2 000-row list with a column total, laid out and written to PDF, and
// a 20 000-row list laid out with and without a running share of the total in every row (a
// SUM in the data band, which must be computed once, not again for every row).
#include "BenchGoals.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/Report.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the whole report in memory, with no database. The data depends only on the row number, so
// every run lays out the same list.
rpt::Report listReport(int rows, bool sumInRows = false)
{
    rpt::ReportTemplate t = rpt::sampleListTemplate();
    if (sumInRows) {
        // The description column shows the amount and the list's total beside it.
        rpt::ReportObject *description = t.findObject(QStringLiteral("Memo5"));
        // The text is changed before the report is made from the template. The template must
        // contain an object called Memo5, as the pointer is used without a check.
        description->text = QStringLiteral("[frxDBDataset1.\"Price\"] / [SUM(frxDBDataset1.\"Price\")]");
    }
    rpt::Report report(t);
    const QStringList fields = {QStringLiteral("PersonalCode"), QStringLiteral("Name"), QStringLiteral("LastName"),
                                QStringLiteral("RegisterDate"), QStringLiteral("Price"), QStringLiteral("Description")};
    // The expressions find the data by this name, and appendRow gives its values in the order of
    // the fields.
    auto ds = std::make_shared<rpt::MemoryDataset>(QStringLiteral("frxDBDataset1"), fields);
    const QStringList names = {QStringLiteral("علی"), QStringLiteral("زهرا"), QStringLiteral("محمد")};
    const QStringList lastNames = {QStringLiteral("رضایی"), QStringLiteral("کریمی"), QStringLiteral("حسینی")};
    // Row 0 has the price 100000, row 1 103791, and none passes 999999. Days stop at 28, so each
    // date exists in its month. The product i * 3791 fits an int up to about 566 000 rows.
    for (int i = 0; i < rows; ++i)
        ds->appendRow({1000 + i, names.at(i % 3), lastNames.at(i % 3),
                       QStringLiteral("1403/%1/%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                       100000 + (i * 3791) % 900000, QStringLiteral("پرداخت ماهانه")});
    report.addDataset(ds);
    auto settings = std::make_shared<rpt::MemoryDataset>(rpt::kSettingsDataset,
                                                         QStringList{rpt::kCompanyNameField, rpt::kFooterTextField});
    settings->appendRow({QStringLiteral("شرکت نمونه"), QStringLiteral("متن پایین")});
    report.addDataset(settings);
    report.setField(QStringLiteral("MemoDate"), QStringLiteral("1403/05/01"));
    return report;
}

// The report is built once; each round lays it out afresh and writes over the same file, which
// goes away with the temporary folder.
void BM_ReportListToPdf(benchmark::State &state)
{
    const rpt::Report report = listReport(int(state.range(0)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    qint64 pages = 0;
    for (auto _ : state) {
        const rpt::PreparedReport prepared = report.prepare();
        if (!rpt::writePdf(prepared, pdf))
            state.SkipWithError("PDF not written");
        pages += prepared.pageCount();
    }
    // The pages of all rounds are added up because the rate divides the total by the measured
    // time: 10 rounds of 50 pages in 2 seconds would show 250.
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportListToPdf)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same list without the file: the gap to BM_ReportListToPdf is the cost of writing the PDF.
void BM_ReportListLayoutOnly(benchmark::State &state)
{
    const rpt::Report report = listReport(int(state.range(0)));
    qint64 pages = 0;
    for (auto _ : state)
        pages += report.prepare().pageCount();
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportListLayoutOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReportDataBand(benchmark::State &state)
{
    const bool withSum = state.range(1) != 0;
    const rpt::Report report = listReport(int(state.range(0)), withSum);
    qint64 pages = 0;
    for (auto _ : state)
        pages += report.prepare().pageCount();
    state.SetLabel(withSum ? "SUM in every row" : "no SUM");
    // Pages per round here, not per second, so that the runs with and without the sum can be seen
    // to lay out comparable lists.
    state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
// The second argument switches the sum on. CPU time is taken for the whole process, so work on
// other threads counts too.
BENCHMARK(BM_ReportDataBand)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when it is made. This lets
    // the program run without a display; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A goal finds its result by the registered name with its argument, and by the counter's key,
    // so renaming either means changing the goal as well.
    BenchGoals goals;
    // Searchable PDF of the 2 000-row list, layout included.
    goals.counterAtLeast("BM_ReportListToPdf/2000", "pages/s", 250);
    return goals.run(argc, argv);
}
