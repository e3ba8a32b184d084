/*
 * Reads a scene into a flat list of quads in screen pixels, and reads back and compares the frames
 * drawn from such lists. PictureOf appends the world's quads, sorted and culled, and then the
 * UI's, so the UI lies on top. The engine measures y from the bottom and SDL from the top, so
 * positions, source rectangles and texture coordinates are all turned over on the way. Consumers
 * need no sorting of their own: the order of the quads is the drawing order.
 */
#include "tests/support/plain_sdl_frame.h"

#include "engine/loop/engine.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plainsdl {

SDL_Color Bytes(const engine::Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {

// What one component draws, sorted as a unit: a sprite renderer brings one quad, a particle system
// one for each particle, and these stay together in their own order.
struct Placed {
    int order;
    uint64_t serial;
    std::vector<Quad> quads;
};

void AddWorld(engine::Engine& engine, int width, int height, Picture& picture) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the picture keeps its default background and gets no world quads; the
    // UI is still added.
    if (!camera) return;
    picture.background = Bytes(camera->backgroundColor);
    picture.background.a = 255;
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    // Pixels to a world unit: a view 1080 high with an orthographic size of 5.4 gives 1080 / 10.8
    // = 100.
    const float perUnit = h / (2 * camera->orthographicSize);
    // Builds the quad for a sprite or, when `sprite` is null, a plain coloured rectangle. Sizes
    // are in world units and may be negative; mirroring has to come in through the flip arguments.
    auto place = [&](const engine::Sprite* sprite, engine::Vector3 centre, float sizeX, float sizeY,
                     float degrees, bool flipX, bool flipY, const engine::Color& color) {
        Quad q;
        if (sprite) {
            q.file = sprite->texture->file();
            const engine::Rect& r = sprite->rect;
            // The sprite's rectangle is measured from the texture's bottom: in a texture 256 high,
            // y = 0 with height 64 starts at row 192 from the top.
            q.src = {
                static_cast<int>(std::lround(r.x)),
                static_cast<int>(std::lround(static_cast<float>(sprite->texture->height()) - r.y - r.height)),
                static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
        }
        const engine::Vector3 s = camera->WorldToScreenPoint(centre);
        const float dw = std::abs(sizeX) * perUnit, dh = std::abs(sizeY) * perUnit;
        q.dst = {s.x - dw / 2, (h - s.y) - dh / 2, dw, dh};
        if (degrees == 0) {
            // Unturned pieces on whole pixels, so that abutting ones (the pillar) share their edge.
            const float x0 = std::round(q.dst.x), y0 = std::round(q.dst.y);
            q.dst = {x0, y0, std::round(q.dst.x + dw) - x0, std::round(q.dst.y + dh) - y0};
        }
        // SDL turns clockwise for positive angles, so the sign changes.
        q.angle = -degrees;
        q.flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                               (flipY ? SDL_FLIP_VERTICAL : 0));
        q.color = Bytes(color);
        return q;
    };

    std::vector<Placed> placed;
    engine.world().ForEachObject([&](engine::GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        for (const auto* sr : obj->GetComponents<engine::SpriteRenderer>()) {
            if (!sr->enabled() || !sr->sprite || sr->color.a <= 0) continue;
            engine::Vector3 corners[4];
            sr->WorldCorners(corners);
            const engine::Vector3 scale = sr->transform()->lossyScale();
            const engine::Vector2 size = sr->sprite.size();
            // The centre is the midpoint of corners 0 and 2. A negative scale mirrors the sprite,
            // so it toggles the flip: flipX with a scale of -1 comes out unflipped.
            placed.push_back({sr->sortingOrder,
                              sr->serial(),
                              {place(&sr->sprite, (corners[0] + corners[2]) * 0.5f, size.x * scale.x,
                                     size.y * scale.y, sr->transform()->rotation(),
                                     sr->flipX != (scale.x < 0), sr->flipY != (scale.y < 0), sr->color)}});
        }
        for (const auto* ps : obj->GetComponents<engine::ParticleSystem>()) {
            if (!ps->enabled() || !ps->isPlaying()) continue;
            Placed p{ps->sortingOrder, ps->serial(), {}};
            const engine::Sprite* sprite = ps->sprite ? &ps->sprite : nullptr;
            // A particle's size is its width, and the sprite's shape gives its height: a 64 x 32
            // sprite has aspect 0.5. Without a sprite, or with one of zero width, the particle is
            // square.
            const float aspect =
                sprite && sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1;
            for (const auto& particle : ps->particles())
                p.quads.push_back(place(sprite, particle.position, particle.size, particle.size * aspect,
                                        particle.rotation, false, false, ps->ColorAt(particle)));
            placed.push_back(std::move(p));
        }
    });
    // std::sort may reorder equal elements, so the serial breaks ties and keeps the picture the
    // same from run to run.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (Placed& p : placed)
        for (Quad& q : p.quads) {
            // Off the view: a plain program leaves it out as well.
            const float reach = 0.5f * std::hypot(q.dst.w, q.dst.h), cx = q.dst.x + q.dst.w / 2,
                        cy = q.dst.y + q.dst.h / 2;
            // Half the diagonal bounds the quad at any angle. The test is generous, so a quad just
            // outside a corner may stay, but none that reaches into the view is dropped.
            if (cx + reach < 0 || cx - reach > w || cy + reach < 0 || cy - reach > h) continue;
            picture.quads.push_back(std::move(q));
        }
}

// An upright rectangle drawn as two triangles with their corners on its corners, the texture
// running the same way: one copy.
bool AsCopy(const engine::UIDrawItem& item, float height, Quad& q) {
    // Two triangles without shared vertices have six. Every refusal comes before q is written, so
    // the caller gets it back unchanged.
    if (item.vertices.size() != 6) return false;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
    for (const engine::UIVertex& v : item.vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
        v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
    }
    // The extremes must be known before any vertex can be judged, hence the second pass.
    for (const engine::UIVertex& v : item.vertices) {
        const bool left = std::abs(v.position.x - x0) < 0.01f, bottom = std::abs(v.position.y - y0) < 0.01f;
        const bool onCorner =
            (left || std::abs(v.position.x - x1) < 0.01f) && (bottom || std::abs(v.position.y - y1) < 0.01f);
        // The low u must sit on the left and the low v at the bottom. Mirrored or turned textures
        // fail and remain triangles, and so does a shape whose corners all share one texture
        // coordinate.
        const bool uvMatches =
            (std::abs(v.uv.x - u0) < 1e-5f) == left && (std::abs(v.uv.y - v0) < 1e-5f) == bottom;
        if (!onCorner || !uvMatches) return false;
    }
    // The top edge is the highest engine y: in a view 720 high, y from 20 to 70 becomes a
    // rectangle at 650, 50 high.
    q.dst = {x0, height - y1, x1 - x0, y1 - y0};
    if (item.texture) {
        const float tw = static_cast<float>(item.texture->width()),
                    th = static_cast<float>(item.texture->height());
        // With v from 0.25 to 0.75 in a texture 128 high, the source starts at row 32 and is 64
        // high. The minimum of 1 matters because FastDrawer takes a source of zero width for the
        // whole texture.
        q.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround((1 - v1) * th)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
    }
    return true;
}

// Copies the settings, so the label can be kept and drawn without going back to the widget.
std::shared_ptr<const Label> LabelOf(const engine::Text& text, float pixelScale) {
    auto label = std::make_shared<Label>();
    label->runs = text.runs();
    // Resolves the colours now: a run with a colour of its own goes through RunColor, the others
    // take the text's draw colour.
    for (engine::TextRun& run : label->runs) run.color = run.color ? text.RunColor(run) : text.drawColor();
    label->font = text.font;
    label->bold = text.fontStyle == engine::FontStyle::Bold;
    // A font size of 24 at scale 1.5 gives 36 pixels; tiny scales stop at 1, so the font is never
    // asked for at size 0.
    label->pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelScale)));
    label->alignX = text.horizontalAlignment();
    label->alignY = text.verticalAlignment();
    label->wrap = text.wrap;
    label->lineSpacing = text.lineSpacing;
    return label;
}

