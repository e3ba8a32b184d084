/*
 * Owns an engine on the headless backend and moves it forward only when asked, by a fixed dt per
 * frame. The constructor settles the data and assets folders before the engine is built from them.
 * LoadScene, RunFor and RunUntil all advance through Step, and time is read back from the engine's
 * clock.
 */
#include "engine/backend/headless/headless_app.h"

#include "engine/base/error.h"

#include <cstdlib>
#include <unistd.h>

#ifndef PILLAR_DEFAULT_ASSETS_DIR
#define PILLAR_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pillarclimb-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
    if (!mkdtemp(pattern.data())) throw EngineError("cannot create a temporary data folder under " + pattern);
    return pattern;
}
} // namespace

std::filesystem::path HeadlessApp::DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PILLAR_ASSETS_DIR"); env && *env) return env;
    return PILLAR_DEFAULT_ASSETS_DIR;
}

HeadlessApp::HeadlessApp(HeadlessOptions options)
    : m_options(std::move(options)), m_backend(m_options.screenWidth, m_options.screenHeight) {
    if (m_options.dataDir.empty()) {
        m_options.dataDir = MakeTempDir();
        m_ownsDataDir = true;
    }
    if (m_options.assetsDir.empty()) m_options.assetsDir = DefaultAssetsDir();
    EngineOptions e;
    e.seed = m_options.seed;
    e.assetsDir = m_options.assetsDir;
    e.dataDir = m_options.dataDir;
    m_engine = std::make_unique<Engine>(e, m_backend);
}

HeadlessApp::~HeadlessApp() {
    // The engine was given this folder, so it goes first, before the folder is deleted.
    m_engine.reset();
    if (m_ownsDataDir) {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_options.dataDir, ec);
    }
}

void HeadlessApp::LoadScene(const std::string& name) {
    m_engine->scenes().RequestLoad(name);
    Step();
}

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->Frame(m_options.dt);
}

void HeadlessApp::RunFor(double seconds) {
    // The slack absorbs rounding in the summed steps; a total a hair below the target would
    // otherwise cost an extra frame.
    const double until = realTime() + seconds - Clock::kSlack;
    while (realTime() < until) Step();
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double until = realTime() + maxSeconds;
    while (realTime() < until) {
        // Steps before asking, so a condition that already holds still costs one frame.
        Step();
        if (done()) return true;
    }
    return false;
}

Vector2 HeadlessApp::ScreenCentre() const {
    return {m_options.screenWidth * 0.5f, m_options.screenHeight * 0.5f};
}

} // namespace engine
