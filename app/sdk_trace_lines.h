#pragma once
// The trace's lines of the SDK traffic (docs/sim.md), told by the bridge's monitor:
//
//   {"frame":0,"t":0.0,"sdk":"getConfig","args":["abkey_game_hour","-1"],"result":"-1"}
//   {"frame":12,"t":0.2,"sdkAnswer":"SdkLife","arg":"onSdkReady"}
//
// "result" stands only for methods that return one. Login tokens are masked as ***.

#include "engine/base/json.h"

#include <functional>

namespace app {

class SdkTraceLines {
public:
    /// Writes one line: its key, the key's value and the line's other members.
    using Write = std::function<void(const char* key, engine::Json value, engine::Json extra)>;

    explicit SdkTraceLines(Write write);
    ~SdkTraceLines();
    SdkTraceLines(const SdkTraceLines&) = delete;
    SdkTraceLines& operator=(const SdkTraceLines&) = delete;

private:
    int m_calls = 0;
    int m_answers = 0;
};

} // namespace app
