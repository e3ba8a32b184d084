#pragma once

#include <cstdint>

namespace game {

/// What the climber is doing. `Idle` exists but is never entered.
enum class PlayerState : int32_t { None = 0, Move = 1, Fly = 2, Idle = 3, Dead = 4, Victory = 5 };

/// What the monkey is doing.
enum class MonkeyState : int32_t { None = 0, Move = 1, Kiss = 2, Eat = 3, Dizzy = 4 };

} // namespace game
