#pragma once
// The design screen the game is laid out for: portrait 1080 x 1920 pixels with the visible width
// fixed, and 100 texture pixels to a world unit. Scene files, the camera and the art follow these.

#include "engine/render/sprite.h"

#include <cstdint>

namespace game {

enum class Resolution : int32_t {
    Other = 0,
    FIXED_WIDTH = 1, ///< the view keeps its width; its height follows the screen's aspect ratio
};

struct GameConfig {
    static constexpr Resolution GAME_RESOLUTION = Resolution::FIXED_WIDTH;
    static constexpr int C_DESIGN_WIDTH = 1080;
    static constexpr int C_DESIGN_HEIGHT = 1920;
    static constexpr int C_PPU = 100;
};

static_assert(GameConfig::C_PPU == engine::Sprite::kPixelsPerUnit,
              "sprites are cut at the game's pixels per unit");

} // namespace game
