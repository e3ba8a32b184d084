/*
 * Turns the engine's hooks into the page's own and tells the monitors, one table shared by all
 * pages, about each change of state. Buttons are wired with RegBtnClick, and a handler hands its
 * follow-up to ClickScaleAni, where clickAni lets one press through at a time. Opening pages and
 * the back key are delegated to UIMgr.
 */
#include "game/ui/ui_base.h"

#include "game/actors/sound_manager.h"
#include "game/core/while_alive.h"
#include "game/ui/ui_mgr.h"

#include "engine/base/error.h"
#include "engine/object/component_registry.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

#include <map>

namespace game {

namespace {
std::map<int, UIBase::PageMonitor>& Monitors() {
    static std::map<int, UIBase::PageMonitor> monitors;
    return monitors;
}
} // namespace

void UIBase::BaseFields(engine::FieldList& f) {
    f.Add("UI", &UIBase::UI);
}

void UIBase::Awake() {
    // Announced before OnAwake, so a page that OnAwake itself opens appears in the trace after
    // this one.
    Announce(PageState::Open);
    OnAwake();
}

void UIBase::OnEnable() {
    // The enabling right after creation is part of the opening.
    if (m_announced) Announce(PageState::Show);
    m_announced = true;
    OnBaseEnable();
}

void UIBase::Start() {
    OnStart();
}

void UIBase::OnDisable() {
    // Destruction disables the page too, while it still counts as active: that is a close.
    if (!gameObject()->activeInHierarchy()) Announce(PageState::Hide);
}

void UIBase::OnDestroy() {
    BeforOnDestroy();
    Announce(PageState::Close);
}

void UIBase::RegBtnClick(engine::Button* btn, ButtonClick bc) {
    // A button the template lacks is skipped here, whereas ButtonBelowUI throws for it.
    if (!btn) return;
    btn->onClick.AddListener([bc = std::move(bc), t = btn->transform()] { bc(t); });
}

void UIBase::RegBtnClick(engine::Button* btn, BUttonClickInt bc, int i) {
    if (!btn) return;
    btn->onClick.AddListener([bc = std::move(bc), t = btn->transform(), i] { bc(t, i); });
}

void UIBase::ClickScaleAni(engine::Transform* _scale, std::function<void()> action) {
    // A press during the animation is dropped, not queued.
    if (clickAni || !_scale) return;
    clickAni = true;
    // The target is zero, but the curve peaks at 0.2 and ends at 0: after 0.05 s the scale is 1 -
    // 0.2 = 0.8, and after 0.1 s it is back at 1.
    engine::tweens::DOScale(*_scale, {0, 0, 0}, kClickTime)
        .SetEase(UIMgr::Instance().OnButtonClickScaleCurve())
        .OnComplete(WhileAlive(this, [this, action = std::move(action)] {
            // Cleared before the action runs, because the action may start another animation or
            // destroy this page.
            clickAni = false;
            if (action) action();
        }));
}

void UIBase::PlayBtnClickSound(std::string_view soundName) {
    SoundManager::Instance().PlayAudio(soundName);
}

UIBase* UIBase::OpenUI(const std::string& uiName, bool regist) {
    UIMgr& ui = UIMgr::Instance();
    return ui.LoadUIByName(uiName, ui.UIActive(), regist);
}

engine::Button* UIBase::ButtonBelowUI(const char* path) const {
    const std::string page = gameObject()->name();
    engine::GameObject* root = UI.Get();
    if (!root) throw engine::EngineError("the page " + page + " has no \"UI\" root");
    engine::Transform* t = root->transform().Find(path);
    auto* btn = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!btn) throw engine::EngineError("the page " + page + " has no button \"" + std::string(path) + "\"");
    return btn;
}

void UIBase::RegisterPhoneClickBack() {
    UIMgr::Instance().RegisterPhoneClickBack(WhileAlive(this, [this] { OnPhoneClickBack(); }));
}

int UIBase::AddPageMonitor(PageMonitor monitor) {
    static int lastId = 0;
    // Ids start at 1 and are not reused, so an old id cannot remove a newer monitor.
    Monitors()[++lastId] = std::move(monitor);
    return lastId;
}

void UIBase::RemovePageMonitor(int id) {
    Monitors().erase(id);
}

const char* UIBase::StateName(PageState state) {
    switch (state) {
    case PageState::Open:
        return "open";
    case PageState::Show:
        return "show";
    case PageState::Hide:
        return "hide";
    case PageState::Close:
        return "close";
    }
    return "";
}

void UIBase::Announce(PageState state) const {
    // Monitors run in the order they were added. One must not remove itself from within the call,
    // as that would invalidate the iterator of this loop.
    for (const auto& [id, monitor] : Monitors()) monitor(*gameObject(), state);
}

} // namespace game
