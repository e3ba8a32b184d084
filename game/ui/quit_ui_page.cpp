/*
 * Wires the dialog's two buttons, holds the back key off from OnAwake to BeforOnDestroy, and sends
 * login reports along the way. The reports on opening and on quitting go out only while
 * IsFristPlayGame() holds; the one for playing on is sent for everybody.
 */
#include "game/ui/quit_ui_page.h"

#include "game/core/send_login.h"
#include "game/data/user_model.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/ui_mgr.h"

#include "engine/object/game_object.h"
#include "engine/res/resources.h"

namespace game {

void QuitUIPage::OnAwake() {
    RegBtnClick(ButtonBelowUI("btnQuit"), [this](engine::Transform* t) { OnBtnQuitClick(t); });
    RegBtnClick(ButtonBelowUI("btnPlayOn"), [this](engine::Transform* t) { OnBtnPlayOnClick(t); });
    UIMgr::Instance().SetCanBack(false);
}

void QuitUIPage::OnStart() {
    if (UserModel::Instance().IsFristPlayGame()) SendLogin(LoginType::EndBattle);
}

void QuitUIPage::OnBtnQuitClick(engine::Transform*) {
    if (UserModel::Instance().IsFristPlayGame()) SendLogin(LoginType::BattleTwoEnd);
    SDKMgr::ShowExitDialog();
    // With the SDK the platform closes the game; without it the game must end by itself.
    if (SDKMgr::IsSdkAbsent()) engine::Application::Quit();
}

void QuitUIPage::OnBtnPlayOnClick(engine::Transform* _scale) {
    SendLogin(LoginType::QuitGame);
    PlayBtnClickSound("ui_button");
    // The dialog goes only when the click animation ends, since destroying it at once would cut
    // the animation off.
    ClickScaleAni(_scale, [this] { engine::GameObject::Destroy(gameObject()); });
}

void QuitUIPage::BeforOnDestroy() {
    // At shutdown UIMgr may be gone before the page is.
    if (UIMgr::HasInstance()) UIMgr::Instance().SetCanBack(true);
}

} // namespace game
