#pragma once
// The goals of a benchmark program, written next to its benchmarks, and the main() that runs them
// and judges every goal against what was measured:
//
//     const bench::Goal kGoals[] = {
//         bench::Goal::Ratio("our frame / the plain SDL2 frame", "BM_Ours", "BM_Plain").AtMost(1.1),
//         bench::Goal::Time("one frame, 1,000 empty Updates", "BM_Frame1000").AtMost(20e-6),
//     };
//     int main(int argc, char** argv) { return bench::Main(argc, argv, kGoals); }
//
// After the usual table each goal prints one tab-separated line, which scripts/bench collects:
//     goal <tab> ok|FAILED <tab> what <tab> measured <tab> baseline <tab> figure <tab> goal
// The program exits with 1 when a goal is missed or a benchmark it names did not run or failed.

#include <span>
#include <string>

namespace bench {

struct Goal {
    enum class Figure {
        Time,        ///< seconds an iteration (real time)
        Ratio,       ///< seconds an iteration of `measured` / of `against`
        RateRatio,   ///< items a second of `measured` / of `against`
        Growth,      ///< time of `measured` / of `against`, over the same for `plainLarge` / `plainSmall`
        CounterRatio ///< counter `against` of `measured` / its counter `plainLarge` (seconds both)
    };

    std::string what;
    Figure figure = Figure::Time;
    std::string measured; ///< a benchmark's name, as the table prints it
    std::string against;  ///< the baseline's name (ratios)
    double limit = 0;
    bool atMost = true;
    std::string plainLarge, plainSmall;

    static Goal Time(std::string what, std::string measured) {
        return Make(std::move(what), Figure::Time, std::move(measured), {});
    }
    static Goal Ratio(std::string what, std::string measured, std::string against) {
        return Make(std::move(what), Figure::Ratio, std::move(measured), std::move(against));
    }
    static Goal RateRatio(std::string what, std::string measured, std::string against) {
        return Make(std::move(what), Figure::RateRatio, std::move(measured), std::move(against));
    }
    /// How much more a large case costs than a small one, against how much more it costs a plain
    /// program doing the same amount of work that is linear by construction (the same memory, the
    /// same caches): 1 is linear.
    static Goal Growth(std::string what, std::string large, std::string small, std::string plainLarge,
                       std::string plainSmall) {
        Goal g = Make(std::move(what), Figure::Growth, std::move(large), std::move(small));
        g.plainLarge = std::move(plainLarge);
        g.plainSmall = std::move(plainSmall);
        return g;
    }
    static Goal Make(std::string what, Figure figure, std::string measured, std::string against) {
        Goal g;
        g.what = std::move(what);
        g.figure = figure;
        g.measured = std::move(measured);
        g.against = std::move(against);
        return g;
    }
    /// Two timings made in one benchmark, turn about, so that a machine's drift hits both alike:
    /// its counters `ours` / `baseline`, each in seconds.
    static Goal CounterRatio(std::string what, std::string measured, std::string ours, std::string baseline) {
        Goal g = Make(std::move(what), Figure::CounterRatio, std::move(measured), std::move(ours));
        g.plainLarge = std::move(baseline);
        return g;
    }
    Goal AtMost(double value) const {
        Goal g = *this;
        g.limit = value;
        g.atMost = true;
        return g;
    }
    Goal AtLeast(double value) const {
        Goal g = *this;
        g.limit = value;
        g.atMost = false;
        return g;
    }
};

/// Runs the benchmarks chosen on the command line, then judges `goals`; the exit status.
int Main(int argc, char** argv, std::span<const Goal> goals);

} // namespace bench
