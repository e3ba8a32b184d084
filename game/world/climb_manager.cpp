/*
 * Builds the climbing level and then runs it frame by frame. Start reads the level's data, stacks
 * the scenery and pillar from the bottom up, adds the climber, branches and box, and lets play
 * begin after a delay. From then on Update tests for the win, launches the bird and steers the
 * monkey, while hits come in through TryPlayerDie and ContinueGame. m_curHeight is the shared
 * measure: it grows as pillar pieces are added and afterwards serves as the pillar top for the win
 * line, progress and sky movement. m_isPlaying gates Update, and m_isOver keeps a finished run
 * from ending twice.
 */
#include "game/world/climb_manager.h"

#include "game/actors/dead_component.h"
#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/actors/player_controller.h"
#include "game/actors/prop_target.h"
#include "game/actors/sound_manager.h"
#include "game/core/climb_level_data.h"
#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/world/branch_manager.h"
#include "game/world/camera_adapter.h"
#include "game/world/follow_target.h"
#include "game/world/game_manager.h"
#include "game/world/scenery.h"
#include "game/world/world_scale.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kDigitWidth = 56;    // pixels of one digit in the ruler strip
constexpr float kNumberX = -2.2f;    // ruler numbers, left of the pillar's right edge
constexpr float kTensOffset = -0.5f; // the tens digit half a unit left of the units digit
constexpr float kBottomFirstMark = 5.41f;
constexpr float kMonkeyNear = 10 * kMetre;
constexpr float kMonkeyFar = 15 * kMetre;
constexpr float kMonkeyStartsAt = 5 * kMetre;
// Must equal the sum of the waits in _ShowBird (1.5 + 1.5 + 5), so that the flight and the
// "showing" flag end together.
constexpr float kBirdTime = 8.0f;
} // namespace

// A template or layer left unset by the scene file is reported by an EngineError at the place that
// needs it, not here.
void ClimbManager::Fields(engine::FieldList& f) {
    f.Add("m_frontLayer", &ClimbManager::m_frontLayer)
        .Add("m_background", &ClimbManager::m_background)
        .Add("m_playerTemplates", &ClimbManager::m_playerTemplates)
        .Add("m_monkeyTemplate", &ClimbManager::m_monkeyTemplate)
        .Add("m_stoneTemplate", &ClimbManager::m_stoneTemplate)
        .Add("m_bananaTemplate", &ClimbManager::m_bananaTemplate)
        .Add("m_boxTemplate", &ClimbManager::m_boxTemplate);
}

// The component is freed with its scene; callers that outlive it (GameManager) must not reach it.
void ClimbManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

engine::Transform* ClimbManager::FrontLayer() const {
    engine::GameObject* layer = m_frontLayer.Get();
    if (!layer) throw engine::EngineError("ClimbManager has no m_frontLayer");
    return &layer->transform();
}

// _InitData has to come first: the construction steps read m_size, m_curHeight and m_indexEnv,
// which it sets.
void ClimbManager::Start() {
    _InitData();
    _InitUI();
    StartRoutine(_StartDelay());
}

// --- construction ---

void ClimbManager::_InitData() {
    const int level = GameManager::Instance().GetCurrentLevelID();
    if (level <= 4)
        m_indexEnv = 1;
    else if (level <= 9)
        m_indexEnv = 2;
    else if (level <= 14)
        m_indexEnv = 3;
    else {
        // From level 15 on a level keeps the set it was first given.
        const std::string key = "s_c_" + std::to_string(level);
        m_indexEnv = engine::Prefs::GetInt(key, engine::Random::Range(1, 4));
        engine::Prefs::SetInt(key, m_indexEnv);
    }

    const ClimbLevelData table("ClimbLevelData.txt");
    const std::string section = std::to_string(level);
    m_size = CameraAdapter::GetInstance()->m_size;
    // The pillar starts at the view's bottom edge; _CreateOnePillars raises this value piece by
    // piece until it is the world height of the pillar's top.
    m_curHeight = -m_size;
    m_intGameHeight = table.GetHeight(section);
    m_showBirdTime = table.GetBird(section);

    engine::GameObject* bird = engine::GameObject::Find("FrontLayer/Bird");
    if (!bird) throw engine::EngineError("the game scene has no \"FrontLayer/Bird\"");
    m_goBird = bird;
    // Parked ten units beyond the right edge, out of view, until the first fly-by.
    bird->transform().SetPosition({CameraAdapter::GetInstance()->m_maxX + 10, 0, 0});
    m_isShowingBird = false;
    m_haveCreateMonkey = false;
}

