/*
 * Runs one game from scene load to result view. OnAwake clears the shared progress and counts the
 * game; Start opens the view and announces the level; the result event then leads to ShowOver,
 * either directly or through the interstitial's answer. m_OverArgs and m_shownOver are set once
 * and never cleared, so a scene accepts one result and reports one end.
 */
#include "game/world/game_scene.h"

#include "game/actors/game_music.h"
#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/core/while_alive.h"
#include "game/data/level_model.h"
#include "game/data/user_model.h"
#include "game/net/util_tools.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/over_view.h"
#include "game/ui/ui_mgr.h"
#include "game/world/game_manager.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/time.h"
#include "engine/object/component_registry.h"

namespace game {

void GameScene::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("TapToClimb", &GameScene::m_tapToClimb);
}

void GameScene::OnAwake() {
    SceneCtr::OnAwake();
    GameManager& gm = GameManager::Instance();
    // GameManager outlives the scene, so the progress of the previous run would still be there.
    gm.HeroF = 0;
    gm.XinxinF = 0;
    UserModel& user = UserModel::Instance();
    // Counted in OnAwake, ahead of Start, because GameManager::SpawnLuckyBox divides this number:
    // the third game must already read 3.
    user.SetGameTimes(user.GameTimes() + 1);
    SoundManager::Instance().StopAllAudio();
}

void GameScene::Start() {
    GameManager& gm = GameManager::Instance();
    // Holds the start time for now; ShowOver replaces it with the duration. A start at 12.0 and an
    // end at 50.5 leave 38.5, which is sent as 38.
    m_useTime = engine::Time::time();
    gm.showAded = false;
    PlayGameMusic();
    engine::Log::Debug("hero: {}", gm.GetCurrentHeroID());
    if (engine::GameObject* countdown = m_tapToClimb.Get()) countdown->SetActive(true);
    Dispatcher::Instance().AddObserver(gameObject(), "GameOverShowView",
                                       [this](const PayloadPtr& p) { GameOverShowView(p); });
    // The observer captures this, so it has to go when the scene does. The flag limits the removal
    // to a scene whose Start got this far.
    m_registered = true;
    if (!UIMgr::Instance().LoadUIByName("GameView", UIMgr::Instance().UIActive(), false))
        throw engine::EngineError("the game scene cannot open its in-game view \"GameView\"");

    auto start = std::make_shared<LevelArgs>();
    start->levelid = gm.GetCurrentLevelID();
    start->startTime = UtilTools::GetTimestamp();
    start->levelType = 1;
    start->roleId = gm.GetCurrentHeroID();
    Dispatcher::Instance().Notify(EventName::PlayLevel, start);

    UserModel& user = UserModel::Instance();
    // The flag is read before it is cleared below, so this login step is sent for the first game
    // only.
    if (user.IsFristPlayGame()) SendLogin(LoginType::GoTOjunei);
    user.SetIsFristPlayGame(false);

    if (gm.GetCurrentLevelID() == 1) {
        SendLogin(LoginType::GoFristLevel);
        Level& level = LevelModel::Instance().CurrentLevel();
        level.SetPlayTimes(level.PlayTimes() + 1);
        // The count was raised just above: a first play makes it 1 and sends nothing, a second
        // makes it 2 and sends GameReplay, as does each later one.
        if (level.PlayTimes() >= 2) SendLogin(LoginType::GameReplay);
    }
}

void GameScene::OnDestroy() {
    if (m_registered && Dispatcher::HasInstance()) Dispatcher::Instance().RemoveObserver(gameObject(), "GameOverShowView");
}

void GameScene::GameOverShowView(const PayloadPtr& obj) {
    // One result per scene: a late second event (a press racing the countdown) is ignored.
    if (m_OverArgs) return;
    // Stored before an ad is requested, since ShowOver returns at once without a result.
    m_OverArgs = PayloadCast<OverArgs>(obj, "GameOverShowView");
    if (!UserModel::Instance().ShowInterstitialAd()) {
        ShowOver();
        return;
    }
    // The answer may come after the scene is gone, hence the WhileAlive wrapper around a callback
    // that uses this.
    SDKMgr::ShowInterstital(
        "interstitial_show",
        WhileAlive(this, [this](const std::string& placement, int code) { OnAdShowed(placement, code); }));
}

void GameScene::OnAdShowed(const std::string&, int callbackType) {
    // An unavailable ad leads on just like a shown one, otherwise the player would never reach the
    // result. Other codes change nothing.
    if (callbackType != SDKMgr::kAdNotAvailable && callbackType != SDKMgr::kAdShown) return;
    if (callbackType == SDKMgr::kAdShown) GameManager::Instance().showAded = true;
    ShowOver();
}

void GameScene::ShowOver() {
    if (m_shownOver || !m_OverArgs) return;
    m_shownOver = true;
    GameManager& gm = GameManager::Instance();
    m_useTime = engine::Time::time() - m_useTime;
    auto end = std::make_shared<LevelArgs>();
    end->levelid = gm.GetCurrentLevelID();
    end->startTime = UtilTools::GetTimestamp();
    end->uesTime = static_cast<int32_t>(m_useTime);
    // Start sent 1 in this field; at the end 2 stands for a win and 3 for a loss.
    end->levelType = m_OverArgs->isWin ? 2 : 3;
    end->roleId = gm.GetCurrentHeroID();
    end->high = UtilTools::BaoliuLiangWei(m_OverArgs->high);
    engine::Log::Debug("结束统计完成__{}time:__{}high:__{}", end->levelType, m_useTime, end->high);
    Dispatcher::Instance().Notify(EventName::PlayLevel, end);

    UIMgr& ui = UIMgr::Instance();
    // The cast gives null both when nothing was opened and when the view is of another class, so
    // one check covers both.
    auto* result = dynamic_cast<OverView*>(ui.LoadUIByName("OverView", ui.UIActive(), true));
    if (!result) throw engine::EngineError("the game scene cannot open its result view \"OverView\"");
    result->Show(*m_OverArgs);
}

} // namespace game
