/*
 * Connects the menu's buttons, switches and rewarded videos to the player, hero and sound models.
 * OnStart wires the handlers and draws the first state; after a change the handlers redraw through
 * UpdateHeroView or UpdateProp. Videos go out through _RequestVideo and return to one of three
 * answer methods, which must pass _TakeAnswer before granting anything, because all requests share
 * one awaited placement and method. Play runs through _Play, by way of the gift offer while
 * showProp is set, and ends in _LoadGame, which asks for the game scene once.
 */
#include "game/ui/menu_view.h"

#include "game/actors/game_music.h"
#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/core/while_alive.h"
#include "game/data/hero_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/claim_view.h"
#include "game/ui/prop_reports.h"
#include "game/ui/shown.h"
#include "game/world/game_manager.h"

#include "engine/device/device.h"
#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <functional>

namespace game {

namespace {

void SetText(const engine::CompRef<engine::Text>& label, int value) {
    if (engine::Text* t = label.Get()) t->text = std::to_string(value);
}

// The picture is changed on the Image that sits on the button's own object; without a button or
// such an Image nothing happens.
void SetSprite(const engine::CompRef<engine::Button>& button, const engine::Sprite& sprite) {
    if (engine::Button* b = button.Get())
        if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
}

// What one prop video of the menu grants, shows on the claim view and reports.
struct PropVideo {
    const char* placement;
    void (*grant)();
    // Points at the ClaimArgs counter that OnReward sets to 1, so one code path can fill a
    // different field for each placement.
    int32_t ClaimArgs::*claimed;
    bool reported; ///< a "GetProp" report of `item`
    PropType item;
};

// The placements must match the strings passed to _RequestVideo, since the answer is looked up by
// that name. The life row is the one without a "GetProp" report, so its item goes unused in
// OnReward.
const PropVideo kPropVideos[] = {
    {"reward_banana", [] { PlayerModel::Instance().AddBanana(1); }, &ClaimArgs::bananaNum, true,
     PropType::Banana},
    {"reward_fly", [] { PlayerModel::Instance().AddPotato(1); }, &ClaimArgs::potatoNum, true,
     PropType::Protato},
    {"reward_stone", [] { PlayerModel::Instance().AddStone(1); }, &ClaimArgs::stoneNum, true,
     PropType::Stone},
    {"reward_life",
     [] {
         PlayerModel& player = PlayerModel::Instance();
         player.SetLifeNum(player.LifeNum() + 1);
     },
     &ClaimArgs::lifeNum, false, PropType::Life},
};

const PropVideo* PropVideoFor(const std::string& placement) {
    for (const PropVideo& v : kPropVideos)
        if (placement == v.placement) return &v;
    return nullptr;
}

bool IsFirstPlay() {
    return UserModel::Instance().IsFristPlayGame();
}

} // namespace

void MenuView::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("btnLastHero", &MenuView::btnLastHero)
        .Add("btnNextHero", &MenuView::btnNextHero)
        .Add("btnBanana", &MenuView::btnBanana)
        .Add("btnPotato", &MenuView::btnPotato)
        .Add("btnStone", &MenuView::btnStone)
        .Add("btnLife", &MenuView::btnLife)
        .Add("btnPlay", &MenuView::btnPlay)
        .Add("btnGetHero", &MenuView::btnGetHero)
        .Add("btnGetReward", &MenuView::btnGetReward)
        .Add("btnCloseReward", &MenuView::btnCloseReward)
        .Add("menu", &MenuView::menu)
        .Add("imgSelected", &MenuView::imgSelected)
        .Add("imgProp", &MenuView::imgProp)
        .Add("imgPropA", &MenuView::imgPropA)
        .Add("imgPropB", &MenuView::imgPropB)
        .Add("imgPropC", &MenuView::imgPropC)
        .Add("txtBananaNum", &MenuView::txtBananaNum)
        .Add("txtStoneNum", &MenuView::txtStoneNum)
        .Add("txtPotatoNum", &MenuView::txtPotatoNum)
        .Add("yellow", &MenuView::yellow)
        .Add("white", &MenuView::white)
        .Add("txtLifeNum", &MenuView::txtLifeNum)
        .Add("imgLock", &MenuView::imgLock)
        .Add("tglMusic", &MenuView::tglMusic)
        .Add("tglSound", &MenuView::tglSound);
}

