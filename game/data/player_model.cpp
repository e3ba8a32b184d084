/*
 * Holds the prop counts in memory and writes them through to the stored preferences. The
 * constructor loads each counter by key, and the setters go through Store, so the add and use
 * methods persist both counters they touch. InitByNet is the exception: it replaces the values in
 * memory only.
 */
#include "game/data/player_model.h"

#include "game/data/game_info_data.h"
#include "game/data/stored_values.h"

namespace game {

PlayerModel::PlayerModel()
    : m_BananaNum(StoredValues::GetInt("m_BananaNum", 0)),
      m_PotatoNum(StoredValues::GetInt("m_PotatoNum", 0)), m_StoneNum(StoredValues::GetInt("m_StoneNum", 0)),
      m_LifeNum(StoredValues::GetInt("m_LifeNum", 1)),
      m_BananaGetNum(StoredValues::GetInt("m_BananaGetNum", 0)),
      m_PotatoGetNum(StoredValues::GetInt("m_PotatoGetNum", 0)),
      m_StoneGetNum(StoredValues::GetInt("m_StoneGetNum", 0)),
      m_BananaUseNum(StoredValues::GetInt("m_BananaUseNum", 0)),
      m_PotatoUseNum(StoredValues::GetInt("m_PotatoUseNum", 0)),
      m_StoneUseNum(StoredValues::GetInt("m_StoneUseNum", 0)),
      m_UseContinue(StoredValues::GetInt("m_UseContinue", 0)) {}

// The setter passes its own member by reference, so one function serves all the counters. The key
// must match the one the constructor reads, or the value is lost at the next start.
void PlayerModel::Store(int& field, std::string_view key, int value) {
    field = value;
    StoredValues::SetInt(key, value);
}

void PlayerModel::AddBanana(int num) {
    SetBananaNum(m_BananaNum + num);
    SetBananaGetNum(m_BananaGetNum + num);
}

void PlayerModel::AddPotato(int num) {
    SetPotatoNum(m_PotatoNum + num);
    SetPotatoGetNum(m_PotatoGetNum + num);
}

void PlayerModel::AddStone(int num) {
    SetStoneNum(m_StoneNum + num);
    SetStoneGetNum(m_StoneGetNum + num);
}

// With 3 owned and 5 used this leaves 2 and 6; the received counter is not touched.
void PlayerModel::UseBanana() {
    SetBananaNum(m_BananaNum - 1);
    SetBananaUseNum(m_BananaUseNum + 1);
}

void PlayerModel::UsePotato() {
    SetPotatoNum(m_PotatoNum - 1);
    SetPotatoUseNum(m_PotatoUseNum + 1);
}

void PlayerModel::UseStone() {
    SetStoneNum(m_StoneNum - 1);
    SetStoneUseNum(m_StoneUseNum + 1);
}

} // namespace game

namespace game {

// Assigns the fields directly, since the setters would overwrite the stored values. The next
// change stores a result based on the server's number: after a BananaNum of 5 arrives,
// AddBanana(2) stores 7.
void PlayerModel::InitByNet(const GameInfoData& gid) {
    m_BananaNum = gid.BananaNum;
    m_PotatoNum = gid.PotatoNum;
    m_StoneNum = gid.StoneNum;
    m_LifeNum = gid.LifeNum;
    m_BananaGetNum = gid.BananaGetNum;
    m_PotatoGetNum = gid.PotatoGetNum;
    m_StoneGetNum = gid.StoneGetNum;
    m_BananaUseNum = gid.BananaUseNum;
    m_PotatoUseNum = gid.PotatoUseNum;
    m_StoneUseNum = gid.StoneUseNum;
    m_UseContinue = gid.UseContinue;
}

} // namespace game