// The order matters. The two ruler textures must be loaded before any pillar piece, since each
// piece draws its own marks and numbers. Bottom, middle and top stack on one another through
// m_curHeight. The climber comes before the branches, whose cycles read its position, and the box
// comes last because its height depends on the finished pillar.
void ClimbManager::_InitUI() {
    m_metre = scenery::LoadTexture("ClimbSceneTextures/img_mishu");
    _CreateNum();
    _CreateGround();
    _CreateBaseGround();
    _CreateBackground();
    _CreateBottom();
    _CreateMiddle();
    _CreateTop();
    _CreatePlayer();
    _CreateBranchs();
    if (GameManager::Instance().SpawnLuckyBox()) _CreateLuckBox();
}

void ClimbManager::_CreateNum() {
    m_textureNum = scenery::LoadTexture("ClimbSceneTextures/img_biaochi");
}

void ClimbManager::_CreateGround() {
    auto texture = scenery::LoadTexture("ClimbSceneTextures/bg" + std::to_string(m_indexEnv) + "_ground");
    scenery::CreateSprite(gameObject()->name(), FrontLayer(), engine::Sprite::Create(texture, {0.5f, 0}),
                          Z_ORDER_GROUND, {0, -m_size, 0});
}

void ClimbManager::_CreateBaseGround() {
    auto texture = scenery::LoadTexture("ClimbSceneTextures/baseground");
    scenery::CreateSprite("baseground", FrontLayer(), engine::Sprite::Create(texture, {0.5f, 0}),
                          Z_ORDER_BASE_GROUND, {0, -m_size, 0});
}

void ClimbManager::_CreateBackground() {
    auto texture = scenery::LoadTexture("ClimbSceneTextures/bg" + std::to_string(m_indexEnv) + "_sky");
    engine::GameObject* background = m_background.Get();
    if (!background) throw engine::EngineError("ClimbManager has no m_background");
    // Only the bottom strip, stretched: the plain sky below the drawn one.
    const engine::Sprite strip =
        engine::Sprite::Create(texture, {0, 0, float(texture->width()), 100}, {0.5f, 0});
    scenery::CreateSprite("bg_1", &background->transform(), strip, Z_ORDER_BACKGROUND, {0, -m_size, 0},
                          {1, 10, 1});
    // The strip is drawn at ten times its height, so it counts tenfold here. The whole picture is
    // added below, and GetBackgroundMovePercent uses the total as the sky's height.
    m_bgHeight = strip.size().y * 10;
    const engine::Sprite whole = engine::Sprite::Create(texture, {0.5f, 0});
    scenery::CreateSprite("bg_2", &background->transform(), whole, Z_ORDER_BACKGROUND,
                          {0, 10 - m_size - 0.5f, 0});
    m_bgHeight += whole.size().y;
}

void ClimbManager::_CreateBottom() {
    _CreateOnePillars("ClimbSceneTextures/PillarsBottom" + std::to_string(m_indexEnv), "pillar_bottom", 2,
                      kBottomFirstMark);
}

void ClimbManager::_CreateMiddle() {
    // The bottom piece covers two metres and the top piece one, which leaves height - 3 for the
    // middle. It is filled with five-metre pieces first and single metres after: a height of 20
    // gives 17, so three fives and two ones, and 2 + 15 + 2 + 1 = 20. With a height of 3 or less
    // there are no middle pieces.
    const int middle = m_intGameHeight - 3;
    const int fives = middle / 5;
    for (int i = 0; i < fives; ++i)
        _CreateOnePillars("ClimbSceneTextures/PillarsCycle" + std::to_string(m_indexEnv),
                          "pillar_middle_5_" + std::to_string(i), 5, 0);
    for (int i = 0; i < middle - 5 * fives; ++i)
        _CreateOnePillars("ClimbSceneTextures/PillarsOne" + std::to_string(m_indexEnv),
                          "pillar_middle_1_" + std::to_string(i), 1, 0);
}

