/*
 * Prepares the menu in two steps: OnAwake sets up the base controller and the network component,
 * then Start handles sound, banner and page, and throws if the page cannot be opened.
 */
#include "game/world/main_menu_scene.h"

#include "game/actors/game_music.h"
#include "game/actors/sound_manager.h"
#include "game/net/net_work.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/ui_mgr.h"

#include "engine/base/error.h"

namespace game {

void MainMenuScene::OnAwake() {
    SceneCtr::OnAwake();
    // Called for its side effect alone; the returned instance is not needed here.
    NetWork::Instance();
}

void MainMenuScene::Start() {
    SoundManager::Instance().StopAllAudio();
    PlayGameMusic();
    SDKMgr::ShowBanner("", kBannerBottom, nullptr);
    UIMgr& ui = UIMgr::Instance();
    if (!ui.LoadUIByName("MenuView", ui.UIActive(), true))
        throw engine::EngineError("the menu scene cannot open its page \"MenuView\"");
}

} // namespace game
