/*
 * Holds the player's saved record and moves it between the live models and JSON text. A new record
 * gets starting values from Init; SaveData then overwrites most of them with what UserModel,
 * PlayerModel and LevelModel hold, and ToJson writes the result. FromJson goes the other way but
 * fills just the record: it does not push anything back into the models. ToJson therefore gives
 * the models' current state only after SaveData has been called.
 */
#include "game/data/game_info_data.h"

#include "game/data/date_time.h"
#include "game/data/json_mapper.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"

#include "engine/device/device.h"

namespace game {

GameInfoData::GameInfoData() {
    Init();
}

// Asks LevelModel for the level count, so constructing a record, even inside FromJson, needs that
// model to be available.
void GameInfoData::Init() {
    m_DeviceID = engine::SystemInfo::deviceUniqueIdentifier();
    m_LastOpenTime = DateTime::Now().ToString();
    m_CrateTime = DateTime::Now().ToString();
    BananaNum = PotatoNum = StoneNum = 0;
    BananaGetNum = PotatoGetNum = StoneGetNum = 0;
    BananaUseNum = PotatoUseNum = StoneUseNum = 0;
    LifeNum = 1;
    const int levels = LevelModel::Instance().LevelCount();
    // One entry per level of this device. 0 is what SaveData writes for a locked level, so a new
    // record starts with its levels locked.
    levelLocked.assign(static_cast<size_t>(levels), 0);
    levelComplete.assign(static_cast<size_t>(levels), 0);
}

// Leaves LastOpenTime alone: it keeps the time set by Init or read by FromJson. The creation time,
// in contrast, is replaced by UserModel's.
void GameInfoData::SaveData() {
    m_DeviceID = engine::SystemInfo::deviceUniqueIdentifier();
    m_CrateTime = UserModel::Instance().CrateTime().ToString();
    const PlayerModel& p = PlayerModel::Instance();
    BananaNum = p.BananaNum();
    PotatoNum = p.PotatoNum();
    StoneNum = p.StoneNum();
    LifeNum = p.LifeNum();
    BananaGetNum = p.BananaGetNum();
    PotatoGetNum = p.PotatoGetNum();
    StoneGetNum = p.StoneGetNum();
    BananaUseNum = p.BananaUseNum();
    PotatoUseNum = p.PotatoUseNum();
    StoneUseNum = p.StoneUseNum();
    UseContinue = p.UseContinue();
    const auto& levels = LevelModel::Instance().LevelList();
    // A record read from the server may carry arrays of another length: only positions that name
    // a level of this device are filled.
    for (size_t i = 0; i < levelLocked.size() && i < levels.size(); ++i)
        levelLocked[i] = levels[i].Locked() ? 0 : 1;
    // Bounded separately, because the two arrays may differ in length from each other as well.
    // With 20 levels, an array of 15 gets 15 entries and does not grow; in one of 25, the last
    // five keep the values they had.
    for (size_t i = 0; i < levelComplete.size() && i < levels.size(); ++i)
        levelComplete[i] = levels[i].Complete() ? 0 : 1;
}

// The keys must match those in FromJson letter for letter, "CrateTime" included; a key changed on
// one side breaks reading of records already stored.
std::string GameInfoData::ToJson() const {
    JsonMapper::Json j = JsonMapper::Json::object();
    j["DeviceID"] = m_DeviceID;
    j["CrateTime"] = m_CrateTime;
    j["LastOpenTime"] = m_LastOpenTime;
    j["BananaNum"] = BananaNum;
    j["PotatoNum"] = PotatoNum;
    j["StoneNum"] = StoneNum;
    j["BananaGetNum"] = BananaGetNum;
    j["PotatoGetNum"] = PotatoGetNum;
    j["StoneGetNum"] = StoneGetNum;
    j["BananaUseNum"] = BananaUseNum;
    j["PotatoUseNum"] = PotatoUseNum;
    j["StoneUseNum"] = StoneUseNum;
    j["UseContinue"] = UseContinue;
    j["LifeNum"] = LifeNum;
    j["levelLocked"] = levelLocked;
    j["levelComplete"] = levelComplete;
    return JsonMapper::Write(j);
}

GameInfoData GameInfoData::FromJson(std::string_view text) {
    // The constructor has run Init, so a field that the reader does not assign keeps its starting
    // value.
    GameInfoData r;
    using J = JsonMapper::Json;
    // These helpers return setters that hold a reference to a field of r, not a copy. They work
    // because r outlives the Read call that uses them.
    auto integer = [](int32_t& field) {
        return [&field](const J& v, const std::string& where) { field = JsonMapper::ToInt(v, where); };
    };
    auto array = [](std::vector<int32_t>& field) {
        // Replaces the whole vector, so its length comes from the text and no longer from this
        // device's level count.
        return [&field](const J& v, const std::string& where) { field = JsonMapper::ToIntArray(v, where); };
    };
    auto textMember = [](std::string& field) {
        return [&field](const J& v, const std::string& where) { field = JsonMapper::ToText(v, where); };
    };
    JsonMapper::Read(text, "GameInfoData",
                     {{"DeviceID", textMember(r.m_DeviceID)},
                      {"CrateTime", textMember(r.m_CrateTime)},
                      {"LastOpenTime", textMember(r.m_LastOpenTime)},
                      {"BananaNum", integer(r.BananaNum)},
                      {"PotatoNum", integer(r.PotatoNum)},
                      {"StoneNum", integer(r.StoneNum)},
                      {"BananaGetNum", integer(r.BananaGetNum)},
                      {"PotatoGetNum", integer(r.PotatoGetNum)},
                      {"StoneGetNum", integer(r.StoneGetNum)},
                      {"BananaUseNum", integer(r.BananaUseNum)},
                      {"PotatoUseNum", integer(r.PotatoUseNum)},
                      {"StoneUseNum", integer(r.StoneUseNum)},
                      {"UseContinue", integer(r.UseContinue)},
                      {"LifeNum", integer(r.LifeNum)},
                      {"levelLocked", array(r.levelLocked)},
                      {"levelComplete", array(r.levelComplete)}});
    return r;
}

} // namespace game
