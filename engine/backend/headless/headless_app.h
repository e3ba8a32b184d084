#pragma once
// The engine with the headless backend, stepped by hand: what tests, the headless runner and the
// benchmarks use.
//
//     HeadlessApp app{{.seed = 1}};
//     app.LoadScene("GameScene");
//     app.backend().ScheduleTap(4.2, app.ScreenCentre());
//     app.RunFor(5.0);

#include "engine/backend/headless/headless_backend.h"
#include "engine/loop/engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HeadlessOptions {
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Preferences folder; empty: a fresh temporary folder, removed with the app.
    std::filesystem::path dataDir;
    /// Built assets; empty: $PILLAR_ASSETS_DIR, else the build tree's assets.
    std::filesystem::path assetsDir;
};

class HeadlessApp {
public:
    explicit HeadlessApp(HeadlessOptions options = {});
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Engine& engine() { return *m_engine; }
    HeadlessBackend& backend() { return m_backend; }
    const HeadlessOptions& options() const { return m_options; }

    /// Asks for the scene and runs the frame in which it is built and started.
    void LoadScene(const std::string& name);
    void Step(int frames = 1);
    /// Runs frames until at least `seconds` more of real time have passed.
    void RunFor(double seconds);
    /// Runs until `done` holds (checked after every frame) or `maxSeconds` have passed; true if it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    GameObject* Find(std::string_view path) { return m_engine->world().Find(path); }
    double time() const { return m_engine->clock().time(); }
    double realTime() const { return m_engine->clock().unscaledTime(); }
    int64_t frame() const { return m_engine->clock().frameCount(); }
    Vector2 ScreenCentre() const;

    /// The default assets folder of this build.
    static std::filesystem::path DefaultAssetsDir();

private:
    HeadlessOptions m_options;
    bool m_ownsDataDir = false;
    HeadlessBackend m_backend;
    std::unique_ptr<Engine> m_engine;
};

} // namespace engine
