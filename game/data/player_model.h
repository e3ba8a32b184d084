#pragma once
// The prop inventory and its lifetime counters. Every property is stored under its key the moment
// it changes and read back when the model is made.

#include "game/core/singleton.h"

#include <string_view>

namespace game {

class GameInfoData;

class PlayerModel final : public Singleton<PlayerModel> {
public:
    int BananaNum() const { return m_BananaNum; }
    void SetBananaNum(int value) { Store(m_BananaNum, "m_BananaNum", value); }
    int PotatoNum() const { return m_PotatoNum; }
    void SetPotatoNum(int value) { Store(m_PotatoNum, "m_PotatoNum", value); }
    int StoneNum() const { return m_StoneNum; }
    void SetStoneNum(int value) { Store(m_StoneNum, "m_StoneNum", value); }
    int LifeNum() const { return m_LifeNum; }
    void SetLifeNum(int value) { Store(m_LifeNum, "m_LifeNum", value); }

    int BananaGetNum() const { return m_BananaGetNum; }
    void SetBananaGetNum(int value) { Store(m_BananaGetNum, "m_BananaGetNum", value); }
    int PotatoGetNum() const { return m_PotatoGetNum; }
    void SetPotatoGetNum(int value) { Store(m_PotatoGetNum, "m_PotatoGetNum", value); }
    int StoneGetNum() const { return m_StoneGetNum; }
    void SetStoneGetNum(int value) { Store(m_StoneGetNum, "m_StoneGetNum", value); }

    int BananaUseNum() const { return m_BananaUseNum; }
    void SetBananaUseNum(int value) { Store(m_BananaUseNum, "m_BananaUseNum", value); }
    int PotatoUseNum() const { return m_PotatoUseNum; }
    void SetPotatoUseNum(int value) { Store(m_PotatoUseNum, "m_PotatoUseNum", value); }
    int StoneUseNum() const { return m_StoneUseNum; }
    void SetStoneUseNum(int value) { Store(m_StoneUseNum, "m_StoneUseNum", value); }

    int UseContinue() const { return m_UseContinue; }
    void SetUseContinue(int value) { Store(m_UseContinue, "m_UseContinue", value); }

    /// Copies the eleven counters of the server's copy of the player record into memory; the stored
    /// values stay as they are until each property changes again.
    void InitByNet(const GameInfoData& gid);

    /// Adds `num` to the owned count and to the received counter of that prop.
    void AddBanana(int num);
    void AddPotato(int num);
    void AddStone(int num);
    /// Takes one from the owned count and adds one to the used counter. The count is not checked:
    /// callers check that one is owned.
    void UseBanana();
    void UsePotato();
    void UseStone();

private:
    friend class Singleton<PlayerModel>;
    PlayerModel();
    static void Store(int& field, std::string_view key, int value);

    int m_BananaNum = 0;
    int m_PotatoNum = 0;
    int m_StoneNum = 0;
    int m_LifeNum = 1;
    int m_BananaGetNum = 0;
    int m_PotatoGetNum = 0;
    int m_StoneGetNum = 0;
    int m_BananaUseNum = 0;
    int m_PotatoUseNum = 0;
    int m_StoneUseNum = 0;
    int m_UseContinue = 0;
};

} // namespace game
