#pragma once
// Finds the UI widgets of one canvas under a screen point. Put it on the canvas object.
//
//     engine::PointerEventData e;
//     e.position = {x, y};                       // screen pixels, origin bottom left
//     std::vector<engine::RaycastResult> hits;
//     raycaster->Raycast(e, hits);               // topmost first
//     GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;

#include "engine/base/math.h"
#include "engine/object/component.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

/// A pointer at a screen position (pixels, origin at the bottom left).
struct PointerEventData {
    Vector2 position;
};

/// One widget under the pointer.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    const GraphicRaycaster* module = nullptr;
    /// Place in its canvas's drawing order (higher is drawn later, on top).
    int depth = 0;
    /// Its canvas's sorting order.
    int sortingOrder = 0;
    Vector2 screenPosition;
};

class GraphicRaycaster final : public Component {
public:
    /// Adds the raycast-target graphics of this canvas that cover the point, topmost first.
    /// Nothing when the canvas is inactive or this component is disabled.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const;
    Canvas* canvas() const;
};

} // namespace engine
