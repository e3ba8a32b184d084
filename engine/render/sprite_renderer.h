#pragma once
// Draws a sprite at its object's transform. Higher sorting orders draw on top.

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/render/sprite.h"

namespace engine {

class FieldList;

class SpriteRenderer final : public Component {
public:
    Sprite sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    static void Fields(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    /// Corners of the drawn sprite in world units: bottom left, bottom right, top right, top left.
    void WorldCorners(Vector3 out[4]) const;
    /// World-space bounds (axis aligned) of the drawn sprite.
    Rect WorldBounds() const;

private:
    uint32_t m_renderSlot = SlotList<Component>::kNone; // place in the RenderList
};

} // namespace engine