void ClimbManager::_CreateTop() {
    _CreateOnePillars("ClimbSceneTextures/PillarsTop" + std::to_string(m_indexEnv), "PillarsTop", 1, 0);
}

// Adds one pillar piece on top of those already built. The sprite's pivot is its bottom right
// corner, so it lines up with the view's right edge and stands on m_curHeight, which then moves up
// by the sprite's height. `occpyLength` is the number of metre marks on the piece, and
// `metreOffsetY` lifts the first of them above the piece's lower edge.
void ClimbManager::_CreateOnePillars(const std::string& picName, const std::string& name, int occpyLength,
                                     float metreOffsetY) {
    auto texture = scenery::LoadTexture(picName);
    const engine::Sprite sprite = engine::Sprite::Create(texture, {1, 0});
    engine::GameObject* piece = scenery::CreateSprite(name, FrontLayer(), sprite, Z_ORDER_PILLARS,
                                                      {CameraAdapter::GetInstance()->m_maxX, m_curHeight, 0});
    m_curHeight += sprite.size().y;
    const engine::Sprite mark = engine::Sprite::Create(m_metre, {1, 0});
    for (int i = 0; i < occpyLength; ++i) {
        const float y = static_cast<float>(i) * kMetre + metreOffsetY;
        scenery::CreateSprite(name, &piece->transform(), mark, Z_ORDER_METRE, {0, y, 0});
        // Runs on across calls, so the numbering continues from piece to piece: the bottom piece
        // gets 1 and 2, and the next starts at 3.
        ++m_intHeight;
        _GetNumSprite(m_intHeight, {kNumberX, y, 0}, &piece->transform());
    }
}

// Draws a number digit by digit from the ruler strip. Digit d is cut out at d * kDigitWidth
// pixels, so 7 starts at pixel 392. The units digit stands at `pos` and higher places go left in
// steps of half a unit: for 123 the 3 is at 0, the 2 at -0.5 and the 1 at -1. Below 10 the loop
// does not run, so no leading zero appears.
void ClimbManager::_GetNumSprite(int num, engine::Vector3 pos, engine::Transform* parent) {
    const float height = static_cast<float>(m_textureNum->height());
    auto digit = [&](int d, engine::Vector3 at) {
        const engine::Sprite s =
            engine::Sprite::Create(m_textureNum, {d * kDigitWidth, 0, kDigitWidth, height}, {0, 0});
        scenery::CreateSprite("num", parent, s, Z_ORDER_NUMBER, at);
    };
    digit(num % 10, pos);
    // The strip holds ten digits: a number of 100 or more gets a digit per place.
    for (int rest = num / 10, place = 1; rest > 0; rest /= 10, ++place)
        digit(rest % 10, pos + engine::Vector3{kTensOffset * static_cast<float>(place), 0, 0});
}

void ClimbManager::_CreatePlayer() {
    const int hero = GameManager::Instance().GetCurrentHeroID();
    // Hero 2 uses template 0; other ids are used directly as the index. A negative id becomes a
    // huge size_t and is caught by the range check below.
    const size_t index = hero == 2 ? 0 : static_cast<size_t>(hero);
    if (index >= m_playerTemplates.size() || !m_playerTemplates[index])
        throw engine::EngineError("ClimbManager has no climber template for hero " + std::to_string(hero));
    const float maxX = CameraAdapter::GetInstance()->m_maxX;
    m_player = engine::GameObject::Instantiate(*m_playerTemplates[index], {maxX - 5.5f - 0.5f, 2 - m_size, 0},
                                               0, FrontLayer());
    // The camera and the sky both track the climber, so both need it as target once it exists.
    // Where a follow component is absent, that part simply stays still.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* follow = camera->GetComponent<CameraFollow>()) follow->SetTarget(m_player);
    if (engine::GameObject* background = m_background.Get())
        if (auto* follow = background->GetComponent<BackgroundFollow>()) follow->SetTarget(m_player);
}

