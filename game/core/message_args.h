#pragma once

#include "game/core/event_payload.h"

#include <string>

namespace game {

/// A text to show to the user (the error text of a failed request).
class MessageArgs final : public EventPayload {
public:
    std::string message;
};

} // namespace game
