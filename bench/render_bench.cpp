// Drawing a frame of level 30, half way up with the monkey chasing and the branches striking, the
// in-game page over it, turn about on one target:
//   "ours"    our renderer: sorting, transforms, culling, what covers what, the copies
//   "plain"   plain SDL2 drawing the same picture, read from the scene's own sprites and widgets,
//             the fastest way it can (tests/support/plain_fast_drawer.h): the floor
// on SDL's software renderer and on the accelerated one SDL picks (on a machine without a GPU,
// Mesa's llvmpipe, on a display of SDL's own or a virtual one), at 540 x 960 and 1080 x 1920.
// Before timing, both frames are read back and must be the same pixels. A timed frame ends by
// reading one pixel back, so that a GPU renderer has finished it; taking turns frame by frame
// lets a busy machine slow both alike.
// Goals (kGoals): ours takes at most 1.1 times the plain frame, on each renderer at each size.
// Run: build/bench/render_bench

#include "bench/bench_goals.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_renderer.h"
#include "engine/prefs/prefs.h"
#include "game/core/singleton.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"
#include "tests/support/plain_fast_drawer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};
enum class Kind { Software, Accelerated };

std::string Name(const char* who, Kind kind, Size size) {
    return std::string(who) + (kind == Kind::Software ? "/software/" : "/accelerated/") + size.Name();
}

// Where a frame is drawn: a surface of the software renderer, or a target texture of the
// accelerated renderer of a hidden window.
class Target {
public:
    Target(Kind kind, Size size) : m_size(size) {
        if (kind == Kind::Software) {
            m_surface =
                SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
            m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        } else {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                m_error = std::string("no display: ") + SDL_GetError();
                return;
            }
            m_video = true;
            m_window = SDL_CreateWindow("render_bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
            m_renderer = m_window ? SDL_CreateRenderer(m_window, -1,
                                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                                  : nullptr;
            m_target = m_renderer ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_TARGET, size.width, size.height)
                                  : nullptr;
            if (m_target) SDL_SetRenderTarget(m_renderer, m_target);
        }
        if (!m_renderer || (kind == Kind::Accelerated && !m_target))
            m_error = std::string("no renderer: ") + SDL_GetError();
        SDL_RendererInfo info;
        if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) m_name = info.name;
        if (kind == Kind::Accelerated && m_name == "software") m_error = "SDL offers no accelerated renderer";
    }
    ~Target() {
        if (m_target) SDL_DestroyTexture(m_target);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_surface) SDL_FreeSurface(m_surface);
        if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    SDL_Renderer* renderer() const { return m_renderer; }
    const std::string& error() const { return m_error; }
    const std::string& name() const { return m_name; }
    /// Paints the target a colour no frame has, so that stale pixels never pass for drawn ones.
    void Spoil() {
        SDL_SetRenderDrawColor(m_renderer, 255, 0, 255, 255);
        SDL_RenderClear(m_renderer);
    }
    /// Waits until the frame is drawn.
    void Finish() {
        Uint8 pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    std::vector<uint8_t> Pixels() { return plainsdl::ReadRgb(m_renderer, m_size.width, m_size.height); }

private:
    Size m_size;
    SDL_Surface* m_surface = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_target = nullptr;
    bool m_video = false;
    std::string m_error;
    std::string m_name;
};

// Level 30 half way up, with the monkey chasing and the branches striking; headless, on a screen
// of the target's size.
class Level30 {
public:
    explicit Level30(Size size) {
        game::RegisterGameTypes();
        game::SingletonRegistry::ResetAll();
        engine::HeadlessOptions o;
        o.assetsDir = engine::HeadlessApp::DefaultAssetsDir();
        o.screenWidth = size.width;
        o.screenHeight = size.height;
        m_app = std::make_unique<engine::HeadlessApp>(o);
        for (int id = 1; id <= 30; ++id)
            engine::Prefs::SetString("LEVEL_m_Locked" + std::to_string(id), "false");
        game::LevelModel::Instance();
        game::PlayerModel::Instance().SetLifeNum(1'000'000);
        m_app->LoadScene("GameScene");
        m_app->RunUntil([] { return game::ClimbManager::GetInstance()->GetIsPlaying(); }, 10);
        game::ClimbManager* climb = game::ClimbManager::GetInstance();
        climb->GetPlayer()->transform().SetPosition({-0.6f, climb->GetCurHeight() / 2, 0});
        m_app->RunFor(20);
    }
    ~Level30() {
        game::SingletonRegistry::ResetAll();
        m_app.reset();
    }
    engine::Engine& engine() { return m_app->engine(); }

private:
    std::unique_ptr<engine::HeadlessApp> m_app;
};

// Both frames, drawn once and read back; empty when they are the same pixels.
std::string Mismatch(Target& target, engine::Sdl2Renderer& ours, plainsdl::FastDrawer& plain, Level30& scene,
                     Size size) {
    target.Spoil();
    ours.DrawFrame(scene.engine(), size.width, size.height);
    ours.EndFrame();
    const auto a = target.Pixels();
    target.Spoil();
    plain.Prepare(plainsdl::PictureOf(scene.engine(), size.width, size.height), size.width, size.height);
    plain.Draw();
    const auto b = target.Pixels();
    const plainsdl::PixelDifference d = plainsdl::Compare(a, b, size.width);
    if (d.count == 0) return {};
    return std::to_string(d.count) + " pixels differ from the plain frame's, the first at (" +
           std::to_string(d.firstX) + ", " + std::to_string(d.firstY) + ")";
}

void Frame(benchmark::State& state, Kind kind, Size size) {
    Target target(kind, size);
    if (!target.error().empty()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Level30 scene(size);
    const std::filesystem::path fonts = engine::HeadlessApp::DefaultAssetsDir() / "Fonts";
    engine::Sdl2Renderer ours(target.renderer(), fonts);
    plainsdl::FastDrawer plain(target.renderer(), fonts);
    if (const std::string error = Mismatch(target, ours, plain, scene, size); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(target.name());
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, plainTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours.DrawFrame(scene.engine(), size.width, size.height);
        ours.EndFrame();
        target.Finish();
        const auto between = Clock::now();
        plain.Draw();
        target.Finish();
        plainTime += Clock::now() - between;
        oursTime += between - start;
    }
    const auto perFrame = [](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double>(d).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["ours"] = perFrame(oursTime);
    state.counters["plain"] = perFrame(plainTime);
    state.counters["copies"] = ours.drawCalls();
}

[[maybe_unused]] const bool kRegistered = [] {
    for (Kind kind : {Kind::Software, Kind::Accelerated})
        for (Size size : kSizes)
            benchmark::RegisterBenchmark(Name("BM_Frame", kind, size).c_str(), Frame, kind, size)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

std::vector<bench::Goal> Goals() {
    std::vector<bench::Goal> goals;
    for (Kind kind : {Kind::Software, Kind::Accelerated})
        for (Size size : kSizes) {
            const std::string what = std::string("a level-30 frame, ") +
                                     (kind == Kind::Software ? "software" : "accelerated") + " renderer, " +
                                     std::to_string(size.width) + " × " + std::to_string(size.height) +
                                     ": ours / plain SDL2";
            goals.push_back(
                bench::Goal::CounterRatio(what, Name("BM_Frame", kind, size), "ours", "plain").AtMost(1.1));
        }
    return goals;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<bench::Goal> goals = Goals();
    return bench::Main(argc, argv, goals);
}
