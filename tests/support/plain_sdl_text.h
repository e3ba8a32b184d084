#pragma once
// UI texts set with SDL_ttf the way a plain program does it: lines broken where the engine's text
// layout breaks them (TextLayout: the widget's own rule), each piece of a line rendered once into a
// texture and kept while it is in use, copied tinted to its place.

#include "tests/support/plain_sdl_frame.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plainsdl {

class PlainText {
public:
    PlainText(SDL_Renderer* renderer, std::filesystem::path fontsDir);
    ~PlainText();
    PlainText(const PlainText&) = delete;
    PlainText& operator=(const PlainText&) = delete;

    /// One piece of a set text: its picture (white, with coverage in alpha), place and tint.
    struct Piece {
        SDL_Texture* texture = nullptr;
        SDL_FRect dst{};
        SDL_Color color{};
    };
    /// The pieces of `label` set inside `box`, in drawing order.
    void Set(const Label& label, const SDL_FRect& box, std::vector<Piece>& out);
    /// Destroys the pictures of pieces not set since the last call.
    void ForgetUnused();

private:
    TTF_Font* FontOf(const std::string& name, bool bold, int pixelSize);
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = true;
    };
    const Rendered& RenderedOf(TTF_Font* font, const std::string& text);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontsDir;
    bool m_ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts; // file, pixel size
    std::map<std::pair<TTF_Font*, std::string>, Rendered> m_rendered;
};

} // namespace plainsdl
