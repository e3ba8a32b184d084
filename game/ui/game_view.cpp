/*
 * Drives the screen of a climb: counters, clock and height markers during the run, then the offers
 * at its end. OnStart registers for named events, and these move the page on: one starts the
 * updates, one stops the clock, two open an offer and one hides the page. Each offer gets a
 * number, which click animations, routines and video callbacks carry along and check before they
 * act on the offer. The arguments of the ended run stay in m_OverArgs, so that each offer can pass
 * them on with the next event.
 */
#include "game/ui/game_view.h"

#include "game/actors/dead_component.h"
#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/core/while_alive.h"
#include "game/data/player_model.h"
#include "game/net/util_tools.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/claim_view.h"
#include "game/ui/lucky_box_reward.h"
#include "game/ui/prop_reports.h"
#include "game/ui/shown.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/loop/random.h"
#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {

// The same seven names that OnStart registers. BeforOnDestroy walks this list to remove them, so a
// new observer has to be added in both places.
constexpr const char* kObserved[] = {"StopCalcTime",         "GameOverShowView", "GameOverShowContinue",
                                     "GameOverShowLuckyBox", "UpdateLife",       "StartGame",
                                     "ShowXinxinJinGao"};

// A label that is not bound is skipped, so callers need no test of their own.
void SetText(const engine::CompRef<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

// Changes the player's stock and nothing else: the labels need UpdatePropNum afterwards, and the
// reports are sent separately. Types other than these three grant nothing.
void Grant(PropType prop, int num) {
    PlayerModel& player = PlayerModel::Instance();
    if (prop == PropType::Banana) player.AddBanana(num);
    if (prop == PropType::Stone) player.AddStone(num);
    if (prop == PropType::Protato) player.AddPotato(num);
}

} // namespace

void GameView::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("m_Game", &GameView::m_Game)
        .Add("m_Continue", &GameView::m_Continue)
        .Add("LuckyBox", &GameView::LuckyBox)
        .Add("banana", &GameView::banana)
        .Add("stone", &GameView::stone)
        .Add("imgSprite0", &GameView::imgSprite0)
        .Add("imgSprite1", &GameView::imgSprite1)
        .Add("txtLuckyBoxNum", &GameView::txtLuckyBoxNum)
        .Add("txtLuckyBoxRewardNum", &GameView::txtLuckyBoxRewardNum)
        .Add("txtBananaNum", &GameView::txtBananaNum)
        .Add("txtPotatoNum", &GameView::txtPotatoNum)
        .Add("txtStoneNum", &GameView::txtStoneNum)
        .Add("txtLifeNum", &GameView::txtLifeNum)
        .Add("txtTime", &GameView::txtTime)
        .Add("txtLevelInfo", &GameView::txtLevelInfo)
        .Add("txtContinueTime", &GameView::txtContinueTime)
        .Add("txtPro", &GameView::txtPro)
        .Add("btnBanana", &GameView::btnBanana)
        .Add("btnPotato", &GameView::btnPotato)
        .Add("btnStone", &GameView::btnStone)
        .Add("btnYse", &GameView::btnYse)
        .Add("btnNo", &GameView::btnNo)
        .Add("btnGetLuckyBox", &GameView::btnGetLuckyBox)
        .Add("btnNoThank", &GameView::btnNoThank)
        .Add("imgPro", &GameView::imgPro)
        .Add("startPos", &GameView::startPos)
        .Add("endPos", &GameView::endPos)
        .Add("hero", &GameView::hero)
        .Add("xinxin", &GameView::xinxin)
        .Add("heroSprite", &GameView::heroSprite);
}

