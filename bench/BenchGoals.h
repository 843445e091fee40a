#pragma once
// Goals a benchmark program states beside its figures: a ratio between two of its runs, a
// bound on one run's CPU time, or a floor on one of its counters. After the runs each goal is
// printed with the figure measured and whether it was met, so `make bench` shows at a glance
// what a change did. Goals are read from CPU time: the machine is shared while it runs.
//
//   BenchGoals goals;
//   goals.fasterBy("BM_GregorianToSolar", "BM_GregorianToSolarBisection", 40);
//   goals.cpuAtMost("BM_ListOpen/file", 100);            // milliseconds
//   goals.counterAtLeast("BM_ReportListToPdf/2000", "pages/s", 250);
//   return goals.run(argc, argv);                         // instead of BENCHMARK_MAIN's body
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

class BenchGoals {
public:
    // `fast` takes at most 1/`times` of the CPU time of `slow`.
    void fasterBy(std::string fast, std::string slow, double times)
    {
        m_goals.push_back({Kind::Ratio, std::move(fast), std::move(slow), times});
    }
    // `name` takes at most `times` the CPU time of `reference`.
    void withinTimesOf(std::string name, std::string reference, double times)
    {
        m_goals.push_back({Kind::Within, std::move(name), std::move(reference), times});
    }
    // `name` takes at most `milliseconds` of CPU time per iteration.
    void cpuAtMost(std::string name, double milliseconds)
    {
        m_goals.push_back({Kind::Bound, std::move(name), {}, milliseconds});
    }
    // Counter `counter` of `name` is at least `value`.
    void counterAtLeast(std::string name, std::string counter, double value)
    {
        m_goals.push_back({Kind::Counter, std::move(name), std::move(counter), value});
    }

    int run(int argc, char **argv)
    {
        benchmark::Initialize(&argc, argv);
        Reporter reporter(*this);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        report();
        return 0;
    }

private:
    enum class Kind { Ratio, Within, Bound, Counter };
    struct Goal {
        Kind kind;
        std::string name;
        std::string other; // the slower run of a ratio, or the counter's name
        double value;
    };
    struct Figures {
        double cpuSeconds = 0;
        std::map<std::string, double> counters;
    };

    class Reporter : public benchmark::ConsoleReporter {
    public:
        explicit Reporter(BenchGoals &goals)
            : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular), m_owner(goals) {}
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs) {
                if (run.error_occurred || run.run_type != Run::RT_Iteration)
                    continue;
                Figures &f = m_owner.m_figures[run.benchmark_name()];
                f.cpuSeconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto &[key, counter] : run.counters)
                    f.counters[key] = counter.value;
            }
            ConsoleReporter::ReportRuns(runs);
        }

    private:
        BenchGoals &m_owner;
    };

    const Figures *find(const std::string &name) const
    {
        const auto it = m_figures.find(name);
        return it == m_figures.end() ? nullptr : &it->second;
    }

    void report() const
    {
        if (m_goals.empty())
            return;
        std::printf("\nGoals (CPU time):\n");
        for (const Goal &g : m_goals) {
            const Figures *a = find(g.name);
            switch (g.kind) {
            case Kind::Ratio: {
                const Figures *b = find(g.other);
                if (!a || !b || a->cpuSeconds <= 0) {
                    std::printf("  %s at least %.0fx faster than %s: not run\n", g.name.c_str(), g.value, g.other.c_str());
                    break;
                }
                const double ratio = b->cpuSeconds / a->cpuSeconds;
                std::printf("  %s at least %.0fx faster than %s: %.1fx, %s\n", g.name.c_str(), g.value,
                            g.other.c_str(), ratio, ratio >= g.value ? "met" : "NOT MET");
                break;
            }
            case Kind::Within: {
                const Figures *b = find(g.other);
                if (!a || !b || b->cpuSeconds <= 0) {
                    std::printf("  %s within %.1fx of %s: not run\n", g.name.c_str(), g.value, g.other.c_str());
                    break;
                }
                const double ratio = a->cpuSeconds / b->cpuSeconds;
                std::printf("  %s within %.1fx of %s: %.2fx, %s\n", g.name.c_str(), g.value, g.other.c_str(), ratio,
                            ratio <= g.value ? "met" : "NOT MET");
                break;
            }
            case Kind::Bound: {
                if (!a) {
                    std::printf("  %s within %.0f ms: not run\n", g.name.c_str(), g.value);
                    break;
                }
                const double ms = a->cpuSeconds * 1000.0;
                std::printf("  %s within %.0f ms: %.1f ms, %s\n", g.name.c_str(), g.value, ms,
                            ms <= g.value ? "met" : "NOT MET");
                break;
            }
            case Kind::Counter: {
                if (!a || !a->counters.count(g.other)) {
                    std::printf("  %s %s at least %.0f: not run\n", g.name.c_str(), g.other.c_str(), g.value);
                    break;
                }
                const double v = a->counters.at(g.other);
                std::printf("  %s %s at least %.0f: %.1f, %s\n", g.name.c_str(), g.other.c_str(), g.value, v,
                            v >= g.value ? "met" : "NOT MET");
                break;
            }
            }
        }
    }

    std::vector<Goal> m_goals;
    std::map<std::string, Figures> m_figures;
};