void ClimbManager::_CreateBranchs() {
    BranchManager* branches = BranchManager::GetInstance();
    if (!branches) throw engine::EngineError("the game scene has no BranchManager");
    branches->CreateAllBranch(m_indexEnv);
}

void ClimbManager::_CreateLuckBox() {
    m_haveCollideLuckBox = false;
    if (!m_boxTemplate) throw engine::EngineError("ClimbManager has no m_boxTemplate");
    // Half of m_curHeight, the pillar top's height in the world, so the pillar must be complete by
    // now.
    engine::GameObject::Instantiate(*m_boxTemplate, {1, m_curHeight * 0.5f, 0}, 0, FrontLayer());
}

// The share of the climber's height by which the sky moves. With a sky of 30, a half view of 10
// and a pillar top at 90 it is 1 - 10 / 100 = 0.9: over a climb of 100 units the sky falls back by
// 10, exactly the part of it that does not fit in the view.
float ClimbManager::GetBackgroundMovePercent() const {
    return 1 - (m_bgHeight - 2 * m_size) / (m_curHeight + m_size);
}

// --- the run ---

engine::Routine ClimbManager::_StartDelay() {
    co_await engine::WaitSeconds{kStartDelay};
    m_isPlaying = true;
}

void ClimbManager::Update() {
    if (!m_isPlaying || !m_player) return;
    _CheckWin();
    _CaculateShowBird();
    _UpdateMonkeyAndProgress(); // also in the frame in which the run is won
}

// While the climber is marked dead it may be flying through the air, so the position stored by
// SetPlayerDiePos stands in for its real one. Without a climber the height is 0.
float ClimbManager::ClimbedY() const {
    const engine::GameObject* player = m_player.Get();
    if (!player) return 0;
    if (const auto* dead = player->GetComponent<DeadComponent>(); dead && dead->IsDead())
        return m_playerDiePos.y;
    return player->transform().position().y;
}

// A knock-back throws the climber 8 units up: that is no climbing, so it never wins the level.
bool ClimbManager::_CheckWin() {
    if (ClimbedY() < m_curHeight - kWinLineBelowTop) return false;
    engine::Log::Debug("Win Win win!!");
    m_player->GetComponent<PlayerController>()->Play(PlayerState::Victory);
    if (MonkeyController* monkey = m_monkeyController.Get()) monkey->Play(MonkeyState::None);
    // Stopping play keeps Update from finding the win again in the next frame, and m_isOver makes
    // a later hit return from TryPlayerDie before it can cost a life.
    m_isPlaying = false;
    m_isOver = true;
    Dispatcher::Instance().Notify("StopCalcTime");
    StartRoutine(_GameOver(true, 1.5f));
    return true;
}

void ClimbManager::_CaculateShowBird() {
    if (m_curShowBirTime >= m_showBirdTime || m_isShowingBird) return;
    // Spreads the fly-bys evenly below the win line. With two fly-bys and the line at 100, they
    // fall due at 1/4 and 2/4 of the way, so at 25 and 50. The divisor is the count plus two,
    // which keeps the last one well clear of the finish.
    const float due = static_cast<float>(m_curShowBirTime + 1) / static_cast<float>(m_showBirdTime + 2) *
                      (m_curHeight - kWinLineBelowTop);
    if (ClimbedY() < due) return;
    StartRoutine(_ShowBird());
    // Counted even if the bird is already gone and the routine ends at once; otherwise the same
    // fly-by would be started again in each following frame.
    ++m_curShowBirTime;
}

engine::Routine ClimbManager::_ShowBird() {
    engine::GameObject* bird = m_goBird.Get();
    // The bird is an obstacle: once it has hit the climber it is gone, and later fly-bys have no bird.
    if (!bird) co_return;
    SoundManager::Instance().PlayAudio("vo_bird");
    m_isShowingBird = true;
    const float maxX = CameraAdapter::GetInstance()->m_maxX;
    const engine::Camera* camera = engine::Camera::main();
    // The camera's height is taken once, at the start; the bird does not follow the view while it
    // flies.
    const float cameraY = camera ? camera->transform()->position().y : 0;
    const engine::Vector3 from{maxX + 10, cameraY + 4, 0};
    bird->transform().SetPosition(from);
    // With the view 10.8 wide, maxX is 5.4: the bird goes from x = 15.4 to -11.6, off screen at
    // both ends, and rises four units on the way.
    engine::tweens::DOMove(bird->transform(), from + engine::Vector3{-5 * maxX, 4, 0}, kBirdTime);
    co_await engine::WaitSeconds{1.5f};
    SoundManager::Instance().PlayAudio("vo_bird");
    co_await engine::WaitSeconds{1.5f};
    SoundManager::Instance().PlayAudio("vo_bird");
    co_await engine::WaitSeconds{5.0f};
    m_isShowingBird = false;
}

