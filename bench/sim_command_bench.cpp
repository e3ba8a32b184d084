// A simulated minute of level 10 as a user runs it: the whole command, process start included,
//   pillarclimb sim    the desktop binary's headless runner (it loads SDL, ImGui, the renderer)
//   pillarclimb-sim    the headless runner alone
// each also for one frame only (--frames 1): what starting, loading the scene and stopping cost.
// Goals (kGoals): the headless runner's minute at least 500 times real time (120 ms at most).
// Run: build/bench/sim_command_bench

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the command with its output thrown away; false when it cannot start or fails.
bool Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Command(benchmark::State& state, std::vector<std::string> command) {
    if (!Run(command)) { // a warm start, and a check that it works at all
        state.SkipWithError("the command failed");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run(command)) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

const std::vector<std::string> kMinute{"--scene", "GameScene", "--level", "10", "--seconds",
                                       "60",      "--tap-rate", "3",       "--until", "60"};
const std::vector<std::string> kOneFrame{"--frames", "1"};

std::vector<std::string> Desktop(const std::vector<std::string>& args) {
    std::vector<std::string> c{PILLARCLIMB_EXE, "sim"};
    c.insert(c.end(), args.begin(), args.end());
    return c;
}
std::vector<std::string> Headless(const std::vector<std::string>& args) {
    std::vector<std::string> c{PILLARCLIMB_SIM_EXE};
    c.insert(c.end(), args.begin(), args.end());
    return c;
}

BENCHMARK_CAPTURE(Command, pillarclimb_sim_minute, Desktop(kMinute))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, pillarclimb_sim_one_frame, Desktop(kOneFrame))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, headless_minute, Headless(kMinute))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Command, headless_one_frame, Headless(kOneFrame))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const bench::Goal kGoals[] = {
    bench::Goal::Time("a simulated minute of level 10, `pillarclimb-sim` as a whole command",
                      "Command/headless_minute/manual_time")
        .AtMost(120e-3),
    bench::Goal::Time("a simulated minute of level 10, `pillarclimb sim` as a whole command",
                      "Command/pillarclimb_sim_minute/manual_time")
        .AtMost(120e-3),
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, kGoals);
}
