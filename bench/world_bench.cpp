// Speed of the climbing world; the goals are in kGoals below.
//   building level 1, and the tallest level (30, 99 m)
//   one frame of a running level 30 (climber, monkey, branches, bird, camera), no drawing
//   a whole simulated minute of level 10 (at least 500 times real time: 120 ms at most)
// Run: build/bench/world_bench

#include "bench/bench_goals.h"

#include "game/core/singleton.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/prefs/prefs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A headless game on `level` with plenty of lives, so that a run goes on whatever hits it.
std::unique_ptr<engine::HeadlessApp> Game(int level) {
    game::RegisterGameTypes();
    game::SingletonRegistry::ResetAll();
    engine::HeadlessOptions o;
    o.assetsDir = engine::HeadlessApp::DefaultAssetsDir();
    auto app = std::make_unique<engine::HeadlessApp>(o);
    for (int id = 1; id <= level; ++id)
        engine::Prefs::SetString("LEVEL_m_Locked" + std::to_string(id), "false");
    game::LevelModel::Instance();
    game::PlayerModel::Instance().SetLifeNum(1'000'000);
    return app;
}

void BM_BuildLevel(benchmark::State& state) {
    auto app = Game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        app->LoadScene("Empty"); // the old world goes while the clock is stopped
        state.ResumeTiming();
        app->LoadScene("GameScene"); // the frame in which the level is built
    }
    state.counters["objects"] = static_cast<double>(app->engine().world().objectCount());
    game::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_BuildLevel)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_RunningFrameLevel30(benchmark::State& state) {
    auto app = Game(30);
    app->LoadScene("GameScene");
    app->RunUntil([] { return game::ClimbManager::GetInstance()->GetIsPlaying(); }, 10);
    // Half way up, with the monkey on its way and the bird crossing.
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    climb->GetPlayer()->transform().SetPosition({-0.6f, climb->GetCurHeight() / 2, 0});
    app->RunFor(20);
    for (auto _ : state) app->Step();
    state.counters["objects"] = static_cast<double>(app->engine().world().objectCount());
    game::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_RunningFrameLevel30)->Unit(benchmark::kMicrosecond);

void BM_SimulatedMinuteLevel10(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = Game(10);
        state.ResumeTiming();
        app->LoadScene("GameScene");
        for (int frame = 0; frame < 3600; ++frame) {
            if (frame % 20 == 0) app->backend().ScheduleTap(app->realTime(), app->ScreenCentre());
            app->Step();
        }
        state.PauseTiming();
        game::SingletonRegistry::ResetAll();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulatedMinuteLevel10)->Unit(benchmark::kMillisecond)->Iterations(5);

const bench::Goal kGoals[] = {
    bench::Goal::Time("building level 30, the tallest (99 m)", "BM_BuildLevel/30").AtMost(2e-3),
    bench::Goal::Time("a frame of a running level 30, no drawing", "BM_RunningFrameLevel30").AtMost(50e-6),
    bench::Goal::Time("a simulated minute of level 10, in process", "BM_SimulatedMinuteLevel10/iterations:5")
        .AtMost(120e-3),
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, kGoals);
}
