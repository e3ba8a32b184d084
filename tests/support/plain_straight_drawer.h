#pragma once
// A frame drawn as a first plain SDL2 program would: every texture loaded by SDL_image and blended,
// the background filled, every quad drawn in order with SDL_RenderCopyEx, UI shapes as triangles,
// texts through SDL_ttf. The reference our renderer's frames must equal, pixel for pixel.

#include "tests/support/plain_sdl_frame.h"
#include "tests/support/plain_sdl_text.h"

#include <SDL.h>

#include <filesystem>
#include <map>

namespace plainsdl {

class StraightDrawer {
public:
    StraightDrawer(SDL_Renderer* renderer, std::filesystem::path fontsDir)
        : m_renderer(renderer), m_text(renderer, std::move(fontsDir)) {}
    ~StraightDrawer();
    StraightDrawer(const StraightDrawer&) = delete;
    StraightDrawer& operator=(const StraightDrawer&) = delete;

    void Draw(const Picture& picture);

private:
    SDL_Texture* TextureOf(const std::filesystem::path& file);

    SDL_Renderer* m_renderer;
    PlainText m_text;
    std::map<std::filesystem::path, SDL_Texture*> m_textures;
    std::vector<PlainText::Piece> m_pieces;
};

} // namespace plainsdl
