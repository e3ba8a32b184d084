#pragma once
// The in-game view (page "GameView"), over the pillar while a level is played. Three panels
// replace one another: the HUD (level, lives, run time, prop buttons, the progress bar with the
// climber and monkey markers), the continue offer after a lost run (a 5-s countdown, or a
// rewarded video that revives the climber), and the lucky box (a small reward at once, more for a
// video). At the end it hands over to the result with "GameOverShowView" and hides itself.
//
// An offer's buttons, videos and countdown act only while that offer is still open: the first to
// act closes it, so a late press, a second press or a late answer does nothing.

#include "game/core/event_args.h"
#include "game/ui/ui_base.h"

#include "engine/loop/routine.h"
#include "engine/render/sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class GameManager;

class GameView final : public UIBase {
public:
    static constexpr float kContinueSeconds = 5;
    static constexpr int kShowNoAtDigit = 3;
    static constexpr float kNoThankDelay = 2.5f;

    static void Fields(engine::FieldList& f);
    void OnStart() override;
    void BeforOnDestroy() override;
    void OnPhoneClickBack() override;
    void Update() override;

    // Bus handlers.
    void StartGame();
    void StopCalcTime();
    void UpdateLife(const PayloadPtr& obj);
    void GameOverShowView(const PayloadPtr& obj);
    void GameOverShowContinue(const PayloadPtr& obj);
    void GameOverShowLuckyBox(const PayloadPtr& obj);
    void ShowXinxinJinGao() {}

    /// The prop count labels from the inventory.
    void UpdatePropNum();

    // Read by tests.
    float runTimer() const { return timer; }
    int luckyBoxItem() const { return boxItem; }

private:
    void OnBtnPropClick(engine::Transform* t, bool (GameManager::*use)());
    void OnbtnYesClick(engine::Transform* t);
    void OnbtnNoClick(engine::Transform* t);
    void OnContinueReward(const std::string& placementName, int callbackType, bool rewarded, int offer);
    void OnbtnGetLuckyBoxClick(engine::Transform* t);
    void OnbtnNoThankClick(engine::Transform* t);
    void OnReward(const std::string& placementName, int callbackType, bool rewarded, int offer);
    void _LeaveLuckyBox();
    void _MoveMarkers();
    engine::Routine _ContinueCountdown(int offer);
    engine::Routine _ShowNoThankLater(int offer);

    /// Opens an offer and returns its number; the offer stays open until _CloseOffer.
    int _OpenOffer();
    bool _IsOpen(int offer) const { return offer != 0 && offer == m_openOffer; }
    void _CloseOffer() { m_openOffer = 0; }
    /// The run is being played: props may be spent.
    static bool _RunIsPlaying();

    float timer = 0;
    engine::ObjRef m_Game, m_Continue, LuckyBox;
    engine::Sprite banana, stone;
    engine::CompRef<engine::Image> imgSprite0, imgSprite1, imgPro;
    engine::CompRef<engine::Text> txtLuckyBoxNum, txtLuckyBoxRewardNum;
    engine::CompRef<engine::Text> txtBananaNum, txtPotatoNum, txtStoneNum;
    engine::CompRef<engine::Text> txtLifeNum, txtTime, txtLevelInfo;
    engine::CompRef<engine::Text> txtContinueTime, txtPro;
    engine::CompRef<engine::Button> btnBanana, btnPotato, btnStone;
    engine::CompRef<engine::Button> btnYse, btnNo, btnGetLuckyBox, btnNoThank;
    engine::ObjRef startPos, endPos, hero, xinxin;
    std::vector<engine::Sprite> heroSprite;
    float dis = 0;
    std::shared_ptr<OverArgs> m_OverArgs;
    int boxItem = 0;
    bool fristBattle = false;
    bool calcTime = false;

    bool m_updating = false; // the per-frame update, on from "StartGame"
    bool m_registered = false;
    int m_openOffer = 0;
    int m_offers = 0;
    engine::RoutineHandle m_countdown;
};

} // namespace game
