/*
 * Builds sprites, the whole-texture form passing a full-size rectangle to the other.
 */
#include "engine/render/sprite.h"

namespace engine {

Sprite Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot) {
    // Measured before the move below empties the pointer; no texture gives an empty rectangle.
    const Rect whole{0, 0, texture ? float(texture->width()) : 0.f, texture ? float(texture->height()) : 0.f};
    return Create(std::move(texture), whole, pivot);
}

Sprite Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot) {
    Sprite s;
    s.texture = std::move(texture);
    s.rect = rect;
    s.pivot = pivot;
    return s;
}

} // namespace engine
