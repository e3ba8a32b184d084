/*
 * Turns a block of text into texture copies through two caches: fonts by file and pixel size, and
 * rendered pieces by font and string. The Text overload converts a widget into a TextBlock; the
 * block overload has TextLayout break it into lines, then looks up and copies each piece. Pieces
 * can be keyed by font pointer because fonts stay open until the destructor. Each lookup stamps
 * its piece with the frame counter, which EndFrame advances before dropping pieces with old
 * stamps.
 */
#include "engine/backend/sdl2/sdl2_text_renderer.h"

#include "engine/base/log.h"
#include "engine/ui/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace engine {

namespace {
constexpr uint64_t kKeepFrames = 120;
// Clamps before scaling, so 1.2 gives 255 instead of overflowing the byte; 0.5 gives 127.5,
// rounded to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255));
}
} // namespace

Sdl2TextRenderer::Sdl2TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontsDir)
    : m_renderer(renderer), m_fontsDir(std::move(fontsDir)) {
    if (TTF_Init() != 0)
        Log::Error("no texts: {}", TTF_GetError());
    else
        m_ttfReady = true;
}

// The SDL renderer must still exist here, as the textures belong to it, and fonts have to be
// closed before TTF_Quit.
Sdl2TextRenderer::~Sdl2TextRenderer() {
    for (auto& [key, piece] : m_pieces)
        if (piece.texture) SDL_DestroyTexture(piece.texture);
    for (auto& [key, font] : m_fonts)
        if (font) TTF_CloseFont(font);
    if (m_ttfReady) TTF_Quit();
}

// Falls back from bold to plain, then to the plain default font, where the recursion ends with
// null. Failures are stored as null, so a missing file is not reopened at every draw.
TTF_Font* Sdl2TextRenderer::Font(const std::string& name, bool bold, int pixelSize) {
    if (!m_ttfReady) return nullptr;
    const std::string file = (m_fontsDir / (name + (bold ? "-Bold" : "") + ".ttf")).string();
    auto key = std::make_pair(file, pixelSize);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            // Once per file and size; a missing bold face falls back to the plain one.
            Log::Warn("font {} cannot be opened: {}", file, TTF_GetError());
        }
        it = m_fonts.emplace(key, font).first;
    }
    if (it->second) return it->second;
    if (bold) return Font(name, false, pixelSize);
    if (name != Text::kDefaultFont) return Font(Text::kDefaultFont, false, pixelSize);
    return nullptr;
}

bool Sdl2TextRenderer::HasFont() {
    return Font(Text::kDefaultFont, false, 20) != nullptr;
}

// A failed rendering is kept as a piece without a texture and is not retried while it is still
// asked for. The pointer holds until EndFrame erases the entry, since map insertions move nothing.
Sdl2TextRenderer::Piece* Sdl2TextRenderer::PieceOf(TTF_Font* font, const std::string& text) {
    auto key = std::make_pair(font, text);
    auto it = m_pieces.find(key);
    if (it == m_pieces.end()) {
        Piece piece;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            piece.texture = SDL_CreateTextureFromSurface(m_renderer, s);
            piece.width = s->w;
            piece.height = s->h;
            SDL_FreeSurface(s);
            if (piece.texture) SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
        }
        it = m_pieces.emplace(key, piece).first;
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

void Sdl2TextRenderer::Draw(const Text& text, const Rect& r, float pixelScale, int screenHeight) {
    TextBlock b;
    b.runs = &text.runs();
    b.font = text.font;
    b.bold = text.fontStyle == FontStyle::Bold;
    b.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelScale)));
    b.color = text.drawColor();
    b.opacity = b.color.a;
    b.x = r.x;
    // Flips the origin from bottom to top: on a 1080 pixel high screen, a rectangle at y 100, 50
    // high, starts at 930.
    b.y = static_cast<float>(screenHeight) - (r.y + r.height);
    b.width = r.width;
    b.height = r.height;
    b.horizontalAlignment = text.horizontalAlignment();
    b.verticalAlignment = text.verticalAlignment();
    b.wrap = text.wrap;
    b.lineSpacing = text.lineSpacing;
    // Tag colours are tinted like the widget (pressed, disabled).
    std::vector<TextRun> tinted;
    bool anyTag = false;
    for (const TextRun& run : text.runs()) anyTag |= run.color.has_value();
    if (anyTag) {
        tinted = text.runs();
        for (TextRun& run : tinted)
            if (run.color) run.color = text.RunColor(run);
        b.runs = &tinted;
        // Keeps the alpha that RunColor returned from being multiplied by the widget's again in
        // the block overload.
        b.opacity = 1;
    }
    Draw(b);
}

void Sdl2TextRenderer::Draw(const TextBlock& b) {
    if (!b.runs || b.runs->empty()) return;
    TTF_Font* regular = Font(b.font, b.bold, b.pixelSize);
    if (!regular) return;
    // Not null once a regular font was found, since this lookup ends in the same plain fallbacks.
    TTF_Font* bold = Font(b.font, true, b.pixelSize);
    auto fontFor = [&](bool isBold) { return isBold || b.bold ? bold : regular; };
    const auto measure = [&](std::string_view s, bool isBold) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fontFor(isBold), std::string(s).c_str(), &w, &h);
        return static_cast<float>(w);
    };
    const std::vector<TextLine> lines = TextLayout::Break(*b.runs, b.width, b.wrap, measure);
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(regular)) * b.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // With a height of 100 and a 40 pixel block, alignment 1 adds 0, 0.5 adds 30 and 0 adds 60.
    const float top = b.y + (b.height - blockHeight) * (1 - b.verticalAlignment);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const float x0 = b.x + (b.width - line.width) * b.horizontalAlignment;
        const float y = top + lineHeight * static_cast<float>(i);
        for (const TextPiece& p : line.pieces) {
            if (p.text.empty()) continue;
            Piece* piece = PieceOf(fontFor(p.bold), p.text);
            if (!piece->texture) continue;
            Color c = p.color ? *p.color : b.color;
            if (p.color) c.a *= b.opacity;
            // Pieces are rendered white, so modulation yields the wanted colour. It is set before
            // every copy because equal strings in one font share a texture.
            SDL_SetTextureColorMod(piece->texture, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(piece->texture, Byte(c.a));
            const SDL_FRect dst{std::round(x0 + p.x), std::round(y), static_cast<float>(piece->width),
                                static_cast<float>(piece->height)};
            SDL_RenderCopyF(m_renderer, piece->texture, nullptr, &dst);
        }
    }
}

void Sdl2TextRenderer::EndFrame() {
    ++m_frame;
    for (auto it = m_pieces.begin(); it != m_pieces.end();) {
        // A piece last used in frame 10 goes when the counter reaches 131.
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_pieces.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
