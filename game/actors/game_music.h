#pragma once
// The game's one background music. The login scene, the game's first scene, starts it; the menu
// and the game scene ask for it too when they start, so that a run that begins in one of them has
// it as well. Music that already plays is not restarted, so it runs on from one scene to the next.
// The stored switch "MUSIC" (SoundManager::SetMusic) keeps it silent.

#include "game/actors/sound_manager.h"

#include <string_view>

namespace game {

inline constexpr std::string_view kGameMusic = "bgm01";

inline void PlayGameMusic() {
    SoundManager::Instance().PlayBGM(kGameMusic);
}

} // namespace game
