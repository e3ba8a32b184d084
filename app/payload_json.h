#pragma once
// A bus payload as JSON, its fields under their own names ({"intValue": 2}); null for no payload.

#include "game/core/event_payload.h"

#include "engine/base/json.h"

namespace app {

engine::Json PayloadToJson(const game::PayloadPtr& payload);

/// A float as JSON with the digits it was written with (1.02, not 1.0199999809).
engine::Json FloatJson(float value);

} // namespace app
