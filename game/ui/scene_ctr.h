#pragma once
// Base of the scene controllers: when the scene is built it hands the scene's canvas and its UI
// layers ("UIHide", "UIActive", "UIFirst") to UIMgr. A derived controller runs the base step first:
//
//     void GameScene::OnAwake() {
//         SceneCtr::OnAwake();
//         ...
//     }

#include "engine/object/component.h"

namespace engine {
class Canvas;
class FieldList;
} // namespace engine

namespace game {

class SceneCtr : public engine::Component {
public:
    /// The fields every scene controller reads from its scene: "m_Canvas", "m_UIHide",
    /// "m_UIActive", "m_UIFirst".
    static void BaseFields(engine::FieldList& f);

    void Awake() final { OnAwake(); }
    virtual void OnAwake();

protected:
    engine::CompRef<engine::Canvas> m_Canvas;
    engine::ObjRef m_UIHide, m_UIActive, m_UIFirst;
};

} // namespace game
