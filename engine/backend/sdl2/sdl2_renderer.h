#pragma once
// Draws a frame of the engine with an SDL_Renderer: the world's sprites and particles through the
// main camera, by sorting order (equal orders in the order they were made), then the UI canvases
// back to front.
// Textures are decoded on first draw and kept in the engine's Texture; opaque ones are copied
// without blending. The frame is planned before it is drawn: what a later opaque copy paints over
// and what lies outside the view is left out, and the background is filled only where no opaque
// copy reaches from edge to edge, so the picture is the same as drawing everything in order.

#include "engine/backend/sdl2/opaque_cover.h"
#include "engine/backend/sdl2/sdl2_text_renderer.h"
#include "engine/base/math.h"
#include "engine/ui/ui_draw_list.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class ParticleSystem;
class SpriteRenderer;
class Texture;

class Sdl2Renderer {
public:
    Sdl2Renderer(SDL_Renderer* renderer, std::filesystem::path fontsDir);
    ~Sdl2Renderer();
    Sdl2Renderer(const Sdl2Renderer&) = delete;
    Sdl2Renderer& operator=(const Sdl2Renderer&) = delete;

    /// The world (camera background included) and the UI canvases over it, on a screen of
    /// `width` x `height` pixels; the renderer's viewport must be that screen. Every pixel of it is
    /// painted.
    void DrawFrame(Engine& engine, int width, int height);
    /// A dark veil with a centred message (the focus pause).
    void DrawVeil(const char* message, int width, int height);
    void EndFrame() { m_text.EndFrame(); }

    SDL_Texture* TextureOf(const Texture& texture);
    Sdl2TextRenderer& text() { return m_text; }
    /// Draw calls of the last frame, and the copies left out because later opaque ones hide them.
    int drawCalls() const { return m_drawCalls; }
    int hiddenCopies() const { return m_hiddenCopies; }

private:
    struct Held;
    /// One step of the frame: a copy of a texture rectangle (none: a plain colour), a UI mesh or
    /// a UI text.
    struct Step {
        enum class Kind { Copy, Mesh, Text };
        Kind kind = Kind::Copy;
        const Held* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        const UIDrawItem* ui = nullptr;
        bool hidden = false;
    };
    struct WorldItem {
        int order;
        uint64_t serial;
        const SpriteRenderer* sprite;
        const ParticleSystem* particles;
    };

    const Held* HeldOf(const Texture& texture);
    void PlanWorld(Engine& engine, int width, int height);
    void PlanUI(int height);
    void HideCovered(int width, int height);
    void FillBackground();
    void Run(const Step& step, int height);
    void Copy(const Step& step);
    void Flush();

    SDL_Renderer* m_renderer;
    Sdl2TextRenderer m_text;
    // Textures drawn by this renderer are destroyed only while it is alive.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SDL_Texture* m_batchTexture = nullptr;
    std::vector<SDL_Vertex> m_vertices; // triangles of non-rectangular UI shapes (pie fills)
    // Kept from frame to frame, so that a frame allocates nothing once the scene is steady.
    std::vector<WorldItem> m_worldItems;
    std::vector<UIDrawItem> m_uiItems;
    std::vector<Step> m_steps;
    OpaqueCover m_cover;
    SDL_Color m_background{};
    int m_drawCalls = 0;
    int m_hiddenCopies = 0;
};

} // namespace engine
