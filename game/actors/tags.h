#pragma once
// The tags that name an object's role in contacts. Any other body that reaches the climber is an
// obstacle.

namespace game {

inline constexpr const char* kTagPlayer = "TAG_PLAYER";
inline constexpr const char* kTagMonkey = "TAG_MONKEY";
inline constexpr const char* kTagLuckBox = "TAG_LUCKBOX";
inline constexpr const char* kTagBanana = "TAG_BANANA";
inline constexpr const char* kTagStone = "TAG_STONE";

} // namespace game