void GameView::OnStart() {
    // Allows the clock to count, but Update returns early until StartGame sets m_updating, so the
    // time before the start is not measured.
    calcTime = true;
    SetShown(btnNoThank, false);
    SetShown(m_Game, true);
    SetShown(m_Continue, false);
    SetShown(LuckyBox, false);
    SetShown(txtLevelInfo, false);
    SetShown(txtTime, false);

    Dispatcher& bus = Dispatcher::Instance();
    // Each observer is registered under this game object and a name; the removal in BeforOnDestroy
    // uses the same pair.
    bus.AddObserver(gameObject(), "StopCalcTime", [this](const PayloadPtr&) { StopCalcTime(); });
    bus.AddObserver(gameObject(), "GameOverShowView", [this](const PayloadPtr& p) { GameOverShowView(p); });
    bus.AddObserver(gameObject(), "GameOverShowContinue",
                    [this](const PayloadPtr& p) { GameOverShowContinue(p); });
    bus.AddObserver(gameObject(), "GameOverShowLuckyBox",
                    [this](const PayloadPtr& p) { GameOverShowLuckyBox(p); });
    bus.AddObserver(gameObject(), "UpdateLife", [this](const PayloadPtr& p) { UpdateLife(p); });
    bus.AddObserver(gameObject(), "StartGame", [this](const PayloadPtr&) { StartGame(); });
    bus.AddObserver(gameObject(), "ShowXinxinJinGao", [this](const PayloadPtr&) { ShowXinxinJinGao(); });
    // Tells BeforOnDestroy that there is something to remove; a view destroyed before its start
    // skips that step.
    m_registered = true;

    GameManager& gm = GameManager::Instance();
    // Hero 1 takes the first picture and any other id the second. The size test keeps both indexes
    // valid, and a missing marker, child or image leaves the picture as it is.
    if (engine::GameObject* marker = hero.Get())
        if (engine::Transform* picture = marker->transform().Find("Image"))
            if (auto* image = picture->gameObject()->GetComponent<engine::Image>();
                image && heroSprite.size() >= 2)
                image->sprite = heroSprite[gm.GetCurrentHeroID() == 1 ? 0 : 1];

    SetText(txtLifeNum, std::to_string(gm.CurrentLife()));
    SetText(txtLevelInfo, "Level " + std::to_string(gm.GetCurrentLevelID()));
    UpdatePropNum();
    RegisterPhoneClickBack();
    // The three prop buttons share one handler and differ only in the GameManager member function
    // they pass to it.
    RegBtnClick(btnBanana.Get(),
                [this](engine::Transform* t) { OnBtnPropClick(t, &GameManager::UseBanana); });
    RegBtnClick(btnPotato.Get(),
                [this](engine::Transform* t) { OnBtnPropClick(t, &GameManager::UsePotato); });
    RegBtnClick(btnStone.Get(), [this](engine::Transform* t) { OnBtnPropClick(t, &GameManager::UseStone); });

    const engine::GameObject* bottom = startPos.Get();
    const engine::GameObject* top = endPos.Get();
    // The length of the height bar in world units, measured once here and scaled by _MoveMarkers.
    // If the top is missing it is 0, and the markers then stay at the base.
    dis = bottom && top ? top->transform().position().y - bottom->transform().position().y : 0;
    m_updating = false;
    SetShown(xinxin, false);
}

void GameView::BeforOnDestroy() {
    // The dispatcher may be gone before this view at shutdown, so its existence is checked before
    // Instance() is used.
    if (!m_registered || !Dispatcher::HasInstance()) return;
    for (const char* name : kObserved) Dispatcher::Instance().RemoveObserver(gameObject(), name);
}

void GameView::OnPhoneClickBack() {
    // The back key is only logged here and leaves the page as it is.
    engine::Log::Debug("OnPhoneClickBack");
}

// --- the HUD ---

void GameView::StartGame() {
    SetShown(txtLevelInfo, true);
    SetShown(txtTime, true);
    // Opens the gate in Update. StopCalcTime leaves this flag set, so the markers go on being
    // refreshed after the clock has stopped.
    m_updating = true;
}

void GameView::StopCalcTime() {
    calcTime = false;
}