// Publishes how far the climber (HeroF) and the monkey (XinxinF) have come, and sends the monkey
// off once. Both values use the same formula, measured from the view's bottom edge, so they can be
// compared directly.
void ClimbManager::_UpdateMonkeyAndProgress() {
    GameManager& gm = GameManager::Instance();
    const float y = ClimbedY();
    gm.HeroF = (m_size + y) / m_curHeight;
    engine::GameObject* monkey = m_goMonkey.Get();
    if (!m_haveCreateMonkey) {
        if (std::abs(y + m_size) > kMonkeyStartsAt) {
            StartRoutine(_WaitAndCreateMonkey());
            // Set here and not in the routine, which first waits: the next frame must not start a
            // second monkey.
            m_haveCreateMonkey = true;
        }
        gm.XinxinF = 0;
    } else if (monkey) {
        const float monkeyY = monkey->transform().position().y;
        gm.XinxinF = (m_size + monkeyY) / m_curHeight;
        // The distance has no sign, so a monkey above the climber gets the same speed as one
        // equally far below. At exactly ten metres it still crawls; at exactly fifteen it already
        // races.
        const float d = std::abs(y - monkeyY);
        // The monkey crawls when it is close and races when it has fallen far behind.
        const float speed = d <= kMonkeyNear ? 0.37f : d < kMonkeyFar ? 0.6f : 1.8f;
        if (MonkeyController* controller = m_monkeyController.Get()) controller->SetSpeed(speed);
    } else {
        // The monkey is either still waiting to be created or has been destroyed, so it has no
        // progress to show.
        gm.XinxinF = 0;
    }
}

engine::Vector3 ClimbManager::MonkeySpawn() const {
    return {CameraAdapter::GetInstance()->m_maxX - 5.5f, 2 - m_size, 0};
}

engine::Routine ClimbManager::_WaitAndCreateMonkey() {
    co_await engine::WaitSeconds{0.01f};
    if (!m_monkeyTemplate) throw engine::EngineError("ClimbManager has no m_monkeyTemplate");
    engine::GameObject* monkey =
        engine::GameObject::Instantiate(*m_monkeyTemplate, MonkeySpawn(), 0, FrontLayer());
    m_goMonkey = monkey;
    m_monkeyController = monkey->GetComponent<MonkeyController>();
    co_await engine::NextFrame{}; // its step mover starts first
    // Fetched again through the reference, because the monkey may have been destroyed while the
    // routine was suspended. Past this check `monkey` can be used again.
    MonkeyController* controller = m_monkeyController.Get();
    if (!controller) co_return;
    // The goal lies a full m_curHeight above the spawn point, so it must be set before the
    // automatic climb is switched on.
    controller->SetTargetPos(monkey->transform().position() + engine::Vector3{0, m_curHeight, 0});
    controller->SetIsAuto(true);
    controller->Play(MonkeyState::Move);
}

// m_isOver is tested before IsDie is called, so a hit after the end cannot take a life. When false
// comes back the run is still open and neither flag has changed; ending it stops Update, logs the
// death with its type and starts the closing routine.
bool ClimbManager::TryPlayerDie(int dieType) {
    if (m_isOver) return true;
    if (!GameManager::Instance().IsDie()) return false;
    m_isPlaying = false;
    m_isOver = true;
    auto args = std::make_shared<PlayerDieArgs>();
    args->levelid = GameManager::Instance().GetCurrentLevelID();
    args->dieType = dieType;
    Dispatcher::Instance().Notify(EventName::LogPlayerDie, args);
    StartRoutine(_GameOver(false, 1.0f));
    return true;
}

