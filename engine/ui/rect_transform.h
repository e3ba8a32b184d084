#pragma once
// The placement of a UI object inside its parent's rectangle. The anchors pick a point (or, when
// they differ, a stretch) of the parent's rectangle as fractions from its bottom-left corner; the
// object's pivot sits `anchoredPosition` canvas units away from that point; `sizeDelta` is the
// size (or, for stretched anchors, how much larger than the anchors' span the object is).
//
// The object's Transform holds the result: local position = the pivot relative to the parent's
// pivot, in canvas units; below a canvas, world positions are screen pixels (origin bottom left).
// Code may move a UI object through its Transform (tweens, pages); the anchored position follows.

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {

class Canvas;
class FieldList;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    static void Fields(FieldList& f);
    void Awake() override { Sync(); }

    /// Where the pivot sits relative to the anchor point, in canvas units.
    Vector2 anchoredPosition();
    void SetAnchoredPosition(Vector2 p);
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
    /// Offsets of the lower-left and upper-right corners from their anchors (canvas units).
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsets(Vector2 min, Vector2 max);
    /// Size in canvas units.
    Vector2 size() const;
    /// The rectangle in the object's own units, relative to its pivot.
    Rect rect() const;
    /// Corners in screen pixels: bottom left, bottom right, top right, top left.
    void GetWorldCorners(Vector3 out[4]);
    /// The screen pixels the object covers (the bounds of its corners; origin bottom left).
    Rect ScreenRect();
    /// Whether a screen point lies on the object's rectangle (rotation and scale taken into account).
    bool ContainsScreenPoint(Vector2 screen);

    /// Writes the layout into the Transform. Canvases call it for their whole tree once a frame;
    /// the queries above call it for the chain above the object.
    void Sync();
    /// The rectangle (relative to its pivot) of the object's parent, in the parent's units.
    Rect ParentRect() const;
    /// The root canvas above this object, or nullptr.
    Canvas* canvas() const;

private:
    void SyncChain();
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 m_anchoredPosition{};
    bool m_synced = false;
    Vector3 m_lastLocal{};
    Vector2 m_lastReference{};
    const Transform* m_lastParent = nullptr;
};

} // namespace engine
