#pragma once
// The root of a UI tree, drawn over the world in screen space. The canvas covers the screen: its
// size in canvas units is the screen size divided by the scale factor of a CanvasScaler on the same
// object (1 without one). Below it, later siblings are drawn over earlier ones; canvases with a
// higher sortingOrder are drawn over lower ones (equal orders: the later canvas on top).
//
// A Canvas below another canvas is only a grouping: its graphics belong to the root canvas.

#include "engine/base/math.h"
#include "engine/object/component.h"

#include <vector>

namespace engine {

class FieldList;
class Graphic;

class Canvas final : public Component {
public:
    int sortingOrder = 0;

    static void Fields(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    /// No canvas above it.
    bool isRootCanvas() const;
    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Size in canvas units.
    Vector2 size() const;
    /// The canvas rectangle in canvas units, centred on its pivot.
    Rect rect() const;

    /// Puts the canvas object over the screen (centre, scale factor); its tree is not touched.
    void PlaceOnScreen();
    /// PlaceOnScreen, then the layout of every RectTransform below, parents first.
    void Layout();
    /// The active, enabled graphics below the canvas, back to front.
    void CollectGraphics(std::vector<Graphic*>& out) const;
};

} // namespace engine
