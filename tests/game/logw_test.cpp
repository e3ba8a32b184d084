// The on-screen debug log: off until a Logw component has started, then on for the process.

#include "tests/game/support/game_app.h"

#include "game/net/logw.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

using game::Logw;
using gametest::GameApp;

namespace {

TEST(Logw, RecordsOnlyOnceAComponentHasStartedAndKeepsRecordingAfterIt) {
    GameApp game;
    Logw::SetEnabled(false);
    Logw::Clear();
    Logw::Log("before");
    EXPECT_EQ(Logw::Buffer(), "");

    engine::GameObject* obj = engine::GameObject::Create("DebugLog");
    obj->AddComponent<Logw>();
    EXPECT_FALSE(Logw::IsEnabled()); // not before its start step
    game->Step();
    EXPECT_TRUE(Logw::IsEnabled());
    Logw::Log("GetUserInfo");
    Logw::Log(42);
    Logw::Log(true);
    EXPECT_EQ(Logw::Buffer(), "\nGetUserInfo\n42\nTrue");

    game.engine().world().DestroyImmediate(obj);
    Logw::Log("after");
    EXPECT_EQ(Logw::Buffer(), "\nGetUserInfo\n42\nTrue\nafter");
    Logw::Clear();
    EXPECT_EQ(Logw::Buffer(), "");
    Logw::SetEnabled(false);
}

} // namespace
