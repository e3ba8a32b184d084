/*
 * Advances scaled and unscaled time by each frame's length and tells listeners when the scale
 * changes.
 */
#include "engine/loop/clock.h"

namespace engine {

void Clock::Advance(double unscaledDt) {
    ++m_frameCount;
    // The count starts at -1, so this is the first frame.
    if (m_frameCount == 0) unscaledDt = 0;
    m_unscaledDeltaTime = static_cast<float>(unscaledDt);
    m_deltaTime = static_cast<float>(unscaledDt * m_timeScale);
    m_unscaledTime += unscaledDt;
    m_time += unscaledDt * m_timeScale;
}

void Clock::SetTimeScale(float scale) {
    const float next = scale < 0 ? 0 : scale;
    if (next == m_timeScale) return;
    m_timeScale = next;
    for (auto& listener : onTimeScaleChanged) listener(next);
}

} // namespace engine
