#pragma once
// The game's one background music. The menu and the game scene both start it when they start;
// music that already plays is not restarted, so it runs on from one scene to the next. The stored
// switch "MUSIC" (SoundManager::SetMusic) keeps it silent.

#include "game/actors/sound_manager.h"

#include <string_view>

namespace game {

inline constexpr std::string_view kGameMusic = "bgm01";

inline void PlayGameMusic() {
    SoundManager::Instance().PlayBGM(kGameMusic);
}

} // namespace game
