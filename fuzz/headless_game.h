#pragma once
// The engine that the fuzz targets run the game's loaders in: made once per process, with every
// component type of the game registered and the built assets.

#include "game/game_types.h"

#include "engine/backend/headless/headless_app.h"

#include <memory>

namespace fuzzing {

inline engine::HeadlessApp& HeadlessGame() {
    static std::unique_ptr<engine::HeadlessApp> app = [] {
        game::RegisterGameTypes();
        return std::make_unique<engine::HeadlessApp>();
    }();
    return *app;
}

} // namespace fuzzing