void MenuView::OnStart() {
    // The menu runs at normal speed whatever scale was set before it opened.
    engine::Time::SetTimeScale(1);
    RegisterPhoneClickBack();
    auto on = [this](const engine::CompRef<engine::Button>& btn,
                     std::function<void(engine::Transform*)> handler) {
        // The handler is moved into the closure because the button keeps it long after this lambda
        // has returned.
        RegBtnClick(btn.Get(), [handler = std::move(handler)](engine::Transform* t) {
            PlayBtnClickSound("ui_button");
            handler(t);
        });
    };
    on(btnLastHero, [this](engine::Transform*) { OnBtnLastHeroClick(); });
    on(btnNextHero, [this](engine::Transform*) { OnBtnNextHeroClick(); });
    on(btnGetHero, [this](engine::Transform* t) { OnBtnGetHeroClick(t); });
    on(btnPlay, [this](engine::Transform* t) { OnBtnPlayClick(t); });
    on(btnBanana,
       [this](engine::Transform* t) { OnBtnPropClick(t, "reward_banana", LoginType::VideoGiftBanana); });
    on(btnPotato,
       [this](engine::Transform* t) { OnBtnPropClick(t, "reward_fly", LoginType::VideoGiftProto); });
    on(btnStone,
       [this](engine::Transform* t) { OnBtnPropClick(t, "reward_stone", LoginType::VideoGiftStone); });
    on(btnLife, [this](engine::Transform* t) { OnBtnLifeClick(t); });
    on(btnGetReward, [this](engine::Transform* t) { OnBtnGetRewardClick(t); });
    on(btnCloseReward, [this](engine::Transform* t) { OnBtnCloseRewardClick(t); });
    _WatchSwitches();

    // The offer's parts start hidden; ShowProp and, after the delay, ShowNoThank bring them up.
    SetShown(btnCloseReward, false);
    SetShown(imgProp, false);
    UpdateHeroView();
    UpdateProp();
    if (IsFirstPlay()) SendLogin(LoginType::SelectGirl);
}

void MenuView::_WatchSwitches() {
    SoundManager& sound = SoundManager::Instance();
    if (engine::Toggle* music = tglMusic.Get()) {
        // The stored state is set without notifying and before the listener is added, so opening
        // the menu neither clicks nor writes the setting back.
        music->SetIsOnWithoutNotify(sound.Music());
        music->onValueChanged.AddListener([](bool on) {
            PlayBtnClickSound("ui_button");
            SoundManager::Instance().SetMusic(on);
            if (on) PlayGameMusic();
        });
    }
    if (engine::Toggle* effects = tglSound.Get()) {
        effects->SetIsOnWithoutNotify(sound.Sound());
        effects->onValueChanged.AddListener([](bool on) {
            // The setting is stored before the click sound is requested, so that request is
            // already made under the new setting.
            SoundManager::Instance().SetSound(on);
            PlayBtnClickSound("ui_button");
        });
    }
}

void MenuView::OnPhoneClickBack() {
    OpenUI("QuitUIPage", false);
}

// --- the heroes ---

void MenuView::UpdateHeroView() {
    const HeroModel& heroes = HeroModel::Instance();
    const Hero& current = heroes.CurrentHero();
    SetShown(btnPlay, !current.Locked());
    SetShown(btnGetHero, current.Locked());
    // The size test comes first because the list may hold fewer than two heroes, and index 1 would
    // then be out of range.
    SetShown(imgLock, heroes.HeroList().size() > 1 && heroes.HeroList()[1].Locked());
    // ID 1 means the first hero; any other ID is drawn as the second. For ID 2, btnLastHero turns
    // white, btnNextHero yellow, and the marker goes to btnNextHero.
    const bool first = current.ID() == 1;
    SetSprite(btnLastHero, first ? yellow : white);
    SetSprite(btnNextHero, first ? white : yellow);
    const engine::CompRef<engine::Button>& chosen = first ? btnLastHero : btnNextHero;
    engine::GameObject* marker = imgSelected.Get();
    if (!marker || !chosen.Get()) return;
    // The parent changes before the position is set, because the local position is measured from
    // the new parent, the chosen button.
    marker->transform().SetParent(chosen.Get()->transform(), false);
    marker->transform().SetLocalPosition({kSelectedX, kSelectedY, 0});
}

void MenuView::OnBtnLastHeroClick() {
    HeroModel::Instance().SelectedHero(0);
    UpdateHeroView();
    if (IsFirstPlay()) SendLogin(LoginType::SelectGirl);
}

void MenuView::OnBtnNextHeroClick() {
    SDKMgr::TrackEvent("show_reward_skin", "");
    HeroModel::Instance().SelectedHero(1);
    UpdateHeroView();
    if (IsFirstPlay()) SendLogin(LoginType::SelectBoy);
}

