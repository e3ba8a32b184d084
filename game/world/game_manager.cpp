/*
 * Each action here reads or changes the singleton data models and then tells the rest of the game
 * through Dispatcher. The three props share one path, UseProp, steered by a small record of member
 * pointers: check the stock, take one, report, act in the climbing world, then send two events.
 * The end of a run is turned into one of three event names, of which GameScene observes
 * "GameOverShowView".
 */
#include "game/world/game_manager.h"

#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/world/climb_manager.h"

#include "engine/base/log.h"
#include "engine/object/scene_manager.h"

#include <stdexcept>

namespace game {

// What differs between the three props.
struct GameManager::PropUse {
    // UseProp calls owned before take, so take runs only with a stock above 0.
    int (PlayerModel::*owned)() const;
    void (PlayerModel::*take)();
    const char* debugLine;
    void (ClimbManager::*carryOut)();
    LoginType loginType;
    PropType item;
};

int GameManager::GetCurrentLevelID() const {
    return LevelModel::Instance().CurrentLevel().ID();
}

int GameManager::GetCurrentHeroID() const {
    return HeroModel::Instance().CurrentHero().ID();
}

int GameManager::CurrentLife() const {
    return PlayerModel::Instance().LifeNum();
}

bool GameManager::IsDie() {
    PlayerModel& player = PlayerModel::Instance();
    // From 3 lives the event carries 2 and the result is false. From 1 life it carries 0 and the
    // result is true, with 1 stored again afterwards.
    player.SetLifeNum(player.LifeNum() - 1);
    Dispatcher::Instance().Notify("UpdateLife", Dispatcher::Param::Of(player.LifeNum()));
    const bool over = player.LifeNum() <= 0;
    if (over) player.SetLifeNum(1); // every new game starts with at least one life
    // Reported after the reset, so the record of a finished game holds 1 life and not 0.
    Report();
    engine::Log::Debug("IsDie:{}", over ? "True" : "False");
    return over;
}

bool GameManager::UseProp(const PropUse& prop) {
    PlayerModel& player = PlayerModel::Instance();
    if ((player.*prop.owned)() <= 0) return false;
    (player.*prop.take)();
    Report();
    engine::Log::Debug("{}", prop.debugLine);
    // The manager can be null, in which case there is no world to act in and only the effect is
    // skipped.
    if (ClimbManager* world = ClimbManager::GetInstance()) (world->*prop.carryOut)();

    auto login = std::make_shared<LoginArgs>();
    login->loginType = prop.loginType;
    Dispatcher::Instance().Notify(EventName::LOGIN, login);

    auto use = std::make_shared<PropArgs>();
    use->checkpointId = GetCurrentLevelID();
    use->itemId = static_cast<int32_t>(prop.item);
    use->itemType = static_cast<int32_t>(prop.item);
    use->sourceId = static_cast<int32_t>(PropSource::AD);
    use->quantity = 1;
    Dispatcher::Instance().Notify(EventName::UseProp, use);
    return true;
}

bool GameManager::UseBanana() {
    return UseProp({&PlayerModel::BananaNum, &PlayerModel::UseBanana, "使用香蕉", &ClimbManager::UseBanana,
                    LoginType::UseBanana, PropType::Banana});
}

bool GameManager::UsePotato() {
    return UseProp({&PlayerModel::PotatoNum, &PlayerModel::UsePotato, "使用番薯", &ClimbManager::UseFly,
                    LoginType::UseProto, PropType::Protato});
}

bool GameManager::UseStone() {
    return UseProp({&PlayerModel::StoneNum, &PlayerModel::UseStone, "使用石头", &ClimbManager::UseStone,
                    LoginType::UseStone, PropType::Stone});
}

bool GameManager::SpawnLuckyBox() const {
    // GameScene::OnAwake raises the count before this is asked in a game, so the current game is
    // included: true for counts 3, 6 and 9, false for 4.
    return UserModel::Instance().GameTimes() % 3 == 0;
}

void GameManager::LoadGame() {
    engine::SceneManager::LoadScene("GameScene");
}

void GameManager::GameOver(std::shared_ptr<OverArgs> overArgs) {
    if (!overArgs) throw std::invalid_argument("GameManager::GameOver needs the OverArgs of the ended run");
    // The name is chosen before the call below, because overArgs is empty once it has been moved
    // into the payload.
    const char* name = overArgs->luckyBox ? "GameOverShowLuckyBox"
                       : overArgs->isWin  ? "GameOverShowView"
                                          : "GameOverShowContinue";
    Dispatcher::Instance().Notify(name, std::move(overArgs));
}

void GameManager::Report() {
    Dispatcher::Instance().Notify(EventName::Report);
}

void GameManager::SetGift(int showABC, float b, float c) {
    showA = showABC;
    b_Gift = b;
    c_Gift = c;
}

void GameManager::SetLuckyBox(float a, float b, float c) {
    luckyboxA = a;
    luckyboxB = b;
    luckyboxC = c;
}

} // namespace game
