#pragma once
// Distances of the climbing world, in world units (100 texture pixels each).

namespace game {

/// One metre of the climb.
inline constexpr float kMetre = 3.15f;
/// The win line lies this far below the top of the pillar.
inline constexpr float kWinLineBelowTop = 12.0f;

} // namespace game
