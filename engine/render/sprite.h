#pragma once
// A sprite: a rectangle of a texture (pixels, origin at the bottom left), a pivot from 0 to 1 across
// the rectangle, and 100 texture pixels per world unit.

#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <memory>

namespace engine {

struct Sprite {
    static constexpr float kPixelsPerUnit = 100.0f;

    std::shared_ptr<Texture> texture;
    Rect rect{};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = kPixelsPerUnit;

    /// The whole texture with the given pivot.
    static Sprite Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f});
    /// A part of the texture with the given pivot.
    static Sprite Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot);

    explicit operator bool() const { return texture != nullptr; }
    /// Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

} // namespace engine
