#pragma once
// The controller of the game scene: counts the game, starts the countdown, reports the start of the
// level, and at the end of a run reports the result. Opening the in-game and result pages and the
// end-of-run interstitial come with the pages.

#include "game/core/event_args.h"
#include "game/core/event_payload.h"

#include "engine/object/component.h"

#include <memory>

namespace engine {
class FieldList;
}

namespace game {

class GameScene final : public engine::Component {
public:
    static void Fields(engine::FieldList& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Observer of "GameOverShowView": keeps the result and shows it.
    void GameOverShowView(const PayloadPtr& obj);
    /// Reports the end of the level (and opens the result page once pages exist).
    void ShowOver();

    const std::shared_ptr<OverArgs>& overArgs() const { return m_OverArgs; }
    float useTime() const { return m_useTime; }

private:
    engine::ObjRef m_tapToClimb; // the countdown, inactive in the scene until the game starts
    float m_useTime = 0;
    std::shared_ptr<OverArgs> m_OverArgs;
    bool m_registered = false;
};

} // namespace game
