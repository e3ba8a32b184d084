/*
 * Decides from the last input, the scene's load and its result page when a run may stop.
 */
#include "app/open_run_end.h"

#include <algorithm>

namespace app {

void OpenRunEnd::SceneLoaded(const std::string& scene, double now) {
    m_scene = scene;
    m_sceneAt = now;
    m_resultAt = -1;
}

bool OpenRunEnd::Over(double now) const {
    constexpr double kSlack = 1e-9;
    const double quiet = std::max(m_lastInput, m_sceneAt);
    // With the last input at 12 s and the result page at 20 s, the run is over at 21 s.
    if (m_resultAt >= 0) return now >= std::max(quiet, m_resultAt) + kAfterResult - kSlack;
    const double limit = m_scene == "GameScene" ? kGameSceneLimit : kOtherSceneLimit;
    return now >= quiet + limit - kSlack;
}

} // namespace app
