/*
 * Runs the benchmarks and judges a list of goals against what they measured. Main passes the
 * library a console reporter that keeps figures by run name while the usual table prints;
 * afterwards it looks each goal's names up there, reduces them to one figure and compares that
 * with the limit. The lookups have to follow the run, because the reporter's map fills only while
 * benchmarks report. Misses are counted across the goals and decide the exit status.
 */
#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace bench {

namespace {

struct Measured {
    double seconds = 0; ///< real time an iteration
    double rate = 0;    ///< items a second, when the benchmark counts items
    std::map<std::string, double> counters;
    bool failed = false;
    // Set once the median has been stored, so that a single repetition reported later can't
    // overwrite it.
    bool fromMedian = false;
};

// The console table as usual, and every run's figures kept by name (the median of repetitions
// when there are several).
class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, standard deviation and the like share the repetitions' run_name, so without
            // this skip they would land in the same entry as the median.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Measured& m = m_measured[run.run_name.str()];
            if (m.fromMedian && !median) continue;
            m.failed = run.error_occurred;
            m.fromMedian = median;
            // The adjusted time is in the benchmark's own unit; dividing by the multiplier gives
            // seconds, e.g. 20 in microseconds / 1e6 = 2e-5.
            m.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto rate = run.counters.find("items_per_second");
            m.rate = rate != run.counters.end() ? rate->second.value : 0;
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Null when nothing was reported under that exact name, arguments included ("BM_X/1000"). The
    // pointer leads into the map and lives as long as the reporter.
    const Measured* Find(const std::string& name) const {
        auto it = m_measured.find(name);
        return it == m_measured.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Measured> m_measured;
};

// Picks the largest unit that leaves at least 1 before it: 0.0000153 gives "15.3 µs", and 0 falls
// through to "0 ns".
std::string Duration(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3g µs", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    return text;
}

std::string Rate(double perSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f/s", perSecond);
    return text;
}

std::string Number(double v, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", v, suffix);
    return text;
}

} // namespace

int Main(int argc, char** argv, std::span<const Goal> goals) {
    // Has to be read before Initialize, which takes the flags it recognises out of argv.
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    GoalReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    for (const Goal& goal : goals) {
        const Measured* m = reporter.Find(goal.measured);
        // A CounterRatio goal keeps counter names in `against` and `plainLarge`, so these must not
        // be looked up as benchmarks.
        const bool inOne = goal.figure == Goal::Figure::CounterRatio;
        const Measured* base = goal.against.empty() || inOne ? nullptr : reporter.Find(goal.against);
        const Measured* plainLarge =
            goal.plainLarge.empty() || inOne ? nullptr : reporter.Find(goal.plainLarge);
        const Measured* plainSmall = goal.plainSmall.empty() ? nullptr : reporter.Find(goal.plainSmall);
        // Whatever the goal names must be present, which is what lets the switch below dereference
        // base, plainLarge and plainSmall unchecked. A Time goal names no baseline and needs only
        // `m`.
        const bool ran = m && (inOne ? m->counters.count(goal.against) && m->counters.count(goal.plainLarge)
                                     : (goal.against.empty() || base) &&
                                           (goal.plainLarge.empty() || (plainLarge && plainSmall)));
        // With a filter an absent benchmark is no miss; without one it counts as a failure just
        // below.
        if (!ran && filtered) continue; // not chosen this time
        const std::string limit =
            std::string(goal.atMost ? "≤ " : "≥ ") +
            (goal.figure == Goal::Figure::Time ? Duration(goal.limit) : Number(goal.limit, " ×"));
        const bool failed = m && (m->failed || (base && base->failed) || (plainLarge && plainLarge->failed) ||
                                  (plainSmall && plainSmall->failed));
        if (!ran || failed) {
            ++missed;
            // Empty baseline and figure columns keep the line at seven fields, like the one
            // printed for a judged goal.
            std::printf("goal\tFAILED\t%s\tdid not run\t\t\t%s\n", goal.what.c_str(), limit.c_str());
            continue;
        }
        // Stays 0 when a ratio's divisor is 0, which the check after the switch treats as a miss.
        double figure = 0;
        std::string ours, baseline;
        switch (goal.figure) {
        case Goal::Figure::Time:
            figure = m->seconds;
            ours = Duration(m->seconds);
            break;
        case Goal::Figure::Ratio:
            figure = base->seconds > 0 ? m->seconds / base->seconds : 0;
            ours = Duration(m->seconds);
            baseline = Duration(base->seconds);
            break;
        case Goal::Figure::Growth: {
            // `measured` is the large case and `against` the small one. If ours goes from 10 to
            // 110 ms (11×) and the plain one from 2 to 21 ms (10.5×), the figure is about 1.05.
            const double ourGrowth = m->seconds / base->seconds,
                         plainGrowth = plainLarge->seconds / plainSmall->seconds;
            figure = plainGrowth > 0 ? ourGrowth / plainGrowth : 0;
            ours =
                Duration(base->seconds) + " → " + Duration(m->seconds) + " (" + Number(ourGrowth, " ×") + ")";
            baseline = Duration(plainSmall->seconds) + " → " + Duration(plainLarge->seconds) + " (" +
                       Number(plainGrowth, " ×") + ")";
            break;
        }
        case Goal::Figure::CounterRatio: {
            // at() can't throw here: `ran` has already required both counters.
            const double a = m->counters.at(goal.against), b = m->counters.at(goal.plainLarge);
            figure = b > 0 ? a / b : 0;
            ours = Duration(a);
            baseline = Duration(b);
            break;
        }
        case Goal::Figure::RateRatio:
            figure = base->rate > 0 ? m->rate / base->rate : 0;
            ours = Rate(m->rate);
            baseline = Rate(base->rate);
            break;
        }
        // The figure must be positive, or a rate of 0 from a benchmark that counts no items would
        // pass an "at most" goal.
        const bool met = figure > 0 && (goal.atMost ? figure <= goal.limit : figure >= goal.limit);
        if (!met) ++missed;
        const std::string shown = goal.figure == Goal::Figure::Time ? ours : Number(figure, " ×");
        std::printf("goal\t%s\t%s\t%s\t%s\t%s\t%s\n", met ? "ok" : "FAILED", goal.what.c_str(), ours.c_str(),
                    baseline.c_str(), shown.c_str(), limit.c_str());
    }
    std::fflush(stdout);
    return missed == 0 ? 0 : 1;
}

} // namespace bench
