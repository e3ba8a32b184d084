#pragma once
// The SDK code's progress and failures: each line goes to the on-screen debug log (Logw) and to
// the engine's log (and so into the headless runner's trace), with every secret masked.

#include <string_view>

namespace game {

class SdkLog {
public:
    static void Line(std::string_view text);
    /// A failure the game handles (a refused reply, a late answer): the same, as an engine warning.
    static void Warn(std::string_view text);
};

} // namespace game
