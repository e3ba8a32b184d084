/*
 * Turns a list of quads into as few SDL calls as it can and then issues them. Prepare sets the
 * texts, walks the quads from front to back to drop the hidden ones, finds the rows that need a
 * background, and records steps in drawing order; Draw replays those steps and leaves them as they
 * are, so it can run again without a new Prepare. Steps hold raw texture pointers: file textures
 * live as long as the drawer, text textures until a later Prepare finds them unused.
 */
#include "tests/support/plain_fast_drawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plainsdl {

// The renderer must still exist here, since the textures belong to it. The text pieces are
// released after this body, when m_text is destroyed.
FastDrawer::~FastDrawer() {
    for (auto& [file, loaded] : m_textures)
        if (loaded.texture) SDL_DestroyTexture(loaded.texture);
}

// Decodes a file at its first use and answers from m_textures afterwards. An empty path means
// plain colour and gives a null texture.
FastDrawer::Loaded FastDrawer::TextureOf(const std::filesystem::path& file) {
    if (file.empty()) return {};
    auto [it, added] = m_textures.try_emplace(file);
    if (!added) return it->second;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    if (!png) throw std::runtime_error("cannot load " + file.string() + ": " + SDL_GetError());
    // This copy has a known byte order, so the alpha scan below can read it whatever layout the
    // PNG was decoded to.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) {
        SDL_FreeSurface(png);
        throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
    }
    // One pixel with alpha below 255 settles the answer, so both loops stop there.
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond 4 * w.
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

// Tests a box grown by two pixels a side, so rounding can't make a visible quad count as hidden: x
// = 10, w = 20 is tested as 8 to 32. The box is clipped to the view first, so parts outside it
// need no cover. One painted rectangle must hold the whole box; two that cover it together don't
// count.
bool FastDrawer::Hidden(const SDL_FRect& dst, double angle) const {
    // Every pixel the copy may touch, with room for either rule of placing it on whole pixels.
    const float reach = angle == 0 ? 0 : 0.5f * std::hypot(dst.w, dst.h);
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    // A turned quad stays inside the circle around its centre through its corners, so half the
    // diagonal bounds it at any angle.
    const float halfW = angle == 0 ? dst.w / 2 : reach, halfH = angle == 0 ? dst.h / 2 : reach;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - halfW)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - halfH)) - 2);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(cx + halfW)) + 2);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(cy + halfH)) + 2);
    if (x1 <= x0 || y1 <= y0) return true;
    return std::any_of(m_painted.begin(), m_painted.end(), [&](const SDL_Rect& p) {
        return x0 >= p.x && y0 >= p.y && x1 <= p.x + p.w && y1 <= p.y + p.h;
    });
}

// Errs on the small side, the opposite of Hidden: a pixel wrongly noted as painted would drop
// something visible beneath it.
void FastDrawer::Cover(const SDL_FRect& dst) {
    // Whole edges land alike under every renderer; otherwise the first pixel may be the one after
    // the corner and the last two short of the end.
    auto surely = [](float from, float size, int& lo, int& hi) {
        // Ranges are half-open. From 3 with size 5 gives 3 to 8; from 2.5 with size 10 ends at
        // 12.5, so it gives 3 to 10.
        const float to = from + size;
        const bool exact = std::floor(from) == from && std::floor(to) == to;
        lo = static_cast<int>(std::ceil(from));
        hi = exact ? static_cast<int>(to) : static_cast<int>(std::floor(to)) - 2;
    };
    int px0, px1, py0, py1;
    surely(dst.x, dst.w, px0, px1);
    surely(dst.y, dst.h, py0, py1);
    px0 = std::max(px0, 0), py0 = std::max(py0, 0), px1 = std::min(px1, m_width),
    py1 = std::min(py1, m_height);
    if (px1 <= px0 || py1 <= py0) return;
    m_painted.push_back({px0, py0, px1 - px0, py1 - py0});
    // Rows painted from edge to edge need no background fill. Narrower copies don't count here,
    // even if several fill a row together.
    if (px0 == 0 && px1 == m_width) m_fullRows.emplace_back(py0, py1);
}

// Collects the gaps between the full-width row ranges. On a view 100 high, ranges 20-50 and 40-60
// leave 0-20 and 60-100.
void FastDrawer::FindBackgroundRows() {
    m_backgroundRows.clear();
    std::sort(m_fullRows.begin(), m_fullRows.end());
    int y = 0;
    for (const auto& [from, to] : m_fullRows) {
        if (from > y) m_backgroundRows.push_back({0, y, m_width, from - y});
        // Ranges may overlap or nest, so the end must not move back when a short range follows a
        // long one.
        y = std::max(y, to);
    }
    if (y < m_height) m_backgroundRows.push_back({0, y, m_width, m_height - y});
}

