#pragma once
// Keeps the game still while its window is in the background. When focus is lost the time scale
// goes to 0 (the value before is kept) and the sound pauses. When focus comes back the time scale
// and sound return, except during a run (the game says when one is in progress): then the game
// stays paused, showing "Tap to continue", until the player taps; that tap only continues.
//
// The desktop backend feeds it focus changes and presses; OnApplicationFocus reaches the
// components as before.
//
//     engine.Service<engine::FocusPause>().runInProgress = [] { return ClimbManager::IsPlaying(); };

#include <functional>

namespace engine {

class Engine;

class FocusPause {
public:
    enum class State { Running, Unfocused, WaitingForTap };

    explicit FocusPause(Engine& engine);

    /// Set by the game: true while a run is being played. Unset: never wait for a tap.
    std::function<bool()> runInProgress;
    /// Off: focus changes leave the time scale and sound alone.
    bool enabled = true;

    void OnFocusChanged(bool hasFocus);
    /// A press of the primary pointer; true when it was used to continue (the game must not see
    /// it, nor its release).
    bool OnPointerDown();

    State state() const { return m_state; }
    bool waitingForTap() const { return m_state == State::WaitingForTap; }
    /// The time scale that comes back on continuing.
    float savedTimeScale() const { return m_savedTimeScale; }

    static constexpr const char* kMessage = "Tap to continue";

private:
    void Resume();

    Engine& m_engine;
    State m_state = State::Running;
    float m_savedTimeScale = 1;
};

} // namespace engine
