/*
 * Draws one frame of sprites, particles and UI with SDL_Renderer. DrawFrame first plans: PlanWorld
 * and then PlanUI append steps in drawing order, and HideCovered marks those that later opaque
 * copies paint over. Then it draws: FillBackground paints what the copies leave open, and Run
 * carries out the remaining steps, gathering meshes of one texture into a batch that Flush sends.
 * Steps point into m_uiItems and into the textures' cached data, so neither may change between
 * planning and drawing.
 */
#include "engine/backend/sdl2/sdl2_renderer.h"

#include "engine/backend/sdl2/sdl2_texture_loader.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

// What a Texture keeps for this renderer, stored in its backendData. A Texture can outlive the
// renderer, whose end also frees its SDL textures; the weak pointer tells the destructor not to
// free one a second time.
struct Sdl2Renderer::Held {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    // The blend mode last set on the texture, remembered to save SDL calls. Mutable because
    // drawing works with const Held pointers.
    mutable SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::weak_ptr<bool> rendererAlive;
    const SDL_Renderer* owner = nullptr;
    ~Held() {
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
    void UseBlendMode(SDL_BlendMode wanted) const {
        if (mode == wanted) return;
        SDL_SetTextureBlendMode(texture, wanted);
        mode = wanted;
    }
};

namespace {

SDL_Color ToSdl(const Color& c) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. Values outside 0 to 1 are clamped,
    // as they would wrap in a byte.
    auto b = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The six corners of an axis-aligned rectangle (two triangles): its bounds and texture bounds.
bool AsRectangle(const std::vector<UIVertex>& v, Rect& pos, Rect& uv) {
    if (v.size() != 6) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    float u0 = v[0].uv.x, u1 = u0, w0 = v[0].uv.y, w1 = w0;
    for (const UIVertex& p : v) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
        u0 = std::min(u0, p.uv.x), u1 = std::max(u1, p.uv.x);
        w0 = std::min(w0, p.uv.y), w1 = std::max(w1, p.uv.y);
    }
    constexpr float e = 0.01f;
    for (const UIVertex& p : v) {
        const bool onX = std::abs(p.position.x - x0) < e || std::abs(p.position.x - x1) < e;
        const bool onY = std::abs(p.position.y - y0) < e || std::abs(p.position.y - y1) < e;
        if (!onX || !onY) return false;
        // The texture must run the same way as the screen (left to right, bottom to top).
        const bool uLeft = std::abs(p.uv.x - u0) < 1e-5f, xLeft = std::abs(p.position.x - x0) < e;
        const bool vLow = std::abs(p.uv.y - w0) < 1e-5f, yLow = std::abs(p.position.y - y0) < e;
        if (uLeft != xLeft || vLow != yLow) return false;
    }
    pos = {x0, y0, x1 - x0, y1 - y0};
    uv = {u0, w0, u1 - u0, w1 - w0};
    return true;
}

// The pixels a UI mesh may write (screen y from the top).
PixelSpan MeshBounds(const std::vector<UIVertex>& v, float height) {
    if (v.empty()) return {};
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const UIVertex& p : v) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    }
    // UI y runs up, so the top edge is height - y1: in a view 1920 high, y from 100 to 300 becomes
    // a rectangle at 1620, 200 high.
    return MayTouch({x0, height - y1, x1 - x0, y1 - y0}, 0);
}

} // namespace

