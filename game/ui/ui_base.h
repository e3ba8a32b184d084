#pragma once
// Base of every page: an object template under "UI/" instantiated under a UI layer of the scene.
// The engine's hooks map one to one onto the page's own (OnAwake, OnBaseEnable, OnStart,
// BeforOnDestroy); a page registers its button handlers in OnStart, and a handler plays
// "ui_button" and acts after the 0.1-s click animation:
//
//     void OverView::OnStart() {
//         RegBtnClick(btnNext.Get(), [this](engine::Transform* t) { OnBtnNextClick(t); });
//     }
//     void OverView::OnBtnNextClick(engine::Transform* t) {
//         ClickScaleAni(t, [this] { ... });
//     }
//
// Every page's life (open, show, hide, close) is told to the page monitors (the headless
// runner's trace).

#include "engine/object/component.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class FieldList;
} // namespace engine

namespace game {

class UIBase : public engine::Component {
public:
    /// A button handler, given the pressed button's transform.
    using ButtonClick = std::function<void(engine::Transform* btn)>;
    using BUttonClickInt = std::function<void(engine::Transform* btn, int i)>;

    enum class PageState { Open, Show, Hide, Close };
    using PageMonitor = std::function<void(const engine::GameObject& page, PageState state)>;
    static constexpr float kClickTime = 0.1f;

    /// The field every page reads from its template: "UI", the page's root object.
    static void BaseFields(engine::FieldList& f);

    void Awake() final;
    void OnEnable() final;
    void Start() final;
    void OnDisable() final;
    void OnDestroy() final;

    virtual void OnAwake() {}
    virtual void OnBaseEnable() {}
    virtual void OnStart() {}
    virtual void BeforOnDestroy() {}
    virtual void OnPhoneClickBack() {}

    /// Adds a listener to `btn` that calls `bc` with its transform; listeners accumulate.
    void RegBtnClick(engine::Button* btn, ButtonClick bc);
    void RegBtnClick(engine::Button* btn, BUttonClickInt bc, int i);
    /// The click animation on `_scale` (down to 80 % and back in 0.1 s), then `action`. While
    /// another click animation of this page runs, nothing happens, not even `action`.
    void ClickScaleAni(engine::Transform* _scale, std::function<void()> action);
    static void PlayBtnClickSound(std::string_view soundName);
    /// Opens the page `uiName` on the scene's active layer; nullptr when it has no template.
    UIBase* OpenUI(const std::string& uiName, bool regist);
    /// Makes this page's OnPhoneClickBack the back-key handler (skipped once the page is gone).
    void RegisterPhoneClickBack();
    /// The button at `path` below the page's root `UI`; throws engine::EngineError naming the
    /// page and the path when the template has none there.
    engine::Button* ButtonBelowUI(const char* path) const;

    /// The page's root, below which it looks up its children.
    engine::ObjRef UI;
    bool clickAni = false;

    /// Watches the life of every page; returns an id for RemovePageMonitor.
    static int AddPageMonitor(PageMonitor monitor);
    static void RemovePageMonitor(int id);
    static const char* StateName(PageState state);

private:
    void Announce(PageState state) const;
    bool m_announced = false;
};

} // namespace game
