#pragma once
// The controller of the menu scene: hands the scene's UI to UIMgr and makes sure the network
// component exists, so that the reports of what is played reach the game server from here on.
// When the scene starts it stops the effects still playing, keeps the music going, asks for the
// banner at the bottom of the screen and opens the menu page "MenuView".

#include "game/ui/scene_ctr.h"

namespace engine {
class FieldList;
}

namespace game {

class MainMenuScene final : public SceneCtr {
public:
    /// The banner's place: the bottom of the screen.
    static constexpr int kBannerBottom = 1;

    static void Fields(engine::FieldList& f) { BaseFields(f); }
    void OnAwake() override;
    void Start() override;
};

} // namespace game
