#include "tests/support/plain_sdl_frame.h"

#include "engine/backend/sdl2/sdl2_text_renderer.h"
#include "engine/loop/engine.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_draw_list.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plainsdl {

namespace {

SDL_Color Bytes(const engine::Color& c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct Placed {
    int order;
    uint64_t serial;
    std::vector<Quad> quads;
};

} // namespace

Picture WorldOf(engine::Engine& engine, int width, int height) {
    Picture picture;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return picture;
    picture.background = Bytes(camera->backgroundColor);
    picture.background.a = 255;
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const float perUnit = h / (2 * camera->orthographicSize);
    auto place = [&](const engine::Sprite* sprite, engine::Vector3 centre, float sizeX, float sizeY,
                     float degrees, bool flipX, bool flipY, const engine::Color& color) {
        Quad q;
        if (sprite) {
            q.file = sprite->texture->file();
            const engine::Rect& r = sprite->rect;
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
            const float aspect =
                sprite && sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1;
            for (const auto& particle : ps->particles())
                p.quads.push_back(place(sprite, particle.position, particle.size, particle.size * aspect,
                                        particle.rotation, false, false, ps->ColorAt(particle)));
            placed.push_back(std::move(p));
        }
    });
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });
    for (Placed& p : placed)
        for (Quad& q : p.quads) {
            // Off the view: a plain program leaves it out as well.
            const float reach = 0.5f * std::hypot(q.dst.w, q.dst.h), cx = q.dst.x + q.dst.w / 2,
                        cy = q.dst.y + q.dst.h / 2;
            if (cx + reach < 0 || cx - reach > w || cy + reach < 0 || cy - reach > h) continue;
            picture.quads.push_back(std::move(q));
        }
    return picture;
}

// --- the straightforward way ---

StraightDrawer::~StraightDrawer() {
    for (auto& [file, texture] : m_textures)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* StraightDrawer::TextureOf(const std::filesystem::path& file) {
    auto [it, added] = m_textures.try_emplace(file, nullptr);
    if (added) {
        it->second = IMG_LoadTexture(m_renderer, file.string().c_str());
        if (!it->second) throw std::runtime_error("cannot load " + file.string() + ": " + SDL_GetError());
        SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_BLEND);
    }
    return it->second;
}

void StraightDrawer::Draw(const Picture& picture, int, int) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, picture.background.r, picture.background.g, picture.background.b, 255);
    SDL_RenderFillRect(m_renderer, nullptr);
    for (const Quad& q : picture.quads) {
        if (q.file.empty()) {
            SDL_SetRenderDrawColor(m_renderer, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(m_renderer, &q.dst);
            continue;
        }
        SDL_Texture* t = TextureOf(q.file);
        SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(t, q.color.a);
        SDL_RenderCopyExF(m_renderer, t, &q.src, &q.dst, q.angle, nullptr, q.flip);
    }
}

void StraightDrawer::DrawUI(engine::EventSystem& events, engine::Sdl2TextRenderer& text, int height) {
    std::vector<engine::UIDrawItem> items;
    engine::UIDrawList::Build(events, items);
    const float h = static_cast<float>(height);
    for (const engine::UIDrawItem& item : items) {
        if (item.kind == engine::UIDrawItem::Kind::Text) {
            text.Draw(*item.text, item.screenRect, item.pixelScale, height);
            continue;
        }
        SDL_Texture* t = item.texture ? TextureOf(item.texture->file()) : nullptr;
        const SDL_Color c = Bytes(item.color);
        // An upright rectangle (two triangles with their corners on its corners) is one copy.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (const engine::UIVertex& v : item.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
            v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
        }
        bool upright = item.vertices.size() == 6;
        for (const engine::UIVertex& v : item.vertices) {
            const bool left = std::abs(v.position.x - x0) < 0.01f,
                       bottom = std::abs(v.position.y - y0) < 0.01f;
            const bool onCorner = (left || std::abs(v.position.x - x1) < 0.01f) &&
                                  (bottom || std::abs(v.position.y - y1) < 0.01f);
            const bool uvMatches =
                (std::abs(v.uv.x - u0) < 1e-5f) == left && (std::abs(v.uv.y - v0) < 1e-5f) == bottom;
            upright = upright && onCorner && uvMatches;
        }
        if (upright) {
            const SDL_FRect dst{x0, h - y1, x1 - x0, y1 - y0};
            if (!t) {
                SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(m_renderer, &dst);
                continue;
            }
            const float tw = static_cast<float>(item.texture->width()),
                        th = static_cast<float>(item.texture->height());
            const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)),
                               static_cast<int>(std::lround((1 - v1) * th)),
                               std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                               std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            SDL_RenderCopyExF(m_renderer, t, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
            continue;
        }
        std::vector<SDL_Vertex> triangles;
        for (const engine::UIVertex& v : item.vertices)
            triangles.push_back({{v.position.x, h - v.position.y}, c, {v.uv.x, 1 - v.uv.y}});
        SDL_RenderGeometry(m_renderer, t, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
    }
}

// --- the fastest plain way ---

FastDrawer::~FastDrawer() {
    for (auto& [file, loaded] : m_textures)
        if (loaded.texture) SDL_DestroyTexture(loaded.texture);
}

