#pragma once
// The debug overlay's panels drawn with Dear ImGui on the SDL renderer. The glue is our own: the
// pointer comes from the backend in game-view pixels, and ImGui's triangles go to
// SDL_RenderGeometryRaw with their clip rectangles.

#include "engine/ui/debug_gui.h"

#include <filesystem>

struct SDL_Renderer;
struct SDL_Texture;
struct ImGuiContext;

namespace engine {

class DebugOverlay;

class Sdl2ImGuiOverlay final : public DebugGui {
public:
    /// `fontFile` is the TrueType font of the panels (ImGui's own font when it cannot be read).
    Sdl2ImGuiOverlay(SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    ~Sdl2ImGuiOverlay() override;
    Sdl2ImGuiOverlay(const Sdl2ImGuiOverlay&) = delete;
    Sdl2ImGuiOverlay& operator=(const Sdl2ImGuiOverlay&) = delete;

    /// The pointer in game-view pixels from the top-left corner. A press and release inside one
    /// frame are handed to ImGui over two frames, so that its button sees both.
    void PointerMoved(float x, float y);
    void PointerDown();
    void PointerUp();

    /// Draws the overlay's panels over a game view of `width` x `height` pixels.
    void Draw(DebugOverlay& overlay, int width, int height, float dt);

    bool Button(std::string_view label, ScreenBox box, float fontSize) override;
    void Label(std::string_view text, ScreenBox box, float fontSize) override;

    static constexpr float kFontPixels = 40;

private:
    void Render();

    SDL_Renderer* m_renderer;
    ImGuiContext* m_context = nullptr;
    SDL_Texture* m_fontTexture = nullptr;
    float m_x = -1e9f, m_y = -1e9f;
    bool m_down = false;
    bool m_releaseNextFrame = false;
    bool m_pressedThisFrame = false;
    int m_id = 0;
};

} // namespace engine
