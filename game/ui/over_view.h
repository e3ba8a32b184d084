#pragma once
// The result view (page "OverView"), opened by the game scene when a run has ended. A won run
// shows the share of players the climber beat and the time, passes the level and leads to the
// next one; a lost run offers a replay and a video that skips the level. Both lead to the menu.
// Before leaving, an interstitial is shown when one is due and none was shown at the run's end.
//
// The level moves on only when the scene that follows really loads: a press without network,
// or one whose interstitial never answers, leaves the level where it is.

#include "game/ui/ui_base.h"

#include "engine/render/sprite.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class OverArgs;

class OverView final : public UIBase {
public:
    /// A run this long or longer beats nobody.
    static constexpr float kParSeconds = 90;

    static void Fields(engine::FieldList& f);
    void OnStart() override;

    /// Fills the page for the run that ended; called right after the page is opened.
    void Show(const OverArgs& overArgs);
    /// The rewarded skip-level video's answer.
    void OnRewarded(const std::string& placementName, int callbackType, bool rewarded);
    /// The interstitial's answer before leaving.
    void OnInterstitalShowed(const std::string& placementName, int callbackType);

    /// "Congratulations! You defeated <color=#2ABDFB>P%</color> players." for a run of `seconds`.
    static std::string DefeatedText(float seconds);

private:
    void OnBtnSkipClick();
    void OnBtnMenuClick();
    void OnBtnNextClick();
    void OnBtnReplayClick();
    /// Leaves for `scene` (moving to the next level first when `advance`), after an interstitial
    /// if one is due; with `needsNetwork` an unreachable network opens the no-network dialog.
    void _Leave(const std::string& scene, bool advance, bool needsNetwork);
    void _LoadScene();

    engine::ObjRef win, lose;
    engine::CompRef<engine::Text> txtInfo, txtTime;
    engine::CompRef<engine::Image> imgHero_LOSE, imgWinRole;
    engine::CompRef<engine::Button> btnSkip, btnMenu, btnBack, btnNext, btnReplay;
    std::vector<engine::Sprite> heros, heros2;
    bool isWin = false;
    std::string sceneName;

    bool m_advance = false; // the level moves on when sceneName loads
    bool m_leaving = false; // a scene load has been asked for
};

} // namespace game