void GameView::UpdateLife(const PayloadPtr& obj) {
    // The payload carries the new number of lives, not a change to it.
    SetText(txtLifeNum, std::to_string(PayloadCast<Dispatcher::Param>(obj, "UpdateLife")->intValue));
}

// The labels do not follow the model by themselves, so this has to be called after props were
// granted or used.
void GameView::UpdatePropNum() {
    const PlayerModel& player = PlayerModel::Instance();
    SetText(txtBananaNum, std::to_string(player.BananaNum()));
    SetText(txtPotatoNum, std::to_string(player.PotatoNum()));
    SetText(txtStoneNum, std::to_string(player.StoneNum()));
}

void GameView::Update() {
    if (!m_updating) return;
    GameManager& gm = GameManager::Instance();
    // Stopping the clock freezes both values, so playOnceTimer keeps the time of the finished run.
    if (calcTime) {
        timer += engine::Time::deltaTime();
        gm.playOnceTimer = timer;
    }
    // The timer adds up each frame, while text and markers are refreshed on every third. As this
    // stands outside the calcTime test, the final time still gets drawn after the clock has
    // stopped.
    if (engine::Time::frameCount() % 3 == 0) {
        SetText(txtTime, UtilTools::ToMinSecMS(timer));
        _MoveMarkers();
    }
    // Announces the first press after the start once; the flag then blocks later ones.
    if (!fristBattle && engine::Input::GetMouseButtonDown(0)) {
        fristBattle = true;
        Dispatcher::Instance().Notify("TouchController");
    }
}

void GameView::_MoveMarkers() {
    const GameManager& gm = GameManager::Instance();
    engine::GameObject* climber = hero.Get();
    const engine::GameObject* bottom = startPos.Get();
    if (!climber || !bottom) return;
    const float baseY = bottom->transform().position().y;
    // Past the win line the climber flips onto the top: the marker stays at the bar's end.
    const engine::Vector3 at = climber->transform().position();
    // Only the height changes. With the base at 100 and a length of 400, a HeroF of 0.25 puts the
    // marker at 200, and 1.2 is clamped to 1, which gives 500.
    climber->transform().SetPosition({at.x, baseY + dis * engine::mathf::Clamp01(gm.HeroF), at.z});
    engine::GameObject* monkey = xinxin.Get();
    if (!monkey) return;
    // Exactly 0 means there is nothing to show, so the second marker is hidden. Any other value
    // shows it again below.
    if (gm.XinxinF == 0) {
        if (monkey->activeSelf()) monkey->SetActive(false);
        return;
    }
    if (!monkey->activeSelf()) monkey->SetActive(true);
    // Takes x and z from the hero's marker, so both move along the same vertical line.
    monkey->transform().SetPosition({at.x, baseY + dis * engine::mathf::Clamp01(gm.XinxinF), at.z});
}

bool GameView::_RunIsPlaying() {
    const ClimbManager* world = ClimbManager::GetInstance();
    if (!world || !world->GetIsPlaying()) return false;
    // A world without a climber, or a climber without a DeadComponent, counts as alive; only a
    // component that reports death ends the answer with false.
    const engine::GameObject* climber = world->GetPlayer();
    const auto* dead = climber ? climber->GetComponent<DeadComponent>() : nullptr;
    return !dead || !dead->IsDead();
}

// `use` is a pointer to a GameManager member function. The state of the run is tested after the
// click animation, as the climber may go down while it plays.
void GameView::OnBtnPropClick(engine::Transform* t, bool (GameManager::*use)()) {
    ClickScaleAni(t, [this, use] {
        PlayBtnClickSound("ui_button");
        // Only during the run: not in the countdown, while the climber is down, or after the end.
        if (_RunIsPlaying()) (GameManager::Instance().*use)();
        // The result of `use` is ignored: the labels are read back from the model whether or not a
        // prop was spent.
        UpdatePropNum();
    });
}

// --- the end of a run ---

