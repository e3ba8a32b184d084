#pragma once
// Draws a frame of the engine with an SDL_Renderer: the world's sprites and particles through the
// main camera, by sorting order (equal orders in the order they were made), then the UI canvases
// back to front.
// Textures are decoded on first draw and kept in the engine's Texture.

#include "engine/backend/sdl2/sdl2_text_renderer.h"
#include "engine/base/math.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Texture;

class Sdl2Renderer {
public:
    Sdl2Renderer(SDL_Renderer* renderer, std::filesystem::path fontsDir);
    ~Sdl2Renderer();
    Sdl2Renderer(const Sdl2Renderer&) = delete;
    Sdl2Renderer& operator=(const Sdl2Renderer&) = delete;

    /// The world (camera background included) on a screen of `width` x `height` pixels; the
    /// renderer's viewport must be that screen.
    void DrawWorld(Engine& engine, int width, int height);
    /// The UI canvases over it.
    void DrawUI(Engine& engine, int width, int height);
    /// A dark veil with a centred message (the focus pause).
    void DrawVeil(const char* message, int width, int height);
    void EndFrame() { m_text.EndFrame(); }

    SDL_Texture* TextureOf(const Texture& texture);
    Sdl2TextRenderer& text() { return m_text; }
    /// Draw calls of the last frame.
    int drawCalls() const { return m_drawCalls; }

    /// One textured copy as it went to SDL (the render benchmark replays them with plain SDL calls).
    struct CopyCall {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        SDL_Color color;
    };
    /// When set, told about every textured copy.
    std::function<void(const CopyCall&)> onCopy;

private:
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
              SDL_RendererFlip flip, const Color& color);
    void Flush();

    SDL_Renderer* m_renderer;
    Sdl2TextRenderer m_text;
    // Textures drawn by this renderer are destroyed only while it is alive.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SDL_Texture* m_batchTexture = nullptr;
    std::vector<SDL_Vertex> m_vertices; // triangles of non-rectangular UI shapes (pie fills)
    int m_drawCalls = 0;
};

} // namespace engine
