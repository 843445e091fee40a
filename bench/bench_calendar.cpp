// Conversions per second between solar and Gregorian date texts: the library's routines and,
// beside them, the plain bisection the Gregorian-to-solar conversion replaces.
#include "BenchGoals.h"
#include "calendar/ReferenceBisection.h"
#include "calendar/core/SolarDate.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr size_t kSamples = 4096; // a power of two, cycled through

// Days spread evenly over the whole convertible range, so every break of the leap table and
// both ends of the bisection brackets are exercised.
const std::vector<QString> &gregorianSamples()
{
    static const std::vector<QString> samples = [] {
        std::vector<QString> out;
        const QDate first(1921, 3, 22);
        const qint64 span = first.daysTo(QDate(3622, 3, 20));
        for (size_t i = 0; i < kSamples; ++i)
            out.push_back(first.addDays(span * qint64(i) / qint64(kSamples)).toString(QStringLiteral("yyyy/MM/dd")));
        return out;
    }();
    return samples;
}

const std::vector<QString> &solarSamples()
{
    static const std::vector<QString> samples = [] {
        std::vector<QString> out;
        for (const QString &g : gregorianSamples())
            out.push_back(Date_GregorianToSolar(g));
        return out;
    }();
    return samples;
}

void BM_SolarToGregorian(benchmark::State &state)
{
    const auto &dates = solarSamples();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Date_SolarToGregorian(dates[i++ & (kSamples - 1)]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolarToGregorian);

void BM_GregorianToSolar(benchmark::State &state)
{
    const auto &dates = gregorianSamples();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Date_GregorianToSolar(dates[i++ & (kSamples - 1)]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GregorianToSolar);

void BM_GregorianToSolarBisection(benchmark::State &state)
{
    const auto &dates = gregorianSamples();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::gregorianToSolar(dates[i++ & (kSamples - 1)]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GregorianToSolarBisection);

// Walking a period day by day, as the reports and the daily computation do.
void BM_MoveDateSolarByOneDay(benchmark::State &state)
{
    const auto &dates = solarSamples();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Date_MoveDate(dates[i++ & (kSamples - 1)], 1, dbSolar));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveDateSolarByOneDay);

} // namespace

int main(int argc, char **argv)
{
    BenchGoals goals;
    // Text in and text out, against the bisection it replaced.
    goals.fasterBy("BM_GregorianToSolar", "BM_GregorianToSolarBisection", 40);
    return goals.run(argc, argv);
}
