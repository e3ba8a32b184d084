/*
 * Lays out labels as textured pieces and keeps fonts and rendered strings between frames. Set asks
 * TextLayout for the lines, measuring with the same fonts it renders with, and appends one placed,
 * tinted piece for each stretch of text. Callers set all the texts of a frame and then call
 * ForgetUnused once, which drops strings that frame didn't use; pieces point at the cached
 * textures without owning them.
 */
#include "tests/support/plain_sdl_text.h"

#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

#include <cmath>
#include <stdexcept>

namespace plainsdl {

PlainText::PlainText(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : m_renderer(renderer), m_fontsDir(std::move(fontsDir)) {
    // If this throws, the destructor doesn't run, so TTF_Quit is called only after a successful
    // TTF_Init.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("no SDL_ttf: ") + TTF_GetError());
    m_ready = true;
}

// Fonts must be closed before TTF_Quit shuts the library down.
PlainText::~PlainText() {
    for (auto& [key, rendered] : m_rendered)
        if (rendered.texture) SDL_DestroyTexture(rendered.texture);
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    if (m_ready) TTF_Quit();
}

// A missing bold face falls back to the plain one, a missing font to the default one.
TTF_Font* PlainText::FontOf(const std::string& name, bool bold, int pixelSize) {
    const std::string candidates[] = {bold ? name + "-Bold" : name, name, engine::Text::kDefaultFont};
    for (const std::string& candidate : candidates) {
        const std::string file = (m_fontsDir / (candidate + ".ttf")).string();
        // Failed opens are kept as null, so a missing file is tried once for each size and not
        // again every frame.
        auto [it, added] = m_fonts.try_emplace({file, pixelSize}, nullptr);
        if (added) it->second = TTF_OpenFont(file.c_str(), pixelSize);
        if (it->second) return it->second;
    }
    return nullptr;
}

// The key has no colour: strings are rendered white and tinted when copied, so one texture serves
// every colour. Fonts stay open until the destructor, so a font pointer in a key can't come to
// mean another font. A failed rendering is kept with a null texture, which Set skips.
const PlainText::Rendered& PlainText::RenderedOf(TTF_Font* font, const std::string& text) {
    auto [it, added] = m_rendered.try_emplace({font, text});
    Rendered& r = it->second;
    r.used = true;
    if (!added) return r;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        r.texture = SDL_CreateTextureFromSurface(m_renderer, s);
        r.width = s->w;
        r.height = s->h;
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    }
    return r;
}

void PlainText::Set(const Label& label, const SDL_FRect& box, std::vector<Piece>& out) {
    TTF_Font* regular = FontOf(label.font, label.bold, label.pixelSize);
    if (!regular || label.runs.empty()) return;
    // Never null here, as its candidates include the plain and default faces that `regular` may
    // have come from.
    TTF_Font* bold = FontOf(label.font, true, label.pixelSize);
    auto fontFor = [&](bool pieceBold) { return pieceBold || label.bold ? bold : regular; };
    const auto width = [&](std::string_view text, bool pieceBold) {
        int w = 0, h = 0;
        // The view needn't end in a zero byte, which SDL_ttf expects, hence the copy.
        TTF_SizeUTF8(fontFor(pieceBold), std::string(text).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const std::vector<engine::TextLine> lines =
        engine::TextLayout::Break(label.runs, box.w, label.wrap, width);
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(regular)) * label.lineSpacing;
    // The free height is shared out by alignY: a box at y = 100, 100 high, with two lines of 30
    // leaves 40, so 0.5 starts the text at 120.
    const float top = box.y + (box.h - lineHeight * static_cast<float>(lines.size())) * (1 - label.alignY);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float left = box.x + (box.w - lines[i].width) * label.alignX;
        // Whole pixels let the glyphs be copied unscaled and without smearing.
        const float y = std::round(top + lineHeight * static_cast<float>(i));
        for (const engine::TextPiece& piece : lines[i].pieces) {
            if (piece.text.empty()) continue;
            const Rendered& r = RenderedOf(fontFor(piece.bold), piece.text);
            if (!r.texture) continue;
            out.push_back(
                {r.texture,
                 {std::round(left + piece.x), y, static_cast<float>(r.width), static_cast<float>(r.height)},
                 Bytes(piece.color.value_or(engine::Color::white()))});
        }
    }
}

// Clears the marks of the strings it keeps, so each must be set again before the next call to
// survive it. Pieces from earlier Set calls may point at textures destroyed here.
void PlainText::ForgetUnused() {
    for (auto it = m_rendered.begin(); it != m_rendered.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_rendered.erase(it);
        }
    }
}

} // namespace plainsdl