int GameView::_OpenOffer() {
    // Numbers only grow, so a late callback that holds 3 cannot be taken for one that belongs to
    // offer 4.
    m_openOffer = ++m_offers;
    return m_openOffer;
}

void GameView::GameOverShowView(const PayloadPtr&) {
    // Closing comes first, so that a click or video still pending finds its offer gone once the
    // page is hidden.
    _CloseOffer();
    gameObject()->SetActive(false);
}

void GameView::GameOverShowContinue(const PayloadPtr& obj) {
    m_OverArgs = PayloadCast<OverArgs>(obj, "GameOverShowContinue");
    engine::Log::Debug("pro:{}", m_OverArgs->pro);
    // The cast cuts off the fraction: 0.579 reads "57% COMPLETED".
    SetText(txtPro, std::to_string(static_cast<int>(m_OverArgs->pro * 100)) + "% COMPLETED");
    SetShown(m_Game, false);
    SetShown(m_Continue, true);
    const int offer = _OpenOffer();
    // The offer can open again after a continue. Without clearing, the listeners of the earlier
    // opening would remain and one click would be handled twice.
    for (const auto& btn : {btnYse, btnNo})
        if (engine::Button* b = btn.Get()) b->onClick.RemoveAllListeners();
    RegBtnClick(btnYse.Get(), [this](engine::Transform* t) { OnbtnYesClick(t); });
    RegBtnClick(btnNo.Get(), [this](engine::Transform* t) { OnbtnNoClick(t); });
    // Hidden until the countdown reaches kShowNoAtDigit.
    SetShown(btnNo, false);
    // The countdown runs only if the run had begun; otherwise the offer waits for a button. The
    // handle is kept so that a successful continue can stop the routine.
    if (m_updating) m_countdown = StartRoutine(_ContinueCountdown(offer));
}

engine::Routine GameView::_ContinueCountdown(int offer) {
    float t = kContinueSeconds;
    for (;;) {
        t -= engine::Time::deltaTime();
        // Fills up as time runs out: with 2.5 of 5 seconds left the amount is 0.5.
        if (engine::Image* fill = imgPro.Get())
            fill->fillAmount = engine::mathf::Clamp01(1 - t / kContinueSeconds);
        // Rounds up to the second in progress: 4.98 shows 5 and 0.5 shows 1. A slightly negative
        // rest still shows 1, and the 0 is written after the loop.
        const int digit = static_cast<int>(t) + 1;
        SetText(txtContinueTime, std::to_string(digit));
        if (digit <= kShowNoAtDigit && !IsShown(btnNo)) SetShown(btnNo, true);
        co_await engine::NextFrame{};
        // Frame times summed in floats fall short of the five seconds by a rounding error.
        if (t <= 1e-4f) break;
    }
    SetText(txtContinueTime, "0");
    // The No button closes the offer without stopping this routine, so the test keeps the end of
    // the run from being announced twice.
    if (!_IsOpen(offer)) co_return;
    // Closed before the event goes out, so that clicks still in their animation no longer count.
    // This view also observes that event and hides itself in response.
    _CloseOffer();
    Dispatcher::Instance().Notify("GameOverShowView", m_OverArgs);
}

void GameView::OnbtnYesClick(engine::Transform* t) {
    // The number is taken at the click and checked after the animation, because the countdown can
    // run out in between.
    ClickScaleAni(t, [this, offer = m_openOffer] {
        PlayBtnClickSound("ui_button");
        if (!_IsOpen(offer)) return;
        SendLogin(LoginType::Selectcontinue);
        // Holds the countdown while the video is up, since that routine subtracts deltaTime.
        // OnContinueReward sets the scale back to 1.
        engine::Time::SetTimeScale(0);
        SDKMgr::ShowRewardedVideo(
            "reward_continue",
            WhileAlive(this, [this, offer](const std::string& placement, int code, bool rewarded) {
                OnContinueReward(placement, code, rewarded, offer);
            }));
    });
}

