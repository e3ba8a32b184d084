/*
 * Shows the result of a run and leads on to the next scene. Show fills the win or lose panel and
 * records a passed level; the buttons then choose a scene and whether to advance. The menu, next
 * and replay buttons go through _Leave, which may put an interstitial in between, while skipping
 * goes through a rewarded video. Both ways meet in _LoadScene, which uses the shared sceneName and
 * m_advance and lets a single load through.
 */
#include "game/ui/over_view.h"

#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/core/while_alive.h"
#include "game/data/level_model.h"
#include "game/data/user_model.h"
#include "game/net/util_tools.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/scene_loading.h"
#include "game/ui/shown.h"
#include "game/world/game_manager.h"

#include "engine/device/device.h"
#include "engine/object/component_registry.h"
#include "engine/object/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

namespace {
// An index beyond the list leaves the present picture, so a short sprite list does no harm.
void SetPicture(const engine::CompRef<engine::Image>& image, const std::vector<engine::Sprite>& sprites,
                size_t i) {
    if (engine::Image* img = image.Get(); img && i < sprites.size()) img->sprite = sprites[i];
}
} // namespace

void OverView::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("win", &OverView::win)
        .Add("lose", &OverView::lose)
        .Add("txtInfo", &OverView::txtInfo)
        .Add("txtTime", &OverView::txtTime)
        .Add("imgHero_LOSE", &OverView::imgHero_LOSE)
        .Add("imgWinRole", &OverView::imgWinRole)
        .Add("btnSkip", &OverView::btnSkip)
        .Add("btnMenu", &OverView::btnMenu)
        .Add("btnBack", &OverView::btnBack)
        .Add("btnNext", &OverView::btnNext)
        .Add("btnReplay", &OverView::btnReplay)
        .Add("heros", &OverView::heros)
        .Add("heros2", &OverView::heros2);
}

void OverView::OnStart() {
    auto on = [this](const engine::CompRef<engine::Button>& btn, void (OverView::*handler)()) {
        RegBtnClick(btn.Get(), [this, handler](engine::Transform*) {
            PlayBtnClickSound("ui_button");
            (this->*handler)();
        });
    };
    on(btnSkip, &OverView::OnBtnSkipClick);
    on(btnMenu, &OverView::OnBtnMenuClick);
    on(btnBack, &OverView::OnBtnMenuClick);
    on(btnNext, &OverView::OnBtnNextClick);
    on(btnReplay, &OverView::OnBtnReplayClick);
    // Hero ID 1 takes sprite 0 of both lists; any other ID takes sprite 1.
    const size_t hero = GameManager::Instance().GetCurrentHeroID() == 1 ? 0 : 1;
    SetPicture(imgHero_LOSE, heros, hero);
    SetPicture(imgWinRole, heros2, hero);
}

std::string OverView::DefeatedText(float seconds) {
    // The share is the part of the par time left over: half of kParSeconds gives 50, and a run at
    // or over par gives zero or less, which is shown as "0".
    const float percent = (kParSeconds - seconds) / kParSeconds * 100;
    const std::string share = percent > 0 ? UtilTools::BaoliuLiangWei(percent) : "0";
    return "Congratulations! You defeated <color=#2ABDFB>" + share + "%</color> players.";
}

void OverView::Show(const OverArgs& overArgs) {
    isWin = overArgs.isWin;
    GameManager& gm = GameManager::Instance();
    if (isWin) {
        SendLogin(LoginType::WinFristLevel);
        SetShown(win, true);
        SetShown(lose, false);
        SetShown(btnReplay, false);
        SetShown(btnNext, true);
        SetShown(txtInfo, true);
        // The pass is recorded before Report is called further down, so the report is made with
        // the level already passed.
        LevelModel::Instance().PassLevel();
        if (engine::Text* info = txtInfo.Get()) info->text = DefeatedText(gm.playOnceTimer);
        if (engine::Text* time = txtTime.Get())
            time->text = "Time:" + UtilTools::ToMinSecMS(gm.playOnceTimer);
        gm.Report();
        SoundManager::Instance().PlayAudio("ui_win");
        return;
    }
    SendLogin(LoginType::LoseFristLevel);
    SetShown(win, false);
    SetShown(lose, true);
    SetShown(btnNext, false);
    SetShown(txtInfo, false);
    SetShown(btnReplay, true);
    SoundManager::Instance().PlayAudio("ui_lose");
    SDKMgr::TrackEvent("show_reward_skiplevel", "");
}

void OverView::OnBtnSkipClick() {
    SDKMgr::ShowRewardedVideo("reward_skiplevel",
                              WhileAlive(this, [this](const std::string& placement, int code, bool rewarded) {
                                  OnRewarded(placement, code, rewarded);
                              }));
}

void OverView::OnRewarded(const std::string&, int callbackType, bool rewarded) {
    // A skip counts only for a video that was shown and rewarded, and only while no other button
    // has already started a load.
    if (callbackType != SDKMgr::kAdShown || !rewarded || m_leaving) return;
    sceneName = "GameScene";
    // Skipping moves to the next level although the run was lost.
    m_advance = true;
    _LoadScene();
}

void OverView::OnBtnMenuClick() {
    // Going to the menu advances the level after a win and keeps it after a loss.
    _Leave("MainMenu", isWin, false);
}
void OverView::OnBtnNextClick() {
    _Leave("GameScene", true, true);
}
void OverView::OnBtnReplayClick() {
    _Leave("GameScene", false, false);
}

void OverView::_Leave(const std::string& scene, bool advance, bool needsNetwork) {
    if (m_leaving) return;
    // Before anything changes or an advert plays: a scene the game lacks is an error naming it.
    RequireScene(scene);
    // The choice is kept in members because an advert's answer arrives later and _LoadScene reads
    // it then.
    sceneName = scene;
    m_advance = advance;
    if (GameManager::Instance().showAded || !UserModel::Instance().ShowInterstitialAd()) {
        // The network matters only for "next", and only when no interstitial is due. Returning
        // here leaves m_leaving false, so the button works again once there is a network.
        if (needsNetwork &&
            engine::SystemInfo::internetReachability() == engine::NetworkReachability::NotReachable) {
            Dispatcher::Instance().Notify(EventName::NotNet);
            return;
        }
        _LoadScene();
        return;
    }
    SDKMgr::ShowInterstital("interstitial_show",
                            WhileAlive(this, [this](const std::string& placement, int code) {
                                OnInterstitalShowed(placement, code);
                            }));
}

void OverView::OnInterstitalShowed(const std::string&, int callbackType) {
    // A missing advert leads on just like a shown one, so the player is not held back. Other codes
    // are passed over.
    if (callbackType != SDKMgr::kAdNotAvailable && callbackType != SDKMgr::kAdShown) return;
    _LoadScene();
}

void OverView::_LoadScene() {
    if (m_leaving || sceneName.empty()) return;
    // Repeated here because OnRewarded sets sceneName itself without passing through _Leave.
    RequireScene(sceneName);
    // Set before the level moves on: a second answer stops at the test above, and the level
    // advances by one, not two.
    m_leaving = true;
    if (m_advance) LevelModel::Instance().GotoNextLevel();
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace game
