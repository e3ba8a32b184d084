/*
 * Gives widgets their geometry through the RectTransform on the same object; without one there is
 * no canvas and no hit.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

bool Graphic::Raycast(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

Color Graphic::drawColor() const {
    // A red of 0.8 under a tint of 0.5 draws as 0.4, while `color` itself stays unchanged.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

} // namespace engine