void ClimbManager::ContinueGame() {
    // Every survived hit and every continue sends the monkey back to the foot of the pillar.
    if (engine::GameObject* monkey = m_goMonkey.Get()) {
        monkey->transform().SetLocalPosition(MonkeySpawn());
        if (MonkeyController* controller = m_monkeyController.Get()) controller->Play(MonkeyState::Move);
    }
    if (engine::GameObject* player = m_player.Get()) {
        auto* controller = player->GetComponent<PlayerController>();
        controller->Play(PlayerState::None);
        // The climber is put back before the dead flag is cleared. ClimbedY switches from the
        // stored position to the real one at that moment, and this way both are the same height.
        player->transform().SetPosition(m_playerDiePos);
        if (auto* dead = player->GetComponent<DeadComponent>()) dead->SetIsDead(false);
        controller->Play(PlayerState::Move);
    }
    if (MonkeyController* controller = m_monkeyController.Get()) controller->SetIsAuto(true);
    // Reopens both gates: Update runs again and hits count again.
    m_isPlaying = true;
    m_isOver = false;
}

// Ends the run for a win or a loss alike: halts the monkey at once, waits so the final animation
// can be seen, then passes the result to GameManager.
engine::Routine ClimbManager::_GameOver(bool isWin, float delay) {
    if (MonkeyController* monkey = m_monkeyController.Get()) monkey->SetIsAuto(false);
    co_await engine::NextFrame{};
    GameManager& gm = GameManager::Instance();
    engine::Log::Debug("stopUpTime:{}", gm.stopUpTime);
    engine::Log::Debug("Die:{}", engine::Time::time());
    if (engine::Time::time() - gm.stopUpTime < 1) {
        // The climber came out of a flight less than a second ago.
        engine::Log::Debug("Die");
        auto login = std::make_shared<LoginArgs>();
        login->loginType = LoginType::Die;
        Dispatcher::Instance().Notify(EventName::LOGIN, login);
    }
    co_await engine::WaitSeconds{delay};
    auto over = std::make_shared<OverArgs>();
    over->isWin = isWin;
    // A lost run reports where the climber was when it lost, not where the last hit threw it.
    const float y = ClimbedY();
    // Progress relative to the win line, not below 0, as a climber near the foot of the pillar can
    // have a negative height. With the line at 100, a win at 101 reports 1.01, while a loss at 101
    // is capped at 1.
    const float pro = std::max(0.0f, y / (m_curHeight - kWinLineBelowTop));
    over->pro = isWin ? pro : std::min(pro, 1.0f);
    over->luckyBox = m_haveCollideLuckBox;
    over->high = y;
    gm.GameOver(over);
    // Cleared after the result has taken its copy, so a box counts towards one result.
    m_haveCollideLuckBox = false;
}

// --- props ---

engine::GameObject* ClimbManager::DropProp(const std::shared_ptr<engine::Template>& prop) {
    SoundManager::Instance().PlayAudio("item_drop");
    if (!prop) throw engine::EngineError("ClimbManager has no template for the prop");
    const engine::Vector3 at = m_player ? m_player->transform().position() : engine::Vector3{};
    engine::GameObject* obj = engine::GameObject::Instantiate(*prop, at, 0, FrontLayer());
    if (auto* target = obj->GetComponent<PropTarget>())
        target->SetTarget(m_goMonkey); // none before the monkey
    if (auto* move = obj->GetComponent<MoveComponent>()) move->SetPlaying(true);
    return obj;
}

void ClimbManager::UseStone() {
    m_goStone = DropProp(m_stoneTemplate);
    // Reached only if the drop succeeded, since a missing template throws first.
    ++m_stonesDropped;
}

void ClimbManager::UseBanana() {
    m_goBanana = DropProp(m_bananaTemplate);
    ++m_bananasDropped;
}

// Flying needs no object in the world; it is a state of the climber, so nothing is dropped or
// counted.
void ClimbManager::UseFly() {
    SoundManager::Instance().PlayAudio("item_fly");
    if (engine::GameObject* player = m_player.Get())
        player->GetComponent<PlayerController>()->Play(PlayerState::Fly);
}

} // namespace game
