/*
 * Writes what happens inside the engine to a stream as JSON lines. The constructor attaches
 * callbacks to the dispatcher, the log, sounds, scene loads, finished web requests and the SDK
 * traffic; they all end in Line, which adds the frame number and game clock and writes at once, so
 * lines stand in the order of the calls. The stream and the engine are held by reference and must
 * outlive the trace.
 */
#include "app/sim_trace.h"

#include "app/payload_json.h"

#include "game/core/dispatcher.h"
#include "game/net/secret_mask.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/net/web_client.h"

#include <cmath>

namespace app {

SimTrace::SimTrace(std::ostream& out, engine::Engine& engine) : m_out(out), m_engine(engine) {
    m_monitor = game::Dispatcher::AddMonitor([this](std::string_view name, const game::PayloadPtr& payload) {
        Line("event", std::string(name), engine::Json{{"payload", PayloadToJson(payload)}});
    });
    m_log = engine::Log::AddListener(
        [this](engine::LogLevel, std::string_view text) { Line("log", game::SecretMask::Apply(text)); });
    // The size before the append is the callback's index, by which the destructor finds it again.
    // This holds only as long as entries are not erased from the list, which is why hooks are
    // replaced and not removed.
    m_soundHook = engine.onSoundPlayed.size();
    engine.onSoundPlayed.push_back([this](const engine::AudioClip& clip, bool music) {
        Line("sound", clip.name(), engine::Json{{"music", music}});
    });
    m_sceneHook = engine.scenes().onSceneLoaded.size();
    engine.scenes().onSceneLoaded.push_back([this](const std::string& scene) { Line("scene", scene); });
    auto& web = engine.Service<engine::WebClient>();
    m_requestHook = web.onFinished.size();
    web.onFinished.push_back([this](const engine::WebRequest& r) {
        Line("request", engine::Json{{"method", r.method()}, {"url", MaskUrl(r.url())}, {"status", r.responseCode()}});
    });
    m_sdk = std::make_unique<SdkTraceLines>(
        [this](const char* key, engine::Json value, engine::Json extra) { Line(key, std::move(value), std::move(extra)); });
}

SimTrace::~SimTrace() {
    game::Dispatcher::RemoveMonitor(m_monitor);
    engine::Log::RemoveListener(m_log);
    // Hooks of the engine stay in place but do nothing once the trace is gone.
    m_engine.onSoundPlayed[m_soundHook] = [](const engine::AudioClip&, bool) {};
    m_engine.scenes().onSceneLoaded[m_sceneHook] = [](const std::string&) {};
    m_engine.Service<engine::WebClient>().onFinished[m_requestHook] = [](const engine::WebRequest&) {};
}

void SimTrace::Line(const char* key, engine::Json value, engine::Json extra) {
    const engine::Clock& clock = m_engine.clock();
    engine::Json line;
    line["frame"] = clock.frameCount();
    line["t"] = std::round(clock.time() * 1e6) / 1e6;
    line[key] = std::move(value);
    // The default null adds nothing. A member of extra named like an earlier key would overwrite
    // it.
    if (extra.is_object())
        for (auto& [k, v] : extra.items()) line[k] = v;
    m_out << line.dump() << '\n';
}

// Carries no frame or time, and flushes so that the whole trace has reached the stream.
void SimTrace::Final(const engine::Json& state) { m_out << engine::Json{{"final", state}}.dump() << '\n' << std::flush; }

std::string SimTrace::MaskUrl(const std::string& url) {
    return game::SecretMask::Apply(url);
}

} // namespace app