Sdl2Renderer::Sdl2Renderer(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : m_renderer(renderer), m_text(renderer, std::move(fontsDir)) {
    // The untextured fills in Copy and DrawVeil rely on this mode for their alpha; FillBackground
    // changes it and puts it back.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Sdl2Renderer::~Sdl2Renderer() = default;

// Returns the cached data, loading the picture on first use or when the cache belongs to another
// renderer. The result is not null, but its texture is when loading failed; that failure is cached
// too, so callers must check the texture and the file is not tried again.
const Sdl2Renderer::Held* Sdl2Renderer::HeldOf(const Texture& texture) {
    if (auto* held = static_cast<Held*>(texture.backendData.get()); held && held->owner == m_renderer)
        return held;
    auto held = std::make_shared<Held>();
    held->rendererAlive = m_alive;
    held->owner = m_renderer;
    const LoadedTexture loaded = LoadTexture(m_renderer, texture.file());
    held->texture = loaded.texture;
    held->opaque = loaded.opaque;
    // Must agree with the mode LoadTexture left on the texture, because UseBlendMode skips the
    // call when the two seem equal.
    held->mode = loaded.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!held->texture)
        Log::Warn("texture {} cannot be drawn: {}", texture.file().string(),
                  SDL_GetError()); // once: kept empty
    // The texture now shares ownership, which keeps the returned pointer valid.
    texture.backendData = held;
    return held.get();
}

SDL_Texture* Sdl2Renderer::TextureOf(const Texture& texture) {
    return HeldOf(texture)->texture;
}

void Sdl2Renderer::DrawFrame(Engine& engine, int width, int height) {
    m_drawCalls = 0;
    m_hiddenCopies = 0;
    m_steps.clear();
    const Camera* camera = Camera::main();
    // Without a camera the world is skipped and the UI is drawn on black.
    m_background = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    m_background.a = 255;
    if (camera) PlanWorld(engine, width, height);
    // Planned after the world, so the UI lies on top of it.
    PlanUI(height);
    HideCovered(width, height);
    FillBackground();
    for (const Step& step : m_steps) {
        if (step.hidden)
            ++m_hiddenCopies;
        else
            Run(step, height);
    }
    Flush();
}

// Rectangles are drawn as copies, never as two triangles: SDL's software renderer turns such
// triangle pairs back into a scaled copy and reads past the texture when it magnifies.
void Sdl2Renderer::PlanWorld(Engine& engine, int width, int height) {
    // DrawFrame calls this only when there is a main camera, so the pointer is used unchecked.
    const Camera* camera = Camera::main();
    const RenderList& list = engine.renderList();
    m_worldItems.clear();
    for (size_t i = 0; i < list.sprites.size(); ++i)
        if (const SpriteRenderer* s = list.sprites[i])
            m_worldItems.push_back({s->sortingOrder, s->serial(), s, nullptr});
    for (size_t i = 0; i < list.particles.size(); ++i)
        if (const ParticleSystem* p = list.particles[i]; p && p->isPlaying())
            m_worldItems.push_back({p->sortingOrder, p->serial(), nullptr, p});
    std::sort(m_worldItems.begin(), m_worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
        // std::sort does not keep the order of equal elements. The serial settles ties, so sprites
        // of one sorting order do not swap places from frame to frame.
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // orthographicSize is half the view's height in world units: 5 in a view 1920 pixels high
    // gives 192 pixels per unit.
    const float pixelsPerUnit = camera->orthographicSize > 0 ? h / (2 * camera->orthographicSize) : 1;
    auto toScreen = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return SDL_FPoint{s.x, h - s.y};
    };
    // Plans a rectangle of `size` world units centred on `centre`, turned by `degrees`.
    auto plan = [&](const Held* tex, const Sprite* sprite, Vector3 centre, Vector2 size, float degrees,
                    bool flipX, bool flipY, const Color& color) {
        const SDL_FPoint c = toScreen(centre);
        const float dw = std::abs(size.x) * pixelsPerUnit, dh = std::abs(size.y) * pixelsPerUnit;
        // Half the diagonal is the farthest a corner can get at any angle: 300 x 400 pixels reach
        // 250. What lies wholly outside the view even so is not planned.
        const float reach = 0.5f * std::sqrt(dw * dw + dh * dh);
        if (c.x + reach < 0 || c.x - reach > w || c.y + reach < 0 || c.y - reach > h) return;
        Step step;
        step.texture = tex;
        if (sprite && sprite->texture) {
            const Rect& r = sprite->rect;
            // Sprite rectangles count from the bottom of the texture, SDL from the top: y = 100
            // and height 200 in a texture 1024 high starts at 724.
            step.src = {
                static_cast<int>(std::lround(r.x)),
                static_cast<int>(std::lround(static_cast<float>(sprite->texture->height()) - r.y - r.height)),
                static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
        }
        step.dst = {c.x - dw / 2, c.y - dh / 2, dw, dh};
        if (degrees == 0) {
            // Whole-pixel edges: abutting sprites (the pillar's pieces) then share their edge instead
            // of leaving a row of what lies behind to the renderer's rounding.
            const float x0 = std::round(step.dst.x), y0 = std::round(step.dst.y);
            // The far edge is rounded by itself, not the width. A sprite from 10.4 to 30.7 gets x
            // = 10 and width 21, and its neighbour starting at 30.7 begins at 31, just where it
            // ends.
            step.dst = {x0, y0, std::round(step.dst.x + dw) - x0, std::round(step.dst.y + dh) - y0};
        }
        // Flipping the y axis reverses the sense of a turn, and SDL counts clockwise.
        step.angle = -degrees;
        step.flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (flipY ? SDL_FLIP_VERTICAL : 0));
        step.color = ToSdl(color);
        m_steps.push_back(step);
    };

    for (const WorldItem& item : m_worldItems) {
        if (const SpriteRenderer* sr = item.sprite) {
            if (!sr->sprite || sr->color.a <= 0) continue;
            // Comes before the test against the view, so a picture is loaded once its sprite is in
            // the list, even if it is off screen.
            const Held* tex = HeldOf(*sr->sprite.texture);
            if (!tex->texture) continue;
            Vector3 corners[4];
            sr->WorldCorners(corners);
            // The midpoint of the corners is used instead of the transform's position, which is
            // not the middle when the pivot is elsewhere.
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            const Transform& t = *sr->transform();
            const Vector3 scale = t.lossyScale();
            const Vector2 size = sr->sprite.size();
            // A negative scale mirrors the sprite, and together with the flip flag it cancels out.
            // The sign is dropped from the size inside plan.
            plan(tex, &sr->sprite, centre, {size.x * scale.x, size.y * scale.y}, t.rotation(),
                 sr->flipX != (scale.x < 0), sr->flipY != (scale.y < 0), sr->color);
            continue;
        }
        const ParticleSystem& ps = *item.particles;
        const Held* tex = ps.sprite ? HeldOf(*ps.sprite.texture) : nullptr;
        if (tex && !tex->texture) continue;
        // A particle's size is its width: a 64 x 128 sprite gives 2, so size 0.5 becomes 0.5 x 1
        // units. Without a sprite it is a square filled with its colour.
        const float aspect =
            ps.sprite && ps.sprite.rect.width > 0 ? ps.sprite.rect.height / ps.sprite.rect.width : 1;
        for (const ParticleSystem::Particle& p : ps.particles())
            plan(tex, ps.sprite ? &ps.sprite : nullptr, p.position, {p.size, p.size * aspect}, p.rotation,
                 false, false, ps.ColorAt(p));
    }
}

void Sdl2Renderer::PlanUI(int height) {
    UIDrawList::Build(EventSystem::Current(), m_uiItems);
    const float h = static_cast<float>(height);
    for (const UIDrawItem& item : m_uiItems) {
        Step step;
        // Points into m_uiItems, which must stay as it is until DrawFrame has run the steps.
        step.ui = &item;
        step.color = ToSdl(item.color);
        if (item.kind == UIDrawItem::Kind::Text) {
            step.kind = Step::Kind::Text;
            m_steps.push_back(step);
            continue;
        }
        step.texture = item.texture ? HeldOf(*item.texture) : nullptr;
        // A picture that failed to load is left out; an item that has no texture is still drawn,
        // in its colour.
        if (step.texture && !step.texture->texture) continue;
        Rect pos, uv;
        if (!AsRectangle(item.vertices, pos, uv)) {
            step.kind = Step::Kind::Mesh;
            m_steps.push_back(step);
            continue;
        }
        if (item.texture) {
            const float tw = static_cast<float>(item.texture->width()),
                        th = static_cast<float>(item.texture->height());
            // The v coordinate runs up and SDL's rows run down: v = 0.5 with height 0.25 in a
            // texture 256 high starts at row 64. At least one pixel is taken, so a very thin slice
            // does not turn into an empty source.
            step.src = {static_cast<int>(std::lround(uv.x * tw)),
                        static_cast<int>(std::lround((1 - uv.y - uv.height) * th)),
                        std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                        std::max(1, static_cast<int>(std::lround(uv.height * th)))};
        }
        step.dst = {pos.x, h - (pos.y + pos.height), pos.width, pos.height};
        m_steps.push_back(step);
    }
}

// Back to front: a step is left out when an opaque copy after it paints every pixel it may touch.
// Texts are always drawn, so that their rendered lines stay cached.
void Sdl2Renderer::HideCovered(int width, int height) {
    m_cover.Reset(width, height);
    const float h = static_cast<float>(height);
    // Walks from the last step drawn to the first, so m_cover holds what is painted later than the
    // step at hand.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        Step& step = *it;
        if (step.kind == Step::Kind::Text) continue;
        // The estimates lean in opposite directions: a step counts as touching everything it might
        // touch, but as covering only what it surely paints. Swapping them could drop visible
        // pixels at the edges.
        const PixelSpan touched =
            step.kind == Step::Kind::Mesh ? MeshBounds(step.ui->vertices, h) : MayTouch(step.dst, step.angle);
        // Tested before the step adds its own area, or it would hide itself.
        step.hidden = m_cover.Hides(touched);
        // Turned, mirrored or translucent copies are not counted as cover, nor are meshes.
        const bool opaque = step.kind == Step::Kind::Copy && step.color.a == 255 && step.angle == 0 &&
                            step.flip == SDL_FLIP_NONE && (!step.texture || step.texture->opaque);
        if (opaque && !step.hidden) m_cover.Add(SurelyPainted(step.dst));
    }
}

