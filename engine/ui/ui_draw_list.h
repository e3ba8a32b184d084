#pragma once
// What the UI looks like this frame, ready for a backend to draw: every visible graphic of every
// canvas, back to front, as screen-space triangles (images) or placed text blocks.

#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <memory>
#include <vector>

namespace engine {

class EventSystem;
class Graphic;
class Text;

/// A corner of a triangle: screen pixels (origin bottom left) and the texture point drawn there
/// (0..1 across the texture, v = 0 at its bottom).
struct UIVertex {
    Vector2 position;
    Vector2 uv;
};

struct UIDrawItem {
    enum class Kind { Mesh, Text };
    Kind kind = Kind::Mesh;
    const Graphic* graphic = nullptr;
    Color color;
    /// Mesh: the texture (none: a plain colour) and its triangles, three vertices each.
    std::shared_ptr<Texture> texture;
    std::vector<UIVertex> vertices;
    /// Text: the widget, its rectangle on the screen and screen pixels per canvas unit.
    const Text* text = nullptr;
    Rect screenRect;
    float pixelScale = 1;
};

class UIDrawList {
public:
    /// Lays out every canvas and lists what to draw, back to front.
    static void Build(EventSystem& events, std::vector<UIDrawItem>& out);
};

} // namespace engine
