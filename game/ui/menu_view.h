#pragma once
// The main menu (page "MenuView"): the player picks one of the two heroes (the second one is
// unlocked by a rewarded video), earns single props by watching videos, and starts a run. The
// first press of "play" in each visit opens the gift offer instead: an extra life for a video, or
// "no thanks" after a short wait. Every earned reward is shown on the claim view before the menu
// goes on. The back key opens the quit dialog. Music and sound switches sit in the top corners.
//
// A video pays once: only the first final answer (shown, or not available) to the video asked for
// last, for the placement it was asked for, counts; late, repeated and foreign answers grant
// nothing. The offer's buttons act only while the offer is open, and "play" acts only while the
// chosen hero is unlocked.

#include "game/core/event_enums.h"
#include "game/ui/ui_base.h"

#include "engine/loop/routine.h"
#include "engine/render/sprite.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
} // namespace engine

namespace game {

class MenuView final : public UIBase {
public:
    /// "no thanks" shows this long after the gift offer opens.
    static constexpr float kNoThankDelay = 2.5f;
    /// Where the selection marker sits on the chosen hero's button.
    static constexpr float kSelectedX = -157, kSelectedY = 255;

    static void Fields(engine::FieldList& f);
    void OnStart() override;
    void OnPhoneClickBack() override;

    /// The hero buttons' looks, the marker, and "play" or "get" for the chosen hero.
    void UpdateHeroView();
    /// The prop counts.
    void UpdateProp();
    /// Opens the gift offer.
    void ShowProp();
    /// Shows the offer's "no thanks".
    void ShowNoThank();

    // The rewarded videos' answers (every answer the SDK gives).
    void OnReward(const std::string& placementName, int callbackType, bool rewarded);
    void OnGetHeroReward(const std::string& placementName, int callbackType, bool rewarded);
    void OnPropReward(const std::string& placementName, int callbackType, bool rewarded);

    bool showProp = true; ///< the next press of "play" opens the gift offer
    int gift = 0;         ///< the offered gift: 0, the life

private:
    using VideoAnswer = void (MenuView::*)(const std::string&, int, bool);

    void OnBtnLastHeroClick();
    void OnBtnNextHeroClick();
    void OnBtnGetHeroClick(engine::Transform* t);
    void OnBtnPlayClick(engine::Transform* t);
    void OnBtnPropClick(engine::Transform* t, const char* placement, LoginType loginType);
    void OnBtnLifeClick(engine::Transform* t);
    void OnBtnGetRewardClick(engine::Transform* t);
    void OnBtnCloseRewardClick(engine::Transform* t);
    void _Play();
    void _ShowMenu();
    void _LoadGame();
    void _WatchSwitches();
    engine::Routine _ShowNoThankLater();

    /// Asks for the rewarded video `placement`, whose answers go to `answer`.
    void _RequestVideo(const std::string& placement, VideoAnswer answer);
    /// Whether an answer to `by` is the final answer of the video awaited; that video is then
    /// awaited no more.
    bool _TakeAnswer(VideoAnswer by, const std::string& placementName, int callbackType);
    static bool _NetworkReachable();

    engine::CompRef<engine::Button> btnLastHero, btnNextHero;
    engine::CompRef<engine::Button> btnBanana, btnPotato, btnStone, btnLife;
    engine::CompRef<engine::Button> btnPlay, btnGetHero, btnGetReward, btnCloseReward;
    engine::ObjRef menu, imgSelected;
    engine::CompRef<engine::Image> imgProp, imgPropA, imgPropB, imgPropC;
    engine::CompRef<engine::Text> txtBananaNum, txtStoneNum, txtPotatoNum;
    engine::Sprite yellow, white;
    // Beyond the menu's roles: the lives beside the life button, the lock over the second hero
    // while it is locked, and the music and sound switches.
    engine::CompRef<engine::Text> txtLifeNum;
    engine::ObjRef imgLock;
    engine::CompRef<engine::Toggle> tglMusic, tglSound;

    bool m_offerOpen = false;
    bool m_leaving = false; // the game scene has been asked for
    std::string m_awaited;  // the placement of the video whose answer is awaited, or empty
    VideoAnswer m_awaitedBy = nullptr;
};

} // namespace game