void Sdl2Renderer::FillBackground() {
    // Valid after HideCovered has filled m_cover for this frame. A full-screen opaque picture can
    // leave no rows, and then nothing is filled.
    const std::vector<SDL_Rect>& rows = m_cover.UncoveredRows();
    if (rows.empty()) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_background.r, m_background.g, m_background.b, 255);
    SDL_RenderFillRects(m_renderer, rows.data(), static_cast<int>(rows.size()));
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    ++m_drawCalls;
}

// Meshes are only collected here. Text and copies flush the batch before they draw, which keeps
// the planned order.
void Sdl2Renderer::Run(const Step& step, int height) {
    switch (step.kind) {
    case Step::Kind::Copy:
        Copy(step);
        break;
    case Step::Kind::Text:
        Flush();
        m_text.Draw(*step.ui->text, step.ui->screenRect, step.ui->pixelScale, height);
        break;
    case Step::Kind::Mesh: {
        SDL_Texture* tex = step.texture ? step.texture->texture : nullptr;
        // A batch has one texture. Untextured meshes use null, the same as an empty batch, so they
        // need no flush to begin.
        if (tex != m_batchTexture) Flush();
        if (step.texture) step.texture->UseBlendMode(SDL_BLENDMODE_BLEND); // vertex colours carry alpha
        m_batchTexture = tex;
        const float h = static_cast<float>(height);
        for (const UIVertex& v : step.ui->vertices)
            m_vertices.push_back({{v.position.x, h - v.position.y}, step.color, {v.uv.x, 1 - v.uv.y}});
        break;
    }
    }
}

