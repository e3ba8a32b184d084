/*
 * Collects the graphics of a root canvas and tests each against a pointer position, appending the
 * hits from the top down.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) const {
    Canvas* c = canvas();
    if (!c || !isActiveAndEnabled() || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
    // Laying out first makes the hit tests use current positions, even when widgets changed since
    // the last layout.
    c->Layout();
    std::vector<Graphic*> graphics;
    c->CollectGraphics(graphics);
    // The index is signed so that the loop can end at -1; an empty list starts there and is
    // skipped.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
        Graphic* g = graphics[static_cast<size_t>(i)];
        if (!g->raycastTarget || !g->Raycast(eventData.position)) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.module = this;
        r.depth = i;
        r.sortingOrder = c->sortingOrder;
        r.screenPosition = eventData.position;
        resultAppendList.push_back(r);
    }
}

} // namespace engine
