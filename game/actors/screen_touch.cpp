/*
 * Polls mouse button 0 every frame while a climb is being played and turns it into bus events that
 * carry no position. Presses and releases are first tested against the UI, and one that lands on a
 * widget sends no begin or end event.
 */
#include "game/actors/screen_touch.h"

#include "game/core/dispatcher.h"
#include "game/world/climb_manager.h"

#include "engine/input/input.h"
#include "engine/object/component_registry.h"
#include "engine/ui/graphic_raycaster.h"

#include <vector>

namespace game {

void ScreenTouch::Fields(engine::FieldList& f) { f.Add("m_graphicRaycaster", &ScreenTouch::m_graphicRaycaster); }

// Without a raycaster this finds nothing, so every press then counts as one on the play area.
engine::GameObject* ScreenTouch::GetOverUI(engine::Vector3 touchPos) const {
    const engine::GraphicRaycaster* raycaster = m_graphicRaycaster.Get();
    if (!raycaster) return nullptr;
    engine::PointerEventData e;
    e.position = {touchPos.x, touchPos.y};
    std::vector<engine::RaycastResult> results;
    raycaster->Raycast(e, results);
    return results.empty() ? nullptr : results.front().gameObject;
}

void ScreenTouch::_PerformMouse() {
    const ClimbManager* climb = ClimbManager::GetInstance();
    if (!climb || !climb->GetIsPlaying()) return;
    const engine::Vector3 pos(engine::Input::mousePosition());
    if (engine::Input::GetMouseButtonDown(0)) {
        m_haveTouch = true; // also when the press lands on a widget
        if (GetOverUI(pos)) return;
        _TouchBegin(pos);
    }
    // A press falls through to here, so its frame sends TouchBegin and then either TouchEnd, if
    // released at once, or TouchMove.
    if (engine::Input::GetMouseButtonUp(0)) {
        if (GetOverUI(pos)) return;
        _TouchEnd(pos);
        m_haveTouch = false;
    } else if (m_haveTouch) {
        _TouchMove(pos);
    }
}

void ScreenTouch::_TouchBegin(engine::Vector3) { Dispatcher::Instance().Notify("TouchBegin"); }
void ScreenTouch::_TouchMove(engine::Vector3) { Dispatcher::Instance().Notify("TouchMove"); }
void ScreenTouch::_TouchEnd(engine::Vector3) { Dispatcher::Instance().Notify("TouchEnd"); }

} // namespace game