// The request is made in the callback handed to ClickScaleAni, not directly in the press handler.
void MenuView::OnBtnGetHeroClick(engine::Transform* t) {
    ClickScaleAni(t, [this] {
        SDKMgr::TrackEvent("reward_skin", "");
        _RequestVideo("reward_skin", &MenuView::OnGetHeroReward);
    });
}

void MenuView::OnGetHeroReward(const std::string& placementName, int callbackType, bool rewarded) {
    // The answer is used up before its result is looked at, so a video that was unavailable or
    // gave no reward also stops being awaited.
    if (!_TakeAnswer(&MenuView::OnGetHeroReward, placementName, callbackType)) return;
    if (callbackType != SDKMgr::kAdShown || !rewarded) return;
    HeroModel& heroes = HeroModel::Instance();
    // The second hero is selected first because the unlock acts on CurrentHero(). The player may
    // have gone back to the first hero while the video ran, and the wrong one would be unlocked.
    heroes.SelectedHero(1);
    heroes.CurrentHero().SetLocked(false);
    UpdateHeroView();
    GameManager::Instance().Report();
}

// --- play and the gift offer ---

void MenuView::OnBtnPlayClick(engine::Transform* t) {
    ClickScaleAni(t, [this] { _Play(); });
}

void MenuView::_Play() {
    // The hero may have changed during the click animation: a locked one does not play.
    if (HeroModel::Instance().CurrentHero().Locked()) return;
    // The flag falls before the offer opens, so the offer comes at most once per menu unless
    // showProp is set again from outside. A press of a banana, potato or stone button clears it
    // too, and play then goes straight to the network check.
    if (showProp) {
        showProp = false;
        ShowProp();
        return;
    }
    if (_NetworkReachable())
        _LoadGame();
    else
        Dispatcher::Instance().Notify(EventName::NotNet);
}

void MenuView::ShowProp() {
    // The open flag guards the reward button, the close button, the video's answer and the delayed
    // "no thanks", so it must be set whenever the panel is shown.
    m_offerOpen = true;
    StartRoutine(_ShowNoThankLater());
    SetShown(imgProp, true);
    SetShown(menu, false);
    SetShown(imgPropA, true);
    SetShown(imgPropB, false);
    SetShown(imgPropC, false);
    gift = 0;
    SDKMgr::TrackEvent("show_reward_life", "");
    SendLogin(LoginType::SelectGiftLife);
}

engine::Routine MenuView::_ShowNoThankLater() {
    co_await engine::WaitSeconds{kNoThankDelay};
    // The offer may have been accepted during the wait; "no thanks" must then stay hidden.
    if (m_offerOpen) ShowNoThank();
}

void MenuView::ShowNoThank() {
    SetShown(btnCloseReward, true);
}

void MenuView::OnBtnGetRewardClick(engine::Transform* t) {
    ClickScaleAni(t, [this] {
        // Checked when the callback runs rather than at the press, because the offer can close in
        // between through the other button.
        if (!m_offerOpen) return;
        SDKMgr::TrackEvent("event_reward_item", "");
        _RequestVideo("reward_life", &MenuView::OnPropReward);
    });
}

void MenuView::OnPropReward(const std::string& placementName, int callbackType, bool rewarded) {
    if (!_TakeAnswer(&MenuView::OnPropReward, placementName, callbackType)) return;
    // The offer is tested after _TakeAnswer: if the player declined while the video was pending,
    // the answer is still used up but gives no life.
    if (callbackType != SDKMgr::kAdShown || !rewarded || !m_offerOpen) return;
    // Closed before the life is added, so from here on the close button and the waiting routine
    // find the offer shut.
    m_offerOpen = false;
    PlayerModel& player = PlayerModel::Instance();
    player.SetLifeNum(player.LifeNum() + 1);
    ClaimArgs claim;
    claim.lifeNum = 1;
    SendGetProp(PropType::Life, PropSource::GameStartLife, 1);
    GameManager::Instance().Report();
    SetShown(imgProp, false);
    // Starting the run is packed as an action because it has to wait for the claim view; _LoadGame
    // ignores a second call should both ways be taken.
    auto play = WhileAlive(this, [this] { _LoadGame(); });
    auto* page = dynamic_cast<ClaimView*>(OpenUI("ClaimView", true));
    if (page) {
        page->Show(claim);
        page->action = play;
    }
    SendGift(1);
    // Without its page the claim cannot wait for the player: the run starts at once.
    if (!page) play();
}

