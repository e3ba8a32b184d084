#pragma once
// Every UI object of the running engine as the player would see it, for the headless runner's
// `--ui-at`: each object below a canvas, in drawing order, with its path, whether it is shown,
// its text, sprite and fill, its screen rectangle and whether it is the topmost widget at its
// centre (a press there would reach it or something inside it).
//
//   {"path":"Canvas/UIActive/GameView/m_Game/btnBanana","shown":true,"text":null,
//    "sprite":"btn_prop_banana","fill":null,"rect":[60,490,180,180],"topmost":true}

#include "engine/base/json.h"

namespace app {

/// The list of every UI object, back to front.
engine::Json UiSnapshot();

} // namespace app
