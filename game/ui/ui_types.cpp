/*
 * Ties each page class to the name that scene and template files use for it, which must happen
 * before such a file is loaded.
 */
#include "game/game_types.h"

#include "game/ui/claim_view.h"
#include "game/ui/game_view.h"
#include "game/ui/menu_view.h"
#include "game/ui/no_net_ui_page.h"
#include "game/ui/over_view.h"
#include "game/ui/quit_ui_page.h"
#include "game/ui/wait_ui_page.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterUiTypes() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    // The string is what the files refer to: changing it means changing them too, while renaming
    // the class does not.
    r.Register<GameView>("GameView");
    r.Register<OverView>("OverView");
    r.Register<ClaimView>("ClaimView");
    r.Register<NoNetUIPage>("NoNetUIPage");
    r.Register<WaitUIPage>("WaitUIPage");
    r.Register<MenuView>("MenuView");
    r.Register<QuitUIPage>("QuitUIPage");
}

} // namespace game
