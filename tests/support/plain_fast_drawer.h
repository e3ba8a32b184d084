#pragma once
// A frame drawn the fastest way plain SDL2 can: textures in the target's own pixel layout, opaque
// ones copied unblended, nothing drawn that is off the view or under a later opaque copy, the
// background filled only on rows no copy covers from edge to edge, runs of UI triangles of one
// texture in one call, text pieces rendered once and kept. The floor our renderer's speed is
// measured against.

#include "tests/support/plain_sdl_frame.h"
#include "tests/support/plain_sdl_text.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <vector>

namespace plainsdl {

class FastDrawer {
public:
    FastDrawer(SDL_Renderer* renderer, std::filesystem::path fontsDir)
        : m_renderer(renderer), m_text(renderer, std::move(fontsDir)) {}
    ~FastDrawer();
    FastDrawer(const FastDrawer&) = delete;
    FastDrawer& operator=(const FastDrawer&) = delete;

    /// Works out what to draw on a view of `width` x `height` pixels (decodes textures and renders
    /// text pieces the first time they are met).
    void Prepare(const Picture& picture, int width, int height);
    /// Draws what Prepare chose.
    void Draw();

private:
    struct Loaded {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    /// One call: a copy (of the whole texture when `src` is empty), a fill, or a run of triangles.
    struct Step {
        SDL_Texture* texture = nullptr;
        bool blended = true;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        int firstVertex = 0, vertexCount = 0;
    };
    Loaded TextureOf(const std::filesystem::path& file);
    /// Left out: nothing of it in the view, or all of it under an opaque copy drawn later.
    bool Hidden(const SDL_FRect& dst, double angle) const;
    /// Notes the pixels an opaque upright copy to `dst` surely paints.
    void Cover(const SDL_FRect& dst);
    void FindBackgroundRows();
    void AddSteps(const Quad& q, const std::vector<PlainText::Piece>& pieces);

    SDL_Renderer* m_renderer;
    PlainText m_text;
    std::map<std::filesystem::path, Loaded> m_textures;
    int m_width = 0, m_height = 0;
    SDL_Color m_background{};
    std::vector<SDL_Rect> m_backgroundRows;
    std::vector<Step> m_steps;
    std::vector<SDL_Vertex> m_vertices;
    // What Prepare works with.
    std::vector<SDL_Rect> m_painted;
    std::vector<std::pair<int, int>> m_fullRows;
    std::vector<std::vector<PlainText::Piece>> m_pieces; // each text's, by quad
    std::vector<bool> m_shown;
};

} // namespace plainsdl
