#pragma once
// A fixture for pictures of the game: the game scene on an offscreen desktop backend (SDL's
// software renderer, no display), with fresh preferences. With PILLAR_TEST_PICTURES naming a
// folder, every picture Redraw makes is also left there to look at.

#include "desktop_support.h"

#include "engine/backend/sdl2/sdl2_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace desktoptest {

class OffscreenGameScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The current moment drawn again (a frame that takes no time), written to `name`.
    Picture Redraw(const std::string& name);

    std::filesystem::path dir;
    std::unique_ptr<engine::Sdl2App> app;
};

} // namespace desktoptest
