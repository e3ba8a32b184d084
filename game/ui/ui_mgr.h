#pragma once
// The process-wide page manager: loads pages from their templates "UI/<name>" under the current
// scene's UI layers (resident templates are kept), routes the back key to the handler registered
// last, shows the waiting overlay ("ShowWait") and the no-network dialog ("NotNet"), and fits the
// canvas to the screen. Each scene controller hands it the scene's canvas and layers (SceneCtr).

#include "game/core/event_payload.h"
#include "game/core/singleton_mono.h"

#include "engine/tween/animation_curve.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Canvas;
class Template;
} // namespace engine

namespace game {

class UIBase;

class UIMgr final : public SingletonMono<UIMgr> {
public:
    static constexpr const char* kObjectName = "UIMgr";
    /// Screens narrower than 9:16 fit the canvas's width, the others its height.
    static constexpr float kNarrowScreen = 0.5625f;

    /// Creates the page `uiName` under `parent` and returns its page component (nullptr when the
    /// template is missing, logged as "Resources no ui:<name>", or has no page component).
    UIBase* LoadUIByName(const std::string& uiName, engine::Transform* parent, bool resident);
    /// The same, returning the created object.
    engine::GameObject* LoadUIObject(const std::string& uiName, engine::Transform* parent, bool resident);

    void SetCanvas(engine::Canvas* canvas, engine::Transform* uIHide, engine::Transform* uIActive,
                   engine::Transform* uIFirst);
    /// Fits the canvas's width on screens narrower than 9:16, its height on the others.
    void SetUICanvasScale();
    /// Makes `action` the back-key handler, replacing any earlier one.
    void RegisterPhoneClickBack(std::function<void()> action);

    bool CanBack() const { return m_CanBack; }
    void SetCanBack(bool canBack) { m_CanBack = canBack; }
    /// Keys (0, 0), (0.5, 0.2), (1, 0): the eased fraction of the way to zero scale.
    const engine::AnimationCurve& OnButtonClickScaleCurve() const { return m_OnButtonClickScaleCurve; }

    /// "NotNet": a new no-network dialog on the first layer, given the payload's actions.
    void NotNet(const PayloadPtr& obj);
    /// "ShowWait": 1 shows the waiting overlay (and blocks the back key), anything else hides it.
    void ShowWait(const PayloadPtr& obj);

    engine::Canvas* canvas() const;
    engine::Transform* UIHide() const;
    engine::Transform* UIActive() const;
    engine::Transform* UIFirst() const;
    /// The waiting overlay, or nullptr.
    engine::GameObject* waitGo() const { return m_waitGo.Get(); }

    void Awake() override;
    void Start() override { m_CanBack = true; }
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Template> FindTemplate(const std::string& uiName, bool resident);

    engine::AnimationCurve m_OnButtonClickScaleCurve;
    std::map<std::string, std::shared_ptr<engine::Template>> uiDic;
    std::function<void()> phoneClickBack;
    engine::CompRef<engine::Canvas> m_Canvas;
    engine::ObjRef m_UIHide, m_UIActive, m_UIFirst;
    bool m_CanBack = false;
    engine::ObjRef m_waitGo;
};

} // namespace game
