#pragma once
// The value sets that travel in the payload records. Their numbers are reported to the game
// server as they are: never renumber them.

#include <cstdint>

namespace game {

/// The logged steps of the player's path ("LOGIN" events).
enum class LoginType : int32_t {
    OpenApp = 1,
    OpenGame = 2,
    SelectBoy = 3,
    SelectGirl = 4,
    EndBattle = 5,
    BattleTwoEnd = 6,
    CutBack = 7,
    QuitGame = 8,
    VideoGiftStone = 9,
    VideoGiftBanana = 10,
    VideoGiftProto = 11,
    GoTOjunei = 12,
    SelectGiftone = 13,
    SelectGifttwo = 14,
    SelectGiftLife = 15,
    SelectGiftNoThank = 16,
    GoFristLevel = 17,
    FirstBattle = 18,
    UseStone = 19,
    UseBanana = 20,
    UseProto = 21,
    WinFristLevel = 22,
    LoseFristLevel = 23,
    Selectcontinue = 24,
    GameReplay = 25,
    Die = 26,
    CloseGame = 100,
};

/// The props. `Protato` is the potato that makes the climber fly; `Fuhuo` a continue.
enum class PropType : int32_t {
    Stone = 1,
    Banana = 2,
    Protato = 3,
    Fuhuo = 4,
    Life = 5,
};

/// Where a prop came from or how it was used.
enum class PropSource : int32_t {
    LuckyboxNoAD = 1,
    luckyboxShowAD = 2,
    Menu = 3,
    GameStartLife = 4,
    GameStartProp = 5,
    AD = 6,
};

} // namespace game
