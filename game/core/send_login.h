#pragma once
// Sends one step of the player's path: "LOGIN" with a LoginArgs of that type.

#include "game/core/event_enums.h"

namespace game {

void SendLogin(LoginType type);

} // namespace game
