#pragma once
// The base of every game test: a headless engine with the game's types registered and fresh game
// state, and a record of what the game did (bus events, sounds, log lines).
//
//     GameApp game;                                   // fresh preferences, built assets
//     game::GameManager::Instance().IsDie();
//     EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"UpdateLife", "Report"}));
//     game.Restart();                                 // same device, new process
//
// Game state is process-wide (every Singleton<T> and SingletonMono<T>, the bus registrations, the
// clock behind DateTime::Now), so only one GameApp may exist at a time. Construction and
// destruction both drop that state, so every test starts from a first launch.

#include "game/core/event_payload.h"
#include "game/data/date_time.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gametest {

struct GameAppOptions {
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Runs on a private mirror of the built assets, so that the test can add or replace files
    /// (WriteAsset, WriteWav, WriteLevelTable) without touching the build tree.
    bool privateAssets = false;
};

/// An event sent on the bus, in sending order (nested events in the order they were sent).
struct BusEvent {
    std::string name;
    game::PayloadPtr payload; ///< the very record the observers got; may be empty
};

/// A sound that started playing.
struct PlayedSound {
    std::string name; ///< the clip's name ("ui_go")
    bool music;       ///< looping music rather than an effect
    double time;      ///< real seconds since the engine started
};

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::HeadlessApp& app() { return *m_app; }
    engine::HeadlessApp* operator->() { return m_app.get(); }
    engine::Engine& engine() { return m_app->engine(); }

    /// The same device after the process ended: drops every singleton, stops the engine and
    /// starts a new one on the same preferences and assets. The records go on.
    void Restart();

    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& assetsDir() const { return m_assetsDir; }

    /// Writes a text file under the private assets ("Datas/ClimbLevelData.txt", "Scenes/A.json").
    void WriteAsset(const std::string& relative, const std::string& text);
    /// Writes a silent WAV clip of `seconds` under the private assets ("Resources/Audio/ui_go.wav").
    void WriteWav(const std::string& relative, float seconds);
    /// Removes a file from the private assets ("Scenes/MainMenu.json"), as if the game lacked it.
    void RemoveAsset(const std::string& relative) { PrivatePath(relative); }
    /// Replaces the level table of the private assets.
    void WriteLevelTable(const std::string& text) { WriteAsset("Datas/ClimbLevelData.txt", text); }

    /// Fixes the local time the game reads (DateTime::Now); nothing: the device's clock again.
    void SetLocalTime(std::optional<game::DateTime> now);

    const std::vector<BusEvent>& events() const { return m_events; }
    std::vector<std::string> EventNames() const;
    int CountEvents(std::string_view name) const;
    /// The payload of the last event `name` as record T; fails the test when there is none.
    template <class T> std::shared_ptr<T> LastPayload(std::string_view name) const {
        for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
            if (it->name == name) return game::PayloadCast<T>(it->payload, name);
        throw std::logic_error("no event \"" + std::string(name) + "\" was sent");
    }

    /// The values of every event `name` sent with a Dispatcher::Param ("ShowWait": 1, 0, …).
    std::vector<int> ParamValues(std::string_view name) const;

    const std::vector<PlayedSound>& sounds() const { return m_sounds; }
    std::vector<std::string> SoundNames() const;

    const std::vector<LogLine>& logs() const { return m_logs; }
    /// Lines that contain `needle`.
    int CountLogs(std::string_view needle) const;

    /// Forgets the events, sounds and log lines recorded so far.
    void ClearRecords();

private:
    void Start();
    void Stop();
    void MirrorBuiltAssets();
    std::filesystem::path PrivatePath(const std::string& relative);

    GameAppOptions m_options;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_assetsDir;
    bool m_ownsAssets = false;
    std::vector<BusEvent> m_events;
    std::vector<PlayedSound> m_sounds;
    std::vector<LogLine> m_logs;
    int m_monitorId = 0;
    int m_logId = 0;
    std::unique_ptr<engine::HeadlessApp> m_app;
};

} // namespace gametest