// The order matters: texts are set first because their bounds come from their pieces, hiding runs
// before the background rows because it fills m_fullRows, and steps come last because they need
// m_shown.
void FastDrawer::Prepare(const Picture& picture, int width, int height) {
    m_width = width;
    m_height = height;
    m_background = picture.background;
    m_steps.clear();
    m_vertices.clear();
    m_painted.clear();
    m_fullRows.clear();
    const size_t n = picture.quads.size();
    // The inner vectors are kept between calls and cleared one by one, so their storage can be
    // reused.
    m_pieces.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m_pieces[i].clear();
        if (picture.quads[i].kind == Quad::Kind::Text)
            m_text.Set(*picture.quads[i].label, picture.quads[i].dst, m_pieces[i]);
    }
    // Must follow the Set calls for the whole picture, which mark the pieces in use; run earlier,
    // it would destroy textures this frame is about to draw.
    m_text.ForgetUnused();
    // Back to front: what an opaque upright copy surely paints hides whatever lies wholly under it.
    m_shown.assign(n, false);
    // The test decrements i, so the body sees n - 1 down to 0, and an empty picture ends at once
    // without wrapping below zero.
    for (size_t i = n; i-- > 0;) {
        const Quad& q = picture.quads[i];
        SDL_FRect bounds = q.dst;
        if (q.kind == Quad::Kind::Text) {
            // A text is judged by its pieces and not its box, as they may run past it. With no
            // pieces the bounds stay inside out, and Hidden reports them as hidden.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const PlainText::Piece& p : m_pieces[i]) {
                x0 = std::min(x0, p.dst.x), y0 = std::min(y0, p.dst.y);
                x1 = std::max(x1, p.dst.x + p.dst.w), y1 = std::max(y1, p.dst.y + p.dst.h);
            }
            bounds = {x0, y0, x1 - x0, y1 - y0};
        }
        if (Hidden(bounds, q.angle)) continue;
        m_shown[i] = true;
        // The cheap tests come first, so a texture is loaded here only when its opacity decides. A
        // tint doesn't matter, since colour modulation leaves alpha alone.
        const bool opaque = q.kind == Quad::Kind::Copy && q.color.a == 255 && q.angle == 0 &&
                            q.flip == SDL_FLIP_NONE && (q.file.empty() || TextureOf(q.file).opaque);
        if (opaque) Cover(q.dst);
    }
    FindBackgroundRows();
    // Back to front again, as the steps must be drawn in the picture's order.
    for (size_t i = 0; i < n; ++i)
        if (m_shown[i]) AddSteps(picture.quads[i], m_pieces[i]);
}

void FastDrawer::AddSteps(const Quad& q, const std::vector<PlainText::Piece>& pieces) {
    const Loaded t = TextureOf(q.file);
    switch (q.kind) {
    case Quad::Kind::Copy:
        // Blending is skipped when neither the colour nor the texture can let anything through; a
        // plain fill has no texture and depends on its alpha alone.
        m_steps.push_back({t.texture, q.color.a != 255 || (t.texture && !t.opaque), q.src, q.dst, q.angle,
                           q.flip, q.color});
        break;
    case Quad::Kind::Triangles: {
        // Only the step just before may be extended: joining an earlier one would change what lies
        // on top. Its vertices are then the last in m_vertices, so the run stays contiguous.
        const bool joins =
            !m_steps.empty() && m_steps.back().vertexCount > 0 && m_steps.back().texture == t.texture;
        if (!joins)
            m_steps.push_back(
                {t.texture, true, {}, {}, 0, SDL_FLIP_NONE, {}, static_cast<int>(m_vertices.size())});
        m_vertices.insert(m_vertices.end(), q.triangles.begin(), q.triangles.end());
        m_steps.back().vertexCount += static_cast<int>(q.triangles.size());
        break;
    }
    case Quad::Kind::Text:
        for (const PlainText::Piece& p : pieces)
            m_steps.push_back({p.texture, true, {}, p.dst, 0, SDL_FLIP_NONE, p.color});
        break;
    }
}

// There is no clear: rows outside m_backgroundRows are overwritten in full by an opaque copy.
void FastDrawer::Draw() {
    if (!m_backgroundRows.empty()) {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, m_background.r, m_background.g, m_background.b, 255);
        SDL_RenderFillRects(m_renderer, m_backgroundRows.data(), static_cast<int>(m_backgroundRows.size()));
    }
    // Blend mode and modulation belong to the texture and outlast a call, so they are set again
    // for each step; the same texture may come with another tint.
    for (const Step& s : m_steps) {
        const SDL_BlendMode mode = s.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (s.vertexCount > 0) {
            // Vertex colours carry the tint and the opacity.
            if (s.texture) {
                SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(s.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(s.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            }
            // Without indices, each three vertices in a row make a triangle. The steps store an
            // offset and not a pointer, because m_vertices may move while Prepare fills it.
            SDL_RenderGeometry(m_renderer, s.texture, &m_vertices[static_cast<size_t>(s.firstVertex)],
                               s.vertexCount, nullptr, 0);
            continue;
        }
        if (!s.texture) {
            SDL_SetRenderDrawBlendMode(m_renderer, mode);
            SDL_SetRenderDrawColor(m_renderer, s.color.r, s.color.g, s.color.b, s.color.a);
            SDL_RenderFillRectF(m_renderer, &s.dst);
            continue;
        }
        SDL_SetTextureBlendMode(s.texture, mode);
        SDL_SetTextureColorMod(s.texture, s.color.r, s.color.g, s.color.b);
        SDL_SetTextureAlphaMod(s.texture, s.color.a);
        // An empty source stands for the whole texture, as text pieces have it.
        if (s.src.w == 0)
            SDL_RenderCopyF(m_renderer, s.texture, nullptr, &s.dst);
        else if (s.angle == 0 && s.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(m_renderer, s.texture, &s.src, &s.dst);
        else
            SDL_RenderCopyExF(m_renderer, s.texture, &s.src, &s.dst, s.angle, nullptr, s.flip);
    }
}

} // namespace plainsdl
