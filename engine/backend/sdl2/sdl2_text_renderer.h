#pragma once
// Draws UI texts with SDL_ttf: fonts from the assets' Fonts/ folder opened at the pixel size they
// are drawn at, lines broken by TextLayout, each piece of a line rendered once into a texture and
// kept while it is drawn (colours are applied when drawing, so a colour change costs nothing).

#include "engine/base/math.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Text;

/// A block of text to draw, in the renderer's pixels (origin top left).
struct TextBlock {
    const std::vector<TextRun>* runs = nullptr;
    std::string font;
    bool bold = false;
    int pixelSize = 40;
    Color color = Color::white();
    /// Scales the opacity of runs that bring their own colour.
    float opacity = 1;
    float x = 0, y = 0, width = 0, height = 0;
    float horizontalAlignment = 0; ///< 0 left, 0.5 centre, 1 right
    float verticalAlignment = 1;   ///< 1 top, 0.5 middle, 0 bottom
    bool wrap = true;
    float lineSpacing = 1;
};

class Sdl2TextRenderer {
public:
    Sdl2TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontsDir);
    ~Sdl2TextRenderer();
    Sdl2TextRenderer(const Sdl2TextRenderer&) = delete;
    Sdl2TextRenderer& operator=(const Sdl2TextRenderer&) = delete;

    /// A UI text on a screen of `screenHeight` pixels (its rectangle in screen pixels, origin
    /// bottom left; `pixelScale` screen pixels per canvas unit).
    void Draw(const Text& text, const Rect& screenRect, float pixelScale, int screenHeight);
    void Draw(const TextBlock& block);
    /// Forgets the pieces not drawn for a while; call once a frame.
    void EndFrame();
    /// Whether the default font could be opened.
    bool HasFont();

private:
    TTF_Font* Font(const std::string& name, bool bold, int pixelSize);
    struct Piece {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    Piece* PieceOf(TTF_Font* font, const std::string& text);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontsDir;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts; // file and pixel size
    std::map<std::pair<TTF_Font*, std::string>, Piece> m_pieces;
    uint64_t m_frame = 0;
    bool m_ttfReady = false;
};

} // namespace engine
