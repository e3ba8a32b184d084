#pragma once
// The no-network dialog (page "NoNetPanel"), one for every "NotNet" event: Cancel runs the
// sender's close action, Retry checks in the next frame whether the device has a network and, if
// so, runs the sender's retry action; either then closes the dialog. Every opening is counted in
// UserModel.ShowNotNetNum.

#include "game/ui/ui_base.h"

#include <functional>

namespace game {

class NotNetArgs;

class NoNetUIPage final : public UIBase {
public:
    static void Fields(engine::FieldList& f) { BaseFields(f); }

    void OnAwake() override;
    void BeforOnDestroy() override;
    void Update() override;

    /// Takes the actions the sender set; unset ones leave the dialog's as they were.
    void ShowPanel(const NotNetArgs& obj);
    void OnBtnCancelClick(engine::Transform* _scale);
    void OnBtnRetryClick(engine::Transform* _scale);

private:
    std::function<void()> actionClose;
    std::function<void()> action;
    bool checking = false;
    float timer = 0;
};

} // namespace game