FastDrawer::Loaded FastDrawer::TextureOf(const std::filesystem::path& file) {
    auto [it, added] = m_textures.try_emplace(file);
    if (!added) return it->second;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    if (!png) throw std::runtime_error("cannot load " + file.string() + ": " + SDL_GetError());
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) {
        SDL_FreeSurface(png);
        throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
    }
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w && opaque; ++x) opaque = row[4 * x + 3] == 0xFF; // little-endian ARGB
    }
    // Opaque pictures in the target's layout copy as plain rows; see-through ones keep the PNG's
    // layout, whose blending rounds the way the straightforward drawing does.
    it->second = {SDL_CreateTextureFromSurface(m_renderer, opaque ? pixels : png), opaque};
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(png);
    SDL_SetTextureBlendMode(it->second.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return it->second;
}

void FastDrawer::Prepare(const Picture& picture, int width, int height) {
    m_background = picture.background;
    m_copies.clear();
    m_backgroundRows.clear();
    // Back to front: what an opaque upright quad surely paints hides whatever lies wholly under it.
    std::vector<SDL_Rect> painted;
    std::vector<std::pair<int, int>> fullRows;
    auto surely = [](float from, float size, int& lo, int& hi) {
        const float to = from + size;
        const bool exact = std::floor(from) == from && std::floor(to) == to;
        lo = static_cast<int>(std::ceil(from));
        hi = exact ? static_cast<int>(to) : static_cast<int>(std::floor(to)) - 2;
    };
    for (auto q = picture.quads.rbegin(); q != picture.quads.rend(); ++q) {
        const Loaded texture = q->file.empty() ? Loaded{nullptr, true} : TextureOf(q->file);
        const float reach = q->angle == 0 ? 0 : 0.5f * std::hypot(q->dst.w, q->dst.h);
        const float cx = q->dst.x + q->dst.w / 2, cy = q->dst.y + q->dst.h / 2;
        const float halfW = q->angle == 0 ? q->dst.w / 2 : reach,
                    halfH = q->angle == 0 ? q->dst.h / 2 : reach;
        const int x0 = std::max(0, static_cast<int>(std::floor(cx - halfW)) - 2);
        const int y0 = std::max(0, static_cast<int>(std::floor(cy - halfH)) - 2);
        const int x1 = std::min(width, static_cast<int>(std::ceil(cx + halfW)) + 2);
        const int y1 = std::min(height, static_cast<int>(std::ceil(cy + halfH)) + 2);
        const bool hidden = std::any_of(painted.begin(), painted.end(), [&](const SDL_Rect& p) {
            return x0 >= p.x && y0 >= p.y && x1 <= p.x + p.w && y1 <= p.y + p.h;
        });
        if (hidden) continue;
        m_copies.push_back({texture, *q});
        if (!texture.opaque || q->color.a != 255 || q->angle != 0 || q->flip != SDL_FLIP_NONE) continue;
        int px0, px1, py0, py1;
        surely(q->dst.x, q->dst.w, px0, px1);
        surely(q->dst.y, q->dst.h, py0, py1);
        px0 = std::max(px0, 0), py0 = std::max(py0, 0), px1 = std::min(px1, width),
        py1 = std::min(py1, height);
        if (px1 <= px0 || py1 <= py0) continue;
        painted.push_back({px0, py0, px1 - px0, py1 - py0});
        if (px0 == 0 && px1 == width) fullRows.emplace_back(py0, py1);
    }
    std::reverse(m_copies.begin(), m_copies.end());
    std::sort(fullRows.begin(), fullRows.end());
    int y = 0;
    for (const auto& [from, to] : fullRows) {
        if (from > y) m_backgroundRows.push_back({0, y, width, from - y});
        y = std::max(y, to);
    }
    if (y < height) m_backgroundRows.push_back({0, y, width, height - y});
}

void FastDrawer::Draw() {
    if (!m_backgroundRows.empty()) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, m_background.r, m_background.g, m_background.b, 255);
        SDL_RenderFillRects(m_renderer, m_backgroundRows.data(), static_cast<int>(m_backgroundRows.size()));
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    for (const Copy& copy : m_copies) {
        const Quad& q = copy.quad;
        if (!copy.texture.texture) {
            SDL_SetRenderDrawColor(m_renderer, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(m_renderer, &q.dst);
            continue;
        }
        SDL_Texture* t = copy.texture.texture;
        SDL_SetTextureBlendMode(t, copy.texture.opaque && q.color.a == 255 ? SDL_BLENDMODE_NONE
                                                                           : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(t, q.color.a);
        if (q.angle == 0 && q.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(m_renderer, t, &q.src, &q.dst);
        else
            SDL_RenderCopyExF(m_renderer, t, &q.src, &q.dst, q.angle, nullptr, q.flip);
    }
}

std::vector<uint8_t> ReadRgb(SDL_Renderer* renderer, int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0)
        throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    return rgb;
}

PixelDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    PixelDifference d;
    if (a.size() != b.size()) return {static_cast<long>(std::max(a.size(), b.size()) / 3), 0, 0};
    for (size_t i = 0; i < a.size(); i += 3) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
        if (d.count++ == 0) {
            d.firstX = static_cast<int>(i / 3 % static_cast<size_t>(width));
            d.firstY = static_cast<int>(i / 3 / static_cast<size_t>(width));
        }
    }
    return d;
}

} // namespace plainsdl
