/*
 * Keeps a sprite in the render list while it is enabled and works out where it lies in the world.
 * WorldBounds builds on WorldCorners, which carries the sprite's corners through the object's
 * transform.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/loop/engine.h"
#include "engine/object/component_registry.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::Fields(FieldList& f) {
    f.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("sortingOrder", &SpriteRenderer::sortingOrder)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::OnEnable() {
    RenderList::Add(Engine::Current().renderList().sprites, this, m_renderSlot);
}
void SpriteRenderer::OnDisable() {
    RenderList::Remove(Engine::Current().renderList().sprites, m_renderSlot);
}

void SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    const Vector2 size = sprite.size();
    // The pivot sits at the local origin: a 2 by 1 unit sprite with pivot 0.5, 0.5 runs from -1,
    // -0.5 to 1, 0.5.
    const float left = -sprite.pivot.x * size.x, bottom = -sprite.pivot.y * size.y;
    const Vector3 local[4] = {{left, bottom, 0},
                              {left + size.x, bottom, 0},
                              {left + size.x, bottom + size.y, 0},
                              {left, bottom + size.y, 0}};
    for (int i = 0; i < 4; ++i) out[i] = transform()->TransformPoint(local[i]);
}

Rect SpriteRenderer::WorldBounds() const {
    Vector3 c[4];
    WorldCorners(c);
    // Starts from a real corner so that the box does not take in the world origin by accident.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
