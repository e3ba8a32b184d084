#pragma once
// Base of the UI widgets that draw something (Image, Text). A graphic with `raycastTarget` is
// found by the GraphicRaycaster wherever its rectangle covers a screen point, also when it is
// transparent.

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {

class Canvas;
class FieldList;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// The fields every graphic reads from a file: "color", "raycastTarget".
    template <class T> static void GraphicFields(FieldList& f);

    RectTransform* rectTransform() const;
    /// The root canvas the graphic is drawn on, or nullptr.
    Canvas* canvas() const;
    /// Whether the graphic takes a press at this screen point.
    virtual bool Raycast(Vector2 screen) const;

    /// Set by the Selectable that owns the graphic (pressed or disabled look); multiplies `color`.
    Color tint = Color::white();
    /// `color` times `tint`.
    Color drawColor() const;
};

} // namespace engine

#include "engine/object/component_registry.h"

namespace engine {
template <class T> void Graphic::GraphicFields(FieldList& f) {
    f.Add("color", static_cast<Color T::*>(&T::color))
        .Add("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
}
} // namespace engine
