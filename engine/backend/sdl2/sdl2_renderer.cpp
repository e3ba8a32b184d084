#include "engine/backend/sdl2/sdl2_renderer.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct SdlTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<bool> rendererAlive;
    const SDL_Renderer* owner = nullptr;
    ~SdlTexture() {
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
};

SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct WorldItem {
    int order;
    uint64_t serial;
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
};

} // namespace

Sdl2Renderer::Sdl2Renderer(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : m_renderer(renderer), m_text(renderer, std::move(fontsDir)) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Sdl2Renderer::~Sdl2Renderer() = default;

SDL_Texture* Sdl2Renderer::TextureOf(const Texture& texture) {
    if (auto* held = static_cast<SdlTexture*>(texture.backendData.get()); held && held->owner == m_renderer)
        return held->texture;
    auto held = std::make_shared<SdlTexture>();
    held->rendererAlive = m_alive;
    held->owner = m_renderer;
    held->texture = IMG_LoadTexture(m_renderer, texture.file().string().c_str());
    if (held->texture)
        SDL_SetTextureBlendMode(held->texture, SDL_BLENDMODE_BLEND);
    else
        Log::Warn("texture {} cannot be drawn: {}", texture.file().string(),
                  IMG_GetError()); // once: kept empty
    texture.backendData = held;
    return held->texture;
}

void Sdl2Renderer::Flush() {
    if (!m_vertices.empty()) {
        SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           nullptr, 0);
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_batchTexture = nullptr;
}

void Sdl2Renderer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                        SDL_RendererFlip flip, const Color& color) {
    Flush();
    const SDL_Color c = ToSdl(color);
    if (!texture) {
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        ++m_drawCalls;
        return;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(m_renderer, texture, &src, &dst, angle, nullptr, flip);
    ++m_drawCalls;
    if (onCopy) onCopy({texture, src, dst, angle, flip, c});
}

// Rectangles are drawn as copies, never as two triangles: SDL's software renderer turns such
// triangle pairs back into a scaled copy and reads past the texture when it magnifies.
void Sdl2Renderer::DrawWorld(Engine& engine, int width, int height) {
    m_drawCalls = 0;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const SDL_Color bg = ToSdl(camera->backgroundColor);
    SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(m_renderer, nullptr);

    const RenderList& list = engine.renderList();
    std::vector<WorldItem> items;
    items.reserve(list.sprites.size() + list.particles.size());
    for (const SpriteRenderer* s : list.sprites) items.push_back({s->sortingOrder, s->serial(), s, nullptr});
    for (const ParticleSystem* p : list.particles)
        if (p->isPlaying()) items.push_back({p->sortingOrder, p->serial(), nullptr, p});
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float pixelsPerUnit = camera->orthographicSize > 0 ? h / (2 * camera->orthographicSize) : 1;
    auto toScreen = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return SDL_FPoint{s.x, h - s.y};
    };
    // Draws a rectangle of `size` world units centred on `centre`, turned by `degrees`.
    auto draw = [&](SDL_Texture* tex, const Sprite* sprite, Vector3 centre, Vector2 size, float degrees,
                    bool flipX, bool flipY, const Color& color) {
        const SDL_FPoint c = toScreen(centre);
        const float dw = std::abs(size.x) * pixelsPerUnit, dh = std::abs(size.y) * pixelsPerUnit;
        const float reach = 0.5f * std::sqrt(dw * dw + dh * dh);
        if (c.x + reach < 0 || c.x - reach > w || c.y + reach < 0 || c.y - reach > h) return;
        SDL_Rect src{};
        if (sprite && sprite->texture) {
            const Rect& r = sprite->rect;
            src = {
                static_cast<int>(std::lround(r.x)),
                static_cast<int>(std::lround(static_cast<float>(sprite->texture->height()) - r.y - r.height)),
                static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
        }
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_FRect dst{c.x - dw / 2, c.y - dh / 2, dw, dh};
        if (degrees == 0) {
            // Whole-pixel edges: abutting sprites (the pillar's pieces) then share their edge instead
            // of leaving a row of what lies behind to the renderer's rounding.
            const float x0 = std::round(dst.x), y0 = std::round(dst.y);
            dst = {x0, y0, std::round(dst.x + dw) - x0, std::round(dst.y + dh) - y0};
        }
        Copy(tex, src, dst, -degrees, static_cast<SDL_RendererFlip>(flip), color);
    };

    for (const WorldItem& item : items) {
        if (const SpriteRenderer* sr = item.sprite) {
            if (!sr->sprite || sr->color.a <= 0) continue;
            SDL_Texture* tex = TextureOf(*sr->sprite.texture);
            if (!tex) continue;
            Vector3 corners[4];
            sr->WorldCorners(corners);
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            const Transform& t = *sr->transform();
            const Vector3 scale = t.lossyScale();
            const Vector2 size = sr->sprite.size();
            draw(tex, &sr->sprite, centre, {size.x * scale.x, size.y * scale.y}, t.rotation(),
                 sr->flipX != (scale.x < 0), sr->flipY != (scale.y < 0), sr->color);
            continue;
        }
        const ParticleSystem& ps = *item.particles;
        SDL_Texture* tex = ps.sprite ? TextureOf(*ps.sprite.texture) : nullptr;
        if (ps.sprite && !tex) continue;
        const float aspect =
            ps.sprite && ps.sprite.rect.width > 0 ? ps.sprite.rect.height / ps.sprite.rect.width : 1;
        for (const ParticleSystem::Particle& p : ps.particles())
            draw(tex, ps.sprite ? &ps.sprite : nullptr, p.position, {p.size, p.size * aspect}, p.rotation,
                 false, false, ps.ColorAt(p));
    }
    Flush();
}

namespace {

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

} // namespace

void Sdl2Renderer::DrawUI(Engine&, int width, int height) {
    std::vector<UIDrawItem> items;
    UIDrawList::Build(EventSystem::Current(), items);
    const float h = static_cast<float>(height);
    (void)width;
    for (const UIDrawItem& item : items) {
        if (item.kind == UIDrawItem::Kind::Text) {
            Flush();
            m_text.Draw(*item.text, item.screenRect, item.pixelScale, height);
            continue;
        }
        SDL_Texture* tex = item.texture ? TextureOf(*item.texture) : nullptr;
        if (item.texture && !tex) continue;
        Rect pos, uv;
        if (AsRectangle(item.vertices, pos, uv)) {
            SDL_Rect src{};
            if (item.texture) {
                const float tw = static_cast<float>(item.texture->width()),
                            th = static_cast<float>(item.texture->height());
                src = {static_cast<int>(std::lround(uv.x * tw)),
                       static_cast<int>(std::lround((1 - uv.y - uv.height) * th)),
                       std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                       std::max(1, static_cast<int>(std::lround(uv.height * th)))};
            }
            Copy(tex, src, {pos.x, h - (pos.y + pos.height), pos.width, pos.height}, 0, SDL_FLIP_NONE,
                 item.color);
            continue;
        }
        if (tex != m_batchTexture) Flush();
        m_batchTexture = tex;
        const SDL_Color c = ToSdl(item.color);
        for (const UIVertex& v : item.vertices)
            m_vertices.push_back({{v.position.x, h - v.position.y}, c, {v.uv.x, 1 - v.uv.y}});
    }
    Flush();
}

void Sdl2Renderer::DrawVeil(const char* message, int width, int height) {
    Flush();
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 150);
    SDL_RenderFillRect(m_renderer, nullptr);
    const std::vector<TextRun> runs{{message, std::nullopt, true}};
    TextBlock b;
    b.runs = &runs;
    b.font = Text::kDefaultFont;
    b.bold = true;
    b.pixelSize = std::max(12, height * 80 / 1920);
    b.width = static_cast<float>(width);
    b.height = static_cast<float>(height);
    b.horizontalAlignment = 0.5f;
    b.verticalAlignment = 0.5f;
    m_text.Draw(b);
}

} // namespace engine
