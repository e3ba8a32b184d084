// What a queued report costs on the main thread, against a preference write on the same database
// (the baseline: the engine's own committed write, untouched by the report queues).
//   Prefs::SetInt on the preferences database                 the baseline
//   a report queued and then confirmed (append + remove)      goal: <= 3 x the baseline
// Run: build/bench/net_bench

#include "game/net/report_queue_store.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/loop/engine.h"
#include "engine/prefs/prefs.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A login step's parameter text, as long as a real one.
const std::string kLoginStep =
    "version=0.1.0&devOs=1&abTest=abtest&userId=player-7&uuid=test&devVer=Linux 6.1"
    "&device=test&mobile=13800000000&deviceTime=1700000000&batch=1&step=1&outTime=0";

void BM_PrefsSetInt(benchmark::State& state) {
    engine::HeadlessApp app;
    int i = 0;
    for (auto _ : state) engine::Prefs::SetInt("m_BananaNum", ++i);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_ReportQueuedAndConfirmed(benchmark::State& state) {
    engine::HeadlessApp app;
    game::ReportQueueStore store(app.engine().prefs().file());
    for (auto _ : state) store.Remove(store.Append("m_ReportLoginArgs", "player-7", kLoginStep));
}
BENCHMARK(BM_ReportQueuedAndConfirmed)->Unit(benchmark::kMicrosecond);

const bench::Goal kGoals[] = {
    bench::Goal::Ratio("a report queued and confirmed / a preference write", "BM_ReportQueuedAndConfirmed",
                       "BM_PrefsSetInt")
        .AtMost(3),
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, kGoals);
}