void MenuView::OnBtnCloseRewardClick(engine::Transform* t) {
    ClickScaleAni(t, [this] {
        if (!m_offerOpen) return;
        // The network is checked before the offer closes. Without one the panel stays open and "no
        // thanks" can be pressed again.
        if (!_NetworkReachable()) {
            Dispatcher::Instance().Notify(EventName::NotNet);
            return;
        }
        m_offerOpen = false;
        SendLogin(LoginType::SelectGiftNoThank);
        SetShown(menu, false);
        SetShown(imgProp, false);
        _LoadGame();
    });
}

void MenuView::_LoadGame() {
    // The flag is not lowered again in this class, so once the scene has been asked for, further
    // starts from this menu do nothing.
    if (m_leaving) return;
    m_leaving = true;
    GameManager::Instance().LoadGame();
}

// --- the prop videos ---

void MenuView::OnBtnPropClick(engine::Transform* t, const char* placement, LoginType loginType) {
    // Cleared at the press itself, even if no video is shown or rewarded later. OnBtnLifeClick
    // leaves the flag alone, so the gift offer still follows there.
    showProp = false;
    // The placement is captured as a bare pointer. That holds because OnStart passes string
    // literals, which outlive the animation; a pointer into a temporary string would not.
    ClickScaleAni(t, [this, placement, loginType] {
        SendLogin(loginType);
        _RequestVideo(placement, &MenuView::OnReward);
    });
}

void MenuView::OnBtnLifeClick(engine::Transform* t) {
    ClickScaleAni(t, [this] { _RequestVideo("reward_life", &MenuView::OnReward); });
}

void MenuView::OnReward(const std::string& placementName, int callbackType, bool rewarded) {
    if (!_TakeAnswer(&MenuView::OnReward, placementName, callbackType)) return;
    if (callbackType != SDKMgr::kAdShown || !rewarded) return;
    const PropVideo* video = PropVideoFor(placementName);
    if (!video) return;
    ClaimArgs claim;
    // For "reward_stone" this adds one stone, the next line sets claim.stoneNum to 1, and a
    // "GetProp" report for Stone follows. The labels still show the old count until the closure
    // below runs.
    video->grant();
    claim.*(video->claimed) = 1;
    if (video->reported) SendGetProp(video->item, PropSource::Menu, 1);
    auto back = WhileAlive(this, [this] {
        UpdateProp();
        _ShowMenu();
    });
    auto* page = dynamic_cast<ClaimView*>(OpenUI("ClaimView", true));
    if (page) {
        page->Show(claim);
        page->action = back;
    }
    GameManager::Instance().Report();
    // Without a claim page nothing would call the closure, so the counts are refreshed and the
    // menu is shown right here.
    if (!page) back();
}

void MenuView::UpdateProp() {
    const PlayerModel& player = PlayerModel::Instance();
    SetText(txtBananaNum, player.BananaNum());
    SetText(txtStoneNum, player.StoneNum());
    SetText(txtPotatoNum, player.PotatoNum());
    SetText(txtLifeNum, player.LifeNum());
}

void MenuView::_ShowMenu() {
    SetShown(menu, true);
}

// --- videos ---

void MenuView::_RequestVideo(const std::string& placement, VideoAnswer answer) {
    // Both fields are set before the video is requested, so even an answer given during the call
    // would match. A newer request overwrites them, and an answer for the earlier placement is
    // then refused.
    m_awaited = placement;
    m_awaitedBy = answer;
    SDKMgr::ShowRewardedVideo(placement, WhileAlive(this, [this, answer](const std::string& placementName,
                                                                         int code, bool rewarded) {
                                  (this->*answer)(placementName, code, rewarded);
                              }));
}

bool MenuView::_TakeAnswer(VideoAnswer by, const std::string& placementName, int callbackType) {
    // The method is compared as well as the placement, because "reward_life" is used twice: by the
    // life button with OnReward and by the gift offer with OnPropReward. An empty placement means
    // that no video is awaited.
    if (m_awaited.empty() || placementName != m_awaited || by != m_awaitedBy) return false;
    // Other codes are not final: they are refused but leave the video awaited, so the final answer
    // can still count.
    if (callbackType != SDKMgr::kAdShown && callbackType != SDKMgr::kAdNotAvailable) return false;
    // Clearing the placement makes a repeat of the same answer fail the first test, so one video
    // cannot pay twice.
    m_awaited.clear();
    return true;
}

bool MenuView::_NetworkReachable() {
    return engine::SystemInfo::internetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace game
