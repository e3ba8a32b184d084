/*
 * Freezes the clock and audio when focus is lost and brings them back when it returns, at once or
 * after a tap. The state decides which event may resume: a focus gain counts only when unfocused,
 * a press only when waiting for a tap.
 */
#include "engine/ui/focus_pause.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"

#include <exception>

namespace engine {

FocusPause::FocusPause(Engine& engine) : m_engine(engine) {}

void FocusPause::OnFocusChanged(bool hasFocus) {
    if (!enabled) return;
    if (!hasFocus) {
        // Losing focus again while waiting for a tap must not save the time scale, which is
        // already 0; resuming would then leave the game frozen.
        if (m_state == State::Running) {
            m_savedTimeScale = m_engine.clock().timeScale();
            m_engine.clock().SetTimeScale(0);
            m_engine.audio().SetPaused(true);
        }
        m_state = State::Unfocused;
        return;
    }
    if (m_state != State::Unfocused) return;
    bool inRun = false;
    try {
        // An unset or throwing callback leaves inRun false, so the game resumes without a tap.
        inRun = runInProgress && runInProgress();
    } catch (const std::exception& e) {
        Log::Error("the run-in-progress test of the focus pause failed: {}", e.what());
    }
    if (inRun)
        m_state = State::WaitingForTap;
    else
        Resume();
}

bool FocusPause::OnPointerDown() {
    if (m_state != State::WaitingForTap) return false;
    Resume();
    return true;
}

void FocusPause::Resume() {
    m_engine.clock().SetTimeScale(m_savedTimeScale);
    m_engine.audio().SetPaused(false);
    m_state = State::Running;
}

} // namespace engine
