/*
 * Handles the dialog's two buttons and the network check behind Retry. ShowPanel stores the
 * sender's actions, the buttons or Update run them through RunOnce, and the dialog is destroyed
 * afterwards. Both actions are dropped when it goes.
 */
#include "game/ui/no_net_ui_page.h"

#include "game/core/event_args.h"
#include "game/data/user_model.h"
#include "game/ui/ui_mgr.h"

#include "engine/device/device.h"
#include "engine/loop/time.h"
#include "engine/object/game_object.h"

namespace game {

namespace {
// Runs a dialog action once: the action may close or reopen dialogs itself.
void RunOnce(std::function<void()>& action) {
    // The action is moved out and its slot emptied before the call, so an action that sets a new
    // one does not have it wiped afterwards.
    std::function<void()> run = std::move(action);
    action = nullptr;
    if (run) run();
}
} // namespace

void NoNetUIPage::OnAwake() {
    RegBtnClick(ButtonBelowUI("Image/btnCancel"), [this](engine::Transform* t) { OnBtnCancelClick(t); });
    RegBtnClick(ButtonBelowUI("Image/btnRetry"), [this](engine::Transform* t) { OnBtnRetryClick(t); });
    UserModel& user = UserModel::Instance();
    user.SetShowNotNetNum(user.ShowNotNetNum() + 1);
}

void NoNetUIPage::ShowPanel(const NotNetArgs& obj) {
    if (obj.action) action = obj.action;
    if (obj.closeAction) actionClose = obj.closeAction;
}

void NoNetUIPage::OnBtnCancelClick(engine::Transform* _scale) {
    PlayBtnClickSound("ui_button");
    ClickScaleAni(_scale, [this] {
        RunOnce(actionClose);
        engine::GameObject::Destroy(gameObject());
    });
}

void NoNetUIPage::OnBtnRetryClick(engine::Transform* _scale) {
    PlayBtnClickSound("ui_button");
    ClickScaleAni(_scale, nullptr);
    checking = true;
    // Starting at 1 limits a press to one failed check: with a frame of 0.02 s the timer reaches
    // 1.02, passes 1 and checking stops. The player must press Retry again.
    timer = 1;
}

void NoNetUIPage::Update() {
    if (!checking) return;
    if (engine::SystemInfo::internetReachability() != engine::NetworkReachability::NotReachable) {
        checking = false;
        // Runs before Destroy, while the dialog still exists.
        RunOnce(action);
        engine::GameObject::Destroy(gameObject());
        return;
    }
    timer += engine::Time::deltaTime();
    if (timer > 1) checking = false;
}

void NoNetUIPage::BeforOnDestroy() {
    actionClose = nullptr;
    action = nullptr;
    if (UIMgr::HasInstance()) UIMgr::Instance().SetCanBack(true);
}

} // namespace game
