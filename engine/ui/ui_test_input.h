#pragma once
// Pressing UI widgets in headless runs the way a player would: the press goes through the input
// script, the raycast and the event system, so a widget covered by another is not clicked.
//
//     EXPECT_TRUE(engine::ClickUI(app, "btnBanana"));              // by name, if only one has it
//     EXPECT_TRUE(engine::ClickUI(app, "Canvas/UIActive/GameView/m_Game/btnBanana"));   // by path

#include "engine/base/math.h"

#include <string_view>

namespace engine {

class GameObject;
class HeadlessApp;

/// The object at a path from a root object, or else the only object of that name (inactive ones
/// too). Throws EngineError naming `nameOrPath` when there is none, or when several share the name.
GameObject* FindUIObject(std::string_view nameOrPath);
/// The centre of a UI object's rectangle in screen pixels.
Vector2 ScreenCentreOf(GameObject& uiObject);
/// Presses and releases the pointer over the widget's centre in the next frame, and runs that
/// frame. True when the widget took the click (it was on top there and handles presses).
bool ClickUI(HeadlessApp& app, std::string_view nameOrPath);

} // namespace engine