// Sends the gathered triangles, if any, and leaves an empty batch, so calling it twice is
// harmless.
void Sdl2Renderer::Flush() {
    if (!m_vertices.empty()) {
        SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           nullptr, 0);
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_batchTexture = nullptr;
}

void Sdl2Renderer::Copy(const Step& step) {
    Flush();
    const SDL_Color c = step.color;
    ++m_drawCalls;
    if (!step.texture) {
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &step.dst);
        return;
    }
    const Held& held = *step.texture;
    // An opaque picture at full alpha is written without blending, which gives the same pixels for
    // less work. With a lower alpha it has to blend.
    held.UseBlendMode(held.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Modulation stays on the texture between draws, so both values are set for every copy.
    SDL_SetTextureColorMod(held.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(held.texture, c.a);
    // An unturned copy takes SDL's direct path; a turned or mirrored one goes through a scratch
    // picture in the software renderer.
    if (step.angle == 0 && step.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(m_renderer, held.texture, &step.src, &step.dst);
    else
        SDL_RenderCopyExF(m_renderer, held.texture, &step.src, &step.dst, step.angle, nullptr, step.flip);
}

// Darkens the finished frame and centres the message on it. It goes over whatever was drawn
// before, so it comes after DrawFrame; the fill covers the current viewport, which the backend has
// set to the game view.
void Sdl2Renderer::DrawVeil(const char* message, int width, int height) {
    Flush();
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 150);
    SDL_RenderFillRect(m_renderer, nullptr);
    const std::vector<TextRun> runs{{message, std::nullopt, true}};
    TextBlock b;
    // The block keeps a pointer to runs, which must live until Draw returns.
    b.runs = &runs;
    b.font = Text::kDefaultFont;
    b.bold = true;
    // Scales with the view: 80 at a height of 1920, 40 at 960, and never under 12, so at 200 it is
    // 12 instead of 8.
    b.pixelSize = std::max(12, height * 80 / 1920);
    b.width = static_cast<float>(width);
    b.height = static_cast<float>(height);
    b.horizontalAlignment = 0.5f;
    b.verticalAlignment = 0.5f;
    m_text.Draw(b);
}

} // namespace engine
