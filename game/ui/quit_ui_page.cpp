#include "game/ui/quit_ui_page.h"

#include "game/core/send_login.h"
#include "game/data/user_model.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/ui_mgr.h"

#include "engine/base/error.h"
#include "engine/object/game_object.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"

#include <string>

namespace game {

void QuitUIPage::OnAwake() {
    engine::GameObject* root = UI.Get();
    if (!root) throw engine::EngineError("the page QuitUIPage has no \"UI\" root");
    auto button = [root](const char* path) {
        engine::Transform* t = root->transform().Find(path);
        auto* btn = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!btn)
            throw engine::EngineError(std::string("the page QuitUIPage has no button \"") + path + "\"");
        return btn;
    };
    RegBtnClick(button("btnQuit"), [this](engine::Transform* t) { OnBtnQuitClick(t); });
    RegBtnClick(button("btnPlayOn"), [this](engine::Transform* t) { OnBtnPlayOnClick(t); });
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
    ClickScaleAni(_scale, [this] { engine::GameObject::Destroy(gameObject()); });
}

void QuitUIPage::BeforOnDestroy() {
    if (UIMgr::HasInstance()) UIMgr::Instance().SetCanBack(true);
}

} // namespace game
