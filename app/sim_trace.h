#pragma once
// The headless runner's trace: one JSON object a line, in the order things happened, each with the
// frame number and the game clock:
//
//   {"frame":240,"t":4.0,"event":"StartGame","payload":null}
//   {"frame":1,"t":0.0,"sound":"ui_countdown","music":false}
//   {"frame":0,"t":0.0,"scene":"GameScene"}
//   {"frame":300,"t":5.0,"request":{"method":"GET","url":"…&sign=***","status":200}}
//   {"frame":12,"t":0.2,"log":"hero: 1"}
//   {"frame":0,"t":0.0,"sdk":"isEnableLog","args":[],"result":false}
//   {"frame":12,"t":0.2,"sdkAnswer":"SdkLife","arg":"onSdkReady"}
//   {"final":{…}}

#include "app/sdk_trace_lines.h"

#include "engine/base/json.h"

#include <memory>
#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class SimTrace {
public:
    /// Starts recording the engine's bus events, sounds, scene loads, requests, log lines and SDK
    /// traffic.
    SimTrace(std::ostream& out, engine::Engine& engine);
    ~SimTrace();
    SimTrace(const SimTrace&) = delete;
    SimTrace& operator=(const SimTrace&) = delete;

    void Final(const engine::Json& state);
    /// A URL fit for the trace, masked as the network layer masks its logs: every login token it
    /// has sent and every signature replaced by ***.
    static std::string MaskUrl(const std::string& url);
    /// One line now: the frame, the clock, `key` with `value`, then the members of `extra`.
    void Line(const char* key, engine::Json value, engine::Json extra = nullptr);

private:
    std::ostream& m_out;
    engine::Engine& m_engine;
    int m_monitor = 0;
    int m_log = 0;
    size_t m_soundHook = 0;
    size_t m_sceneHook = 0;
    size_t m_requestHook = 0;
    std::unique_ptr<SdkTraceLines> m_sdk;
};

} // namespace app
