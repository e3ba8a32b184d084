// Drawing a frame of level 30 with SDL's software renderer at 1080 x 1920:
//   our renderer (sorting, transforms, culling, the copies)              measured
//   a plain SDL program copying the same textures to the same places     the floor
// Goal: ours takes at most 1.25 times as long as the plain program.

#include "engine/backend/headless/headless_app.h"
#include "engine/backend/sdl2/sdl2_renderer.h"
#include "engine/prefs/prefs.h"

#include "game/core/singleton.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/game_types.h"
#include "game/world/climb_manager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// Level 30 half way up, with the monkey chasing and the branches striking; headless, drawn on demand.
struct Level30 {
    std::unique_ptr<engine::HeadlessApp> app;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::Sdl2Renderer> ours;

    Level30() {
        game::RegisterGameTypes();
        game::SingletonRegistry::ResetAll();
        engine::HeadlessOptions o;
        o.assetsDir = engine::HeadlessApp::DefaultAssetsDir();
        app = std::make_unique<engine::HeadlessApp>(o);
        for (int id = 1; id <= 30; ++id) engine::Prefs::SetString("LEVEL_m_Locked" + std::to_string(id), "false");
        game::LevelModel::Instance();
        game::PlayerModel::Instance().SetLifeNum(1'000'000);
        app->LoadScene("GameScene");
        app->RunUntil([] { return game::ClimbManager::GetInstance()->GetIsPlaying(); }, 10);
        game::ClimbManager* climb = game::ClimbManager::GetInstance();
        climb->GetPlayer()->transform().SetPosition({-0.6f, climb->GetCurHeight() / 2, 0});
        app->RunFor(20);

        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        ours = std::make_unique<engine::Sdl2Renderer>(renderer, o.assetsDir / "Fonts");
    }
    ~Level30() {
        ours.reset();
        game::SingletonRegistry::ResetAll();
        app.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void DrawOurs() {
        ours->DrawWorld(app->engine(), kWidth, kHeight);
        ours->DrawUI(app->engine(), kWidth, kHeight);
        ours->EndFrame();
    }
};

void BM_OurFrameLevel30(benchmark::State& state) {
    Level30 scene;
    scene.DrawOurs(); // textures are decoded on the first frame
    for (auto _ : state) scene.DrawOurs();
    state.counters["copies"] = scene.ours->drawCalls();
}
BENCHMARK(BM_OurFrameLevel30)->Unit(benchmark::kMillisecond);

void BM_PlainSdlFrameLevel30(benchmark::State& state) {
    Level30 scene;
    std::vector<engine::Sdl2Renderer::CopyCall> calls;
    scene.ours->onCopy = [&](const engine::Sdl2Renderer::CopyCall& c) { calls.push_back(c); };
    scene.DrawOurs();
    scene.ours->onCopy = nullptr;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(scene.renderer, 20, 20, 30, 255);
        SDL_RenderFillRect(scene.renderer, nullptr);
        for (const auto& c : calls) {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyExF(scene.renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
        }
    }
    state.counters["copies"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_PlainSdlFrameLevel30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
