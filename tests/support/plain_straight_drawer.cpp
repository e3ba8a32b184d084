/*
 * Paints one Picture with direct SDL calls: the background first, then the quads in list order, so
 * that later ones blend over earlier ones. A texture is loaded when a quad first names its file
 * and stays cached until the drawer dies; texts become pieces that are copied like any other
 * texture.
 */
#include "tests/support/plain_straight_drawer.h"

#include <SDL_image.h>

#include <stdexcept>

namespace plainsdl {

StraightDrawer::~StraightDrawer() {
    // The renderer must outlive the drawer: SDL_DestroyRenderer frees its textures, and these
    // pointers would then dangle.
    for (auto& [file, texture] : m_textures)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* StraightDrawer::TextureOf(const std::filesystem::path& file) {
    // An empty path is no error: Draw takes the null as an untextured quad and fills plain colour.
    if (file.empty()) return nullptr;
    auto [it, added] = m_textures.try_emplace(file, nullptr);
    if (added) {
        it->second = IMG_LoadTexture(m_renderer, file.string().c_str());
        if (!it->second) throw std::runtime_error("cannot load " + file.string() + ": " + SDL_GetError());
        SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_BLEND);
    }
    return it->second;
}

void StraightDrawer::Draw(const Picture& picture) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, picture.background.r, picture.background.g, picture.background.b, 255);
    SDL_RenderFillRect(m_renderer, nullptr);
    for (const Quad& q : picture.quads) {
        SDL_Texture* t = TextureOf(q.file);
        switch (q.kind) {
        case Quad::Kind::Copy:
            if (!t) {
                SDL_SetRenderDrawColor(m_renderer, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_RenderFillRectF(m_renderer, &q.dst);
                break;
            }
            // The mods stay with the cached texture, so they are set before each copy; otherwise
            // the quad that used it last would tint this one.
            SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(t, q.color.a);
            SDL_RenderCopyExF(m_renderer, t, &q.src, &q.dst, q.angle, nullptr, q.flip);
            break;
        case Quad::Kind::Triangles:
            if (t) {
                // Back to neutral, or the tint of an earlier Copy quad would multiply into the
                // vertex colours.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
            }
            SDL_RenderGeometry(m_renderer, t, q.triangles.data(), static_cast<int>(q.triangles.size()),
                               nullptr, 0);
            break;
        case Quad::Kind::Text:
            m_pieces.clear();
            m_text.Set(*q.label, q.dst, m_pieces);
            for (const PlainText::Piece& p : m_pieces) {
                SDL_SetTextureColorMod(p.texture, p.color.r, p.color.g, p.color.b);
                SDL_SetTextureAlphaMod(p.texture, p.color.a);
                SDL_RenderCopyExF(m_renderer, p.texture, nullptr, &p.dst, 0, nullptr, SDL_FLIP_NONE);
            }
            break;
        }
    }
    m_text.ForgetUnused();
}

} // namespace plainsdl