// Keeps the order of the draw list and makes one quad of each item.
void AddUI(int height, Picture& picture) {
    std::vector<engine::UIDrawItem> items;
    engine::UIDrawList::Build(engine::EventSystem::Current(), items);
    const float h = static_cast<float>(height);
    for (const engine::UIDrawItem& item : items) {
        Quad q;
        q.color = Bytes(item.color);
        if (item.kind == engine::UIDrawItem::Kind::Text) {
            const engine::Rect& r = item.screenRect;
            q.kind = Quad::Kind::Text;
            q.dst = {r.x, h - (r.y + r.height), r.width, r.height};
            q.label = LabelOf(*item.text, item.pixelScale);
            picture.quads.push_back(std::move(q));
            continue;
        }
        // Set before the shape is known, as both copies and triangles need the file. When AsCopy
        // succeeds, the kind stays at its default, Copy.
        if (item.texture) q.file = item.texture->file();
        if (!AsCopy(item, h, q)) {
            q.kind = Quad::Kind::Triangles;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const engine::UIVertex& v : item.vertices) {
                const SDL_FPoint at{v.position.x, h - v.position.y};
                // Each vertex carries the item's colour, so shapes with different tints can share
                // one draw call.
                q.triangles.push_back({at, q.color, {v.uv.x, 1 - v.uv.y}});
                x0 = std::min(x0, at.x), x1 = std::max(x1, at.x), y0 = std::min(y0, at.y),
                y1 = std::max(y1, at.y);
            }
            // The triangles hold the real shape; these bounds let a drawer test whether it is
            // hidden.
            q.dst = {x0, y0, x1 - x0, y1 - y0};
        }
        picture.quads.push_back(std::move(q));
    }
}

} // namespace

Picture PictureOf(engine::Engine& engine, int width, int height) {
    Picture picture;
    AddWorld(engine, width, height, picture);
    AddUI(height, picture);
    return picture;
}

// Rows are packed without padding, three bytes a pixel. The buffer is sized from the arguments
// while SDL reads the whole target, so both must match the target's size.
std::vector<uint8_t> ReadRgb(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0)
        throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    return rgb;
}

// Both buffers hold three bytes a pixel. Buffers of different sizes count as wholly different,
// with the larger one's pixel count and the first difference at 0, 0; equal ones give count 0 and
// keep -1, -1.
PixelDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    PixelDifference d;
    if (a.size() != b.size()) return {static_cast<long>(std::max(a.size(), b.size()) / 3), 0, 0};
    for (size_t i = 0; i < a.size(); i += 3) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
        if (d.count++ == 0) {
            // Byte i belongs to pixel i / 3: with 100 pixels a row, byte 750 is pixel 250, at x =
            // 50, y = 2.
            d.firstX = static_cast<int>(i / 3 % static_cast<size_t>(width));
            d.firstY = static_cast<int>(i / 3 / static_cast<size_t>(width));
        }
    }
    return d;
}

} // namespace plainsdl
