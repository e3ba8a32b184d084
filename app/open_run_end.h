#pragma once
// When a headless run given no length (no --seconds, no --frames) is over. It goes on while its
// scripted input lasts; after that, the game scene runs until one second after its result page
// opens (at most 600 s), any other scene (the menu) 10 s. A press that leaves a scene starts the
// count again in the next one, so a script can play level after level.

#include <string>

namespace app {

class OpenRunEnd {
public:
    static constexpr double kAfterResult = 1;
    static constexpr double kGameSceneLimit = 600;
    static constexpr double kOtherSceneLimit = 10;

    /// `lastInput`: the time of the script's last event (0 without a script).
    explicit OpenRunEnd(double lastInput) : m_lastInput(lastInput) {}

    void SceneLoaded(const std::string& scene, double now);
    /// The result page last opened at `now`; a time before the scene's load is an earlier scene's.
    void ResultPageOpened(double now) {
        if (now >= m_sceneAt) m_resultAt = now;
    }
    bool Over(double now) const;

private:
    double m_lastInput;
    std::string m_scene;
    double m_sceneAt = 0;
    double m_resultAt = -1;
};

} // namespace app
