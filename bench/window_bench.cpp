// The desktop window at 1080 x 1920 playing level 30, half way up with the monkey chasing:
//   BM_WindowFrameLevel30   turn about, a whole frame of the game (input, update, drawing,
//                           presenting; counter "ours") and a plain SDL2 program's window of the
//                           same size showing the same picture, pages included
//                           (tests/support/plain_fast_drawer.h), and presenting it (counter
//                           "plain"): the most this machine gives a window of that size. No
//                           frame waits for the display.
//   BM_PlainWindowPresent   a plain window only cleared and presented: what showing a frame
//                           costs before anything is drawn
// On a machine without a GPU the windows are drawn by Mesa's llvmpipe on a virtual display, which
// scripts/bench starts (Xvfb); without a display the benchmarks report that they could not run.
// Goals (kGoals): our window's frame at most 1.1 times the plain program's. Whether that is 60
// frames a second is the machine's to say: both figures are printed.
// Run: DISPLAY=:N build/bench/window_bench

#include "bench/bench_goals.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_app.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/focus_pause.h"
#include "game/core/singleton.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"
#include "tests/support/plain_fast_drawer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("no display (scripts/bench starts a virtual one)");
    return false;
}

// The present alone, in a window of its own.
void BM_PlainWindowPresent(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) state.SkipWithError(SDL_GetError());
    if (renderer)
        for (auto _ : state) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PlainWindowPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_WindowFrameLevel30(benchmark::State& state) {
    if (!HasDisplay(state)) return;
    std::string dir = (std::filesystem::temp_directory_path() / "pc-window-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    game::RegisterGameTypes();
    game::SingletonRegistry::ResetAll();
    {
        engine::Sdl2AppOptions o;
        o.backend.width = kWidth;
        o.backend.height = kHeight;
        o.backend.vsync = false;
        o.backend.sound = false;
        o.engine.assetsDir = engine::HeadlessApp::DefaultAssetsDir();
        o.engine.dataDir = dir;
        std::unique_ptr<engine::Sdl2App> app;
        try {
            app = std::make_unique<engine::Sdl2App>(o);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        engine::Engine& engine = app->engine();
        engine.Service<engine::FocusPause>().enabled = false; // no window manager gives focus
        for (int id = 1; id <= 30; ++id)
            engine::Prefs::SetString("LEVEL_m_Locked" + std::to_string(id), "false");
        game::LevelModel::Instance();
        game::PlayerModel::Instance().SetLifeNum(1'000'000);
        engine.scenes().RequestLoad("GameScene");
        constexpr double dt = 1.0 / 60;
        for (int frame = 0; frame < 600 && !(game::ClimbManager::GetInstance() &&
                                             game::ClimbManager::GetInstance()->GetIsPlaying());
             ++frame)
            engine.Frame(dt);
        if (game::ClimbManager* climb = game::ClimbManager::GetInstance())
            climb->GetPlayer()->transform().SetPosition({-0.6f, climb->GetCurHeight() / 2, 0});
        for (int frame = 0; frame < 120; ++frame) engine.Frame(dt);
        state.SetLabel(app->backend().rendererName() + ", view " +
                       std::to_string(app->backend().screenWidth()) + "x" +
                       std::to_string(app->backend().screenHeight()));
        // The plain program's window beside ours, shown the picture of the same running game.
        SDL_Window* window = SDL_CreateWindow("plain", 0, 0, kWidth, kHeight, 0);
        SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
        } else {
            plainsdl::FastDrawer plain(renderer, o.engine.assetsDir / "Fonts");
            using Clock = std::chrono::steady_clock;
            Clock::duration ours{}, theirs{};
            for (auto _ : state) {
                const auto start = Clock::now();
                engine.Frame(dt);
                const auto between = Clock::now();
                plain.Prepare(plainsdl::PictureOf(engine, kWidth, kHeight), kWidth, kHeight);
                plain.Draw();
                SDL_RenderPresent(renderer);
                theirs += Clock::now() - between;
                ours += between - start;
            }
            const auto perFrame = [&](Clock::duration d) {
                return benchmark::Counter(std::chrono::duration<double>(d).count(),
                                          benchmark::Counter::kAvgIterations);
            };
            state.counters["ours"] = perFrame(ours);
            state.counters["plain"] = perFrame(theirs);
        }
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    game::SingletonRegistry::ResetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowFrameLevel30)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

const bench::Goal kGoals[] = {
    bench::Goal::CounterRatio("a frame of the 1080 × 1920 window, level 30: ours / a plain SDL2 window's",
                              "BM_WindowFrameLevel30/min_time:3.000/real_time", "ours", "plain")
        .AtMost(1.1),
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, kGoals);
}
