/*
 * Runs the game on a headless engine in temporary folders and records its bus events, sounds and
 * log lines for the tests. The constructor clears process-wide game state, attaches the event and
 * log recorders and then starts the engine, so whatever happens during the start is recorded too.
 * Stopping goes the other way: singletons first, then the engine, then the recorders and folders.
 * A restart replaces only the engine and the singletons, while folders, clock and records carry
 * on.
 */
#include "tests/game/support/game_app.h"

#include "tests/support/test_files.h"

#include "game/core/dispatcher.h"
#include "game/core/singleton.h"
#include "game/game_types.h"

#include "engine/audio/audio_clip.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace gametest {

namespace {

std::filesystem::path MakeTempDir(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in the buffer itself, so after success the pattern is the path
    // of the new folder.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder " + pattern);
    return pattern;
}

// Drops what the game keeps for the whole process.
void DropGameState() {
    game::SingletonRegistry::ResetAll();
    game::DateTime::SetClock(nullptr);
}

} // namespace

GameApp::GameApp(GameAppOptions options) : m_options(options) {
    game::RegisterGameTypes();
    DropGameState();
    m_dataDir = MakeTempDir("pillar-game-data");
    m_assetsDir = engine::HeadlessApp::DefaultAssetsDir();
    if (m_options.privateAssets) MirrorBuiltAssets();
    // Both listeners capture this and are registered process-wide, so the destructor has to remove
    // them by the ids kept here.
    m_monitorId = game::Dispatcher::AddMonitor([this](std::string_view name, const game::PayloadPtr& p) {
        m_events.push_back({std::string(name), p});
    });
    m_logId = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        m_logs.push_back({level, std::string(text)});
    });
    Start();
}

GameApp::~GameApp() {
    // The recorders are still attached at this point, so events and log lines from the shutdown
    // reach vectors that still exist.
    Stop();
    DropGameState();
    engine::Log::RemoveListener(m_logId);
    game::Dispatcher::RemoveMonitor(m_monitorId);
    // With an error code remove_all does not throw for a failed deletion, which would end the
    // process from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
    // Without a private mirror m_assetsDir is the built folder itself, which must not be deleted.
    if (m_ownsAssets) std::filesystem::remove_all(m_assetsDir, ec);
}

void GameApp::Start() {
    engine::HeadlessOptions o;
    o.seed = m_options.seed;
    o.dt = m_options.dt;
    o.screenWidth = m_options.screenWidth;
    o.screenHeight = m_options.screenHeight;
    o.dataDir = m_dataDir;
    o.assetsDir = m_assetsDir;
    m_app = std::make_unique<engine::HeadlessApp>(o);
    // Hooked anew at each start because the list belongs to the engine. The times therefore begin
    // again at zero after Restart, although the sounds recorded before it stay in the list.
    m_app->engine().onSoundPlayed.push_back([this](const engine::AudioClip& clip, bool music) {
        m_sounds.push_back({clip.name(), music, m_app->realTime()});
    });
}

void GameApp::Stop() {
    // Scene-object singletons go while their engine still runs.
    game::SingletonRegistry::ResetAll();
    m_app.reset();
}

void GameApp::Restart() {
    // The clock set by SetLocalTime stays: it is the same device.
    Stop();
    Start();
}

void GameApp::MirrorBuiltAssets() {
    // Copied first, since m_assetsDir is about to point to the mirror.
    const std::filesystem::path built = m_assetsDir;
    m_assetsDir = MakeTempDir("pillar-game-assets");
    m_ownsAssets = true;
    testfiles::MirrorFolder(built, m_assetsDir);
}

std::filesystem::path GameApp::PrivatePath(const std::string& relative) {
    if (!m_ownsAssets) throw std::logic_error("GameApp needs privateAssets = true to write " + relative);
    const auto file = m_assetsDir / relative;
    std::filesystem::create_directories(file.parent_path());
    // Writing through the link would change the built file. RemoveAsset relies on this removal
    // alone, and a file that does not exist is no error.
    std::filesystem::remove(file); // a link to the built file
    return file;
}

void GameApp::WriteAsset(const std::string& relative, const std::string& text) {
    std::ofstream(PrivatePath(relative), std::ios::binary) << text;
}

void GameApp::WriteWav(const std::string& relative, float seconds) {
    testfiles::WriteSilentWav(PrivatePath(relative), seconds);
}

void GameApp::SetLocalTime(std::optional<game::DateTime> now) {
    if (now)
        game::DateTime::SetClock([t = *now] { return t; });
    else
        game::DateTime::SetClock(nullptr);
}

std::vector<std::string> GameApp::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : m_events) names.push_back(e.name);
    return names;
}

int GameApp::CountEvents(std::string_view name) const {
    int n = 0;
    for (const auto& e : m_events) n += e.name == name;
    return n;
}

std::vector<int> GameApp::ParamValues(std::string_view name) const {
    std::vector<int> values;
    for (const auto& e : m_events)
        if (e.name == name)
            values.push_back(game::PayloadCast<game::Dispatcher::Param>(e.payload, name)->intValue);
    return values;
}

std::vector<std::string> GameApp::SoundNames() const {
    std::vector<std::string> names;
    for (const auto& s : m_sounds) names.push_back(s.name);
    return names;
}

int GameApp::CountLogs(std::string_view needle) const {
    int n = 0;
    // Adds one per line, even when the needle occurs in it several times.
    for (const auto& l : m_logs) n += l.text.find(needle) != std::string::npos;
    return n;
}

void GameApp::ClearRecords() {
    m_events.clear();
    m_sounds.clear();
    m_logs.clear();
}

} // namespace gametest
