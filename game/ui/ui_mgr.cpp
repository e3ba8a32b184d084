/*
 * Opens pages in two steps: FindTemplate gets the template, from uiDic if it is resident, and
 * LoadUIObject instantiates it under a layer. The canvas and layers come from SetCanvas, which has
 * to run for a scene before its pages can open. The waiting overlay and the no-network dialog are
 * driven by Dispatcher events observed from Awake to OnDestroy. The back key works only while
 * m_CanBack is true, a flag that ShowWait and callers of SetCanBack both write.
 */
#include "game/ui/ui_mgr.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/net/logw.h"
#include "game/ui/no_net_ui_page.h"
#include "game/ui/ui_base.h"

#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/object/template.h"
#include "engine/res/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace game {

void UIMgr::Awake() {
    m_OnButtonClickScaleCurve = engine::AnimationCurve({{0, 0}, {0.5f, 0.2f}, {1, 0}});
    Dispatcher& bus = Dispatcher::Instance();
    bus.AddObserver(gameObject(), EventName::NotNet, [this](const PayloadPtr& p) { NotNet(p); });
    bus.AddObserver(gameObject(), EventName::ShowOrHideWait, [this](const PayloadPtr& p) { ShowWait(p); });
}

void UIMgr::OnDestroy() {
    // The dispatcher may already be gone when the process shuts down.
    if (!Dispatcher::HasInstance()) return;
    Dispatcher::Instance().RemoveObserver(gameObject(), EventName::NotNet);
    Dispatcher::Instance().RemoveObserver(gameObject(), EventName::ShowOrHideWait);
}

void UIMgr::Update() {
    if (m_CanBack && engine::Input::GetKeyDown(engine::KeyCode::Back) && phoneClickBack) phoneClickBack();
}

// Only resident requests read or fill uiDic; a template first loaded as non-resident is therefore
// looked up again when it is later wanted as resident.
std::shared_ptr<engine::Template> UIMgr::FindTemplate(const std::string& uiName, bool resident) {
    if (resident)
        if (auto cached = uiDic.find(uiName); cached != uiDic.end()) return cached->second;
    const std::string path = "UI/" + uiName;
    auto loaded = engine::Resources::Load<engine::Template>(path);
    if (!loaded) {
        // Forget the miss, so that a later request looks for the file again.
        engine::Resources::UnloadAsset(path);
        return nullptr;
    }
    if (resident) uiDic[uiName] = loaded;
    return loaded;
}

engine::GameObject* UIMgr::LoadUIObject(const std::string& uiName, engine::Transform* parent, bool resident) {
    const std::shared_ptr<engine::Template> original = FindTemplate(uiName, resident);
    // The template is checked before the parent, so a missing template is reported even when the
    // scene has no layers.
    if (!original) {
        Logw::Log("Resources no ui:" + uiName);
        engine::Log::Error("Resources no ui:{} (there is no page template UI/{}.json)", uiName, uiName);
        return nullptr;
    }
    if (!parent) {
        engine::Log::Error("the page {} has no UI layer to open on: the scene gave UIMgr none", uiName);
        return nullptr;
    }
    engine::GameObject* page = engine::GameObject::Instantiate(*original, parent);
    engine::Transform& t = page->transform();
    // Whatever placement the template's root was saved with, the page starts centred on its layer,
    // unrotated and at full size.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(0);
    t.SetLocalScale({1, 1, 1});
    return page;
}

UIBase* UIMgr::LoadUIByName(const std::string& uiName, engine::Transform* parent, bool resident) {
    engine::GameObject* page = LoadUIObject(uiName, parent, resident);
    // The result is also null when the object was created but carries no page component; the
    // object then stays in the scene.
    return page ? page->GetComponent<UIBase>() : nullptr;
}

void UIMgr::SetCanvas(engine::Canvas* canvas, engine::Transform* uIHide, engine::Transform* uIActive,
                      engine::Transform* uIFirst) {
    m_Canvas = canvas;
    m_UIHide = uIHide ? uIHide->gameObject() : nullptr;
    m_UIActive = uIActive ? uIActive->gameObject() : nullptr;
    m_UIFirst = uIFirst ? uIFirst->gameObject() : nullptr;
    // The scaler belongs to the canvas, so the fit has to be worked out again for each new scene.
    SetUICanvasScale();
}

void UIMgr::SetUICanvasScale() {
    engine::Canvas* c = m_Canvas.Get();
    engine::CanvasScaler* scaler = c ? c->GetComponent<engine::CanvasScaler>() : nullptr;
    if (!scaler) return;
    const float height = static_cast<float>(engine::Screen::height());
    // A 1080 x 2400 screen gives 0.45 and fits the width; 1080 x 1920 gives exactly 0.5625, which
    // is not below the limit, and fits the height. A height of zero counts as square.
    const float r = height > 0 ? static_cast<float>(engine::Screen::width()) / height : 1;
    scaler->SetMatchWidthOrHeight(r < kNarrowScreen ? 0 : 1);
}

void UIMgr::RegisterPhoneClickBack(std::function<void()> action) {
    phoneClickBack = std::move(action);
}

void UIMgr::NotNet(const PayloadPtr& obj) {
    UIBase* page = LoadUIByName("NoNetPanel", UIFirst(), false);
    auto args = std::dynamic_pointer_cast<NotNetArgs>(obj);
    // The dialog opens even when the payload is of another type; it is then left as its template
    // made it.
    if (auto* dialog = dynamic_cast<NoNetUIPage*>(page); dialog && args) dialog->ShowPanel(*args);
}

void UIMgr::ShowWait(const PayloadPtr& obj) {
    const auto param = PayloadCast<Dispatcher::Param>(obj, EventName::ShowOrHideWait);
    engine::GameObject* overlay = m_waitGo.Get();
    // Shows are not counted: a single hide ends any number of them and turns the back key on
    // again, even if no overlay was ever made.
    if (param->intValue != 1) {
        m_CanBack = true;
        if (overlay) overlay->SetActive(false);
        return;
    }
    m_CanBack = false;
    if (!overlay) {
        // Created on first use and then only switched on and off; a new one is made when the
        // reference no longer yields an object.
        m_waitGo = LoadUIObject("Wait", UIActive(), true);
    } else if (!overlay->activeSelf()) {
        overlay->SetActive(true);
        // Pages opened on this layer since the last show would otherwise be drawn over the
        // overlay.
        overlay->transform().SetAsLastSibling();
    }
}

engine::Canvas* UIMgr::canvas() const {
    return m_Canvas.Get();
}

namespace {
engine::Transform* TransformOf(const engine::ObjRef& ref) {
    engine::GameObject* obj = ref.Get();
    return obj ? &obj->transform() : nullptr;
}
} // namespace

engine::Transform* UIMgr::UIHide() const {
    return TransformOf(m_UIHide);
}
engine::Transform* UIMgr::UIActive() const {
    return TransformOf(m_UIActive);
}
engine::Transform* UIMgr::UIFirst() const {
    return TransformOf(m_UIFirst);
}

} // namespace game
