#pragma once
// The controller of the game scene: hands the scene's UI to UIMgr, counts the game, starts the
// countdown, opens the in-game view and reports the start of the level. When the run's result
// comes ("GameOverShowView", handled once per scene) it shows an interstitial if one is due,
// reports the end of the level and opens the result view.

#include "game/core/event_args.h"
#include "game/core/event_payload.h"
#include "game/ui/scene_ctr.h"

#include <memory>
#include <string>

namespace engine {
class FieldList;
}

namespace game {

class GameScene final : public SceneCtr {
public:
    static void Fields(engine::FieldList& f);
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

    /// Observer of "GameOverShowView": keeps the result and, the first time, leads to it.
    void GameOverShowView(const PayloadPtr& obj);
    /// The end-of-run interstitial's answer: 2 or 3 lead on to the result.
    void OnAdShowed(const std::string& placementName, int callbackType);
    /// Reports the end of the level and opens the result view.
    void ShowOver();

    const std::shared_ptr<OverArgs>& overArgs() const { return m_OverArgs; }
    float useTime() const { return m_useTime; }

private:
    engine::ObjRef m_tapToClimb; // the countdown, inactive in the scene until the game starts
    float m_useTime = 0;
    std::shared_ptr<OverArgs> m_OverArgs;
    bool m_registered = false;
    bool m_shownOver = false;
};

} // namespace game