void GameView::OnContinueReward(const std::string&, int callbackType, bool rewarded, int offer) {
    // Other codes do not settle the request, so time stays stopped until one of these two arrives.
    if (callbackType != SDKMgr::kAdShown && callbackType != SDKMgr::kAdNotAvailable) return;
    // Comes before the tests below so that a refused, unrewarded or outdated result also sets time
    // going again.
    engine::Time::SetTimeScale(1);
    // Unavailable or not watched to the end: the countdown goes on from where it stood.
    if (callbackType != SDKMgr::kAdShown || !rewarded || !_IsOpen(offer)) return;
    // From here on the countdown and the No button find the offer closed and cannot end the run
    // that is being continued.
    _CloseOffer();
    engine::Log::Debug("ContinueGame");
    // Precedes the label updates, so that they show the values this call leaves in the model.
    if (ClimbManager* world = ClimbManager::GetInstance()) world->ContinueGame();
    PlayerModel& player = PlayerModel::Instance();
    player.SetUseContinue(player.UseContinue() + 1);
    SoundManager::Instance().PlayAudio("ui_continue");
    SetText(txtLifeNum, std::to_string(player.LifeNum()));
    UpdatePropNum(); // a lucky box before the offer may have added some
    SetShown(m_Game, true);
    SetShown(m_Continue, false);
    // The continue is received and spent at once: one record for both reports.
    const auto fuhuo = Prop(PropType::Fuhuo, PropSource::AD, 1);
    Dispatcher::Instance().Notify(EventName::GetProp, fuhuo);
    Dispatcher::Instance().Notify(EventName::UseProp, fuhuo);
    // Without this the routine would go on writing its digits and could show the No button again
    // on the hidden panel.
    StopRoutine(m_countdown);
}

void GameView::OnbtnNoClick(engine::Transform* t) {
    ClickScaleAni(t, [this, offer = m_openOffer] {
        PlayBtnClickSound("ui_button");
        // The countdown ends in the same two steps. Whichever comes first closes the offer, and
        // the other then stops at its own check.
        if (!_IsOpen(offer)) return;
        _CloseOffer();
        Dispatcher::Instance().Notify("GameOverShowView", m_OverArgs);
    });
}

// --- the lucky box ---

void GameView::GameOverShowLuckyBox(const PayloadPtr& obj) {
    m_OverArgs = PayloadCast<OverArgs>(obj, "GameOverShowLuckyBox");
    SetShown(m_Game, false);
    SetShown(LuckyBox, true);
    const int offer = _OpenOffer();
    // The routine gets the number of this opening, so that its delayed button belongs to this box
    // alone.
    StartRoutine(_ShowNoThankLater(offer));
    for (const auto& btn : {btnGetLuckyBox, btnNoThank})
        if (engine::Button* b = btn.Get()) b->onClick.RemoveAllListeners();
    RegBtnClick(btnGetLuckyBox.Get(), [this](engine::Transform* t) { OnbtnGetLuckyBoxClick(t); });
    RegBtnClick(btnNoThank.Get(), [this](engine::Transform* t) { OnbtnNoThankClick(t); });

    const GameManager& gm = GameManager::Instance();
    // The result is kept because both button handlers look up the reward again from boxItem.
    boxItem = RollLuckyBox(engine::Random::Range(0, 100), gm.luckyboxA, gm.luckyboxB);
    const LuckyBoxReward* reward = LuckyBoxRewardFor(boxItem);
    // Given as soon as the box opens, before any button is pressed. Declining keeps this amount,
    // and the video adds to it.
    Grant(reward->prop, reward->now);
    SDKMgr::TrackEvent(reward->shownEvent, "");
    // Stone has its own picture; any other prop type falls back to the banana.
    const engine::Sprite& picture = reward->prop == PropType::Stone ? stone : banana;
    for (const auto& image : {imgSprite0, imgSprite1})
        if (engine::Image* i = image.Get()) i->sprite = picture;
    SetText(txtLuckyBoxNum, reward->txtNum);
    SetText(txtLuckyBoxRewardNum, reward->txtRewardNum);
}

