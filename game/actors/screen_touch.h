#pragma once
// Turns presses on the play area into the bus events "TouchBegin", "TouchMove" and "TouchEnd" while
// a run is played. A press that lands on a UI widget (a prop button) is not a climbing tap.

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {
class FieldList;
class GraphicRaycaster;
} // namespace engine

namespace game {

class ScreenTouch final : public engine::Component {
public:
    static void Fields(engine::FieldList& f);
    void Start() override { m_haveTouch = false; }
    void Update() override { _PerformMouse(); }

    /// The UI object under a screen position (pixels, origin at the bottom left), or nullptr.
    engine::GameObject* GetOverUI(engine::Vector3 touchPos) const;
    bool haveTouch() const { return m_haveTouch; }

private:
    void _PerformMouse();
    void _TouchBegin(engine::Vector3 curPos);
    void _TouchMove(engine::Vector3 curPos);
    void _TouchEnd(engine::Vector3 curPos);

    bool m_haveTouch = false;
    engine::CompRef<engine::GraphicRaycaster> m_graphicRaycaster;
};

} // namespace game
