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
        Time,     ///< seconds an iteration (real time)
        Ratio,    ///< seconds an iteration of `measured` / of `against`
        RateRatio ///< items a second of `measured` / of `against`
    };

    std::string what;
    Figure figure = Figure::Time;
    std::string measured; ///< a benchmark's name, as the table prints it
    std::string against;  ///< the baseline's name (ratios)
    double limit = 0;
    bool atMost = true;

    static Goal Time(std::string what, std::string measured) {
        return {std::move(what), Figure::Time, std::move(measured), {}, 0, true};
    }
    static Goal Ratio(std::string what, std::string measured, std::string against) {
        return {std::move(what), Figure::Ratio, std::move(measured), std::move(against), 0, true};
    }
    static Goal RateRatio(std::string what, std::string measured, std::string against) {
        return {std::move(what), Figure::RateRatio, std::move(measured), std::move(against), 0, true};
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