engine::Routine GameView::_ShowNoThankLater(int offer) {
    co_await engine::WaitSeconds{kNoThankDelay};
    // The player may have taken the video reward during the wait, and a closed box must not get
    // its decline button.
    if (_IsOpen(offer)) SetShown(btnNoThank, true);
}

// The offer's number is captured when the video is requested and checked in OnReward when the
// result arrives. Unlike the continue offer, this handler does not stop time.
void GameView::OnbtnGetLuckyBoxClick(engine::Transform*) {
    const LuckyBoxReward* reward = LuckyBoxRewardFor(boxItem);
    SDKMgr::TrackEvent("event_reward_luckybox", "");
    SDKMgr::ShowRewardedVideo(
        reward ? reward->placement : "",
        WhileAlive(this, [this, offer = m_openOffer](const std::string& placement, int code, bool rewarded) {
            OnReward(placement, code, rewarded, offer);
        }));
}

void GameView::OnReward(const std::string&, int callbackType, bool rewarded, int offer) {
    // A video that is unavailable or not watched to the end leaves the box open, so the player can
    // try again or decline.
    if (callbackType != SDKMgr::kAdShown || !rewarded || !_IsOpen(offer)) return;
    // Closed before anything is granted, so a second report for the same offer cannot grant it
    // twice.
    _CloseOffer();
    const LuckyBoxReward* reward = LuckyBoxRewardFor(boxItem);
    ClaimArgs claim;
    int giftType = 0;
    if (reward) {
        // Comes on top of the `now` amount from the opening, and one potato is added whatever the
        // box held.
        Grant(reward->prop, reward->videoMain);
        Grant(PropType::Protato, 1);
        claim = reward->claim;
        giftType = reward->videoGiftType;
        // The reported quantity is its own value in the reward record and is not worked out from
        // videoMain.
        SendGetProp(reward->prop, PropSource::luckyboxShowAD, reward->videoGetPropQuantity);
        SendGetProp(PropType::Protato, PropSource::luckyboxShowAD, 1);
    }
    // The cast gives null if no page opened or the page is of another type; both cases take the
    // direct route below.
    auto* page = dynamic_cast<ClaimView*>(OpenUI("ClaimView", true));
    if (page) page->Show(claim);
    SendGift(giftType);
    // The claim page may stay open for a while, so the step that follows is bound to the life of
    // this view.
    auto next = WhileAlive(this, [this] { _LeaveLuckyBox(); });
    // Without its page the claim cannot wait for the player: the run goes on at once.
    if (page)
        page->action = next;
    else
        next();
}

void GameView::OnbtnNoThankClick(engine::Transform* t) {
    ClickScaleAni(t, [this, offer = m_openOffer] {
        PlayBtnClickSound("ui_button");
        if (!_IsOpen(offer)) return;
        _CloseOffer();
        const LuckyBoxReward* reward = LuckyBoxRewardFor(boxItem);
        // Only reports the amount granted when the box opened; adding it to the stock here would
        // count it twice.
        if (reward) SendGetProp(reward->prop, PropSource::LuckyboxNoAD, reward->now);
        SendGift(reward ? reward->declinedGiftType : 0);
        _LeaveLuckyBox();
    });
}

void GameView::_LeaveLuckyBox() {
    SetShown(LuckyBox, false);
    // Without arguments there is no result to pass on, so the box just closes.
    if (!m_OverArgs) return;
    // A won run goes straight to its end. A lost one gets the continue offer next, which this same
    // view opens as observer of that event, with the same arguments.
    Dispatcher::Instance().Notify(m_OverArgs->isWin ? "GameOverShowView" : "GameOverShowContinue",
                                  m_OverArgs);
}

} // namespace game
