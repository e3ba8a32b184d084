/*
 * Binds the canvas and layer fields by name, then passes what they refer to on to UIMgr, replacing
 * the previous scene's set.
 */
#include "game/ui/scene_ctr.h"

#include "game/ui/ui_mgr.h"

#include "engine/object/component_registry.h"
#include "engine/ui/canvas.h"

namespace game {

void SceneCtr::BaseFields(engine::FieldList& f) {
    f.Add("m_Canvas", &SceneCtr::m_Canvas)
        .Add("m_UIHide", &SceneCtr::m_UIHide)
        .Add("m_UIActive", &SceneCtr::m_UIActive)
        .Add("m_UIFirst", &SceneCtr::m_UIFirst);
}

void SceneCtr::OnAwake() {
    // A layer missing from the scene becomes a null transform instead of a null dereference.
    auto layer = [](const engine::ObjRef& ref) {
        engine::GameObject* obj = ref.Get();
        return obj ? &obj->transform() : nullptr;
    };
    UIMgr::Instance().SetCanvas(m_Canvas.Get(), layer(m_UIHide), layer(m_UIActive), layer(m_UIFirst));
}

} // namespace game
