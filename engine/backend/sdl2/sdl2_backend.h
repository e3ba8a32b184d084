#pragma once
// The desktop backend: a resizable, high-DPI aware window in which the game sees a 9:16 view,
// letterboxed in the middle (the screen size the game reads is that view in pixels), drawn with
// SDL_Renderer; sound through SDL_mixer; mouse, touch, keys and focus from SDL's event queue.
//
// Offscreen, it draws with SDL's software renderer into a surface of its own and opens no window
// (screenshots on machines without a display); input then comes from a script, as headless.
//
// Presses: mouse button 0 and the first finger are the primary pointer; the mouse events SDL
// makes up from touches are dropped. Escape and the Android back key are the back key, F1 shows
// and hides the debug overlay. Focus lost or a minimised window reach OnApplicationFocus and the
// focus pause.

#include "engine/backend/backend.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/base/math.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Engine;
class Sdl2Audio;
class Sdl2ImGuiOverlay;
class Sdl2Renderer;

struct Sdl2Options {
    std::string title = "Pillar Climb";
    /// Window size in screen points; 0: 540 x 960, made smaller when the desktop is smaller.
    int width = 0;
    int height = 0;
    bool vsync = true;
    /// Offscreen: a surface of width x height pixels (1080 x 1920 when 0), no window, no sound.
    bool offscreen = false;
    bool sound = true;
    /// The built assets (Fonts/ is read from here).
    std::filesystem::path assetsDir;
    /// The game's server runs on this machine: the loopback interface counts as a network.
    bool loopbackReachesServer = false;
};

class Sdl2Backend final : public Backend {
public:
    /// Throws EngineError when SDL cannot make the window or renderer.
    explicit Sdl2Backend(Sdl2Options options);
    ~Sdl2Backend() override;
    Sdl2Backend(const Sdl2Backend&) = delete;
    Sdl2Backend& operator=(const Sdl2Backend&) = delete;

    /// Joins the engine made on this backend (screenshots, focus pause); call once it exists.
    void Attach(Engine& engine);

    void PollInput(InputState& input) override;
    void Render(Engine& engine) override;
    AudioDevice& audio() override;
    int screenWidth() const override { return m_view.w; }
    int screenHeight() const override { return m_view.h; }
    NetworkReachability reachability() const override { return m_reachability; }

    /// The window was closed (or the app asked to quit).
    bool quitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }
    /// The renderer waits for the display's refresh.
    bool vsync() const { return m_vsync; }
    bool hasFocus() const { return m_focused; }
    /// Off: Render only answers screenshot requests (fast-forwarding a scene).
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    /// Offscreen input script, as in headless runs.
    void Schedule(ScriptedInput event);
    /// The pixels of the game view as last drawn, written to a PNG; false (logged) on failure.
    bool WritePng(const std::filesystem::path& file);
    /// Renderer name ("software", "opengl", ...).
    std::string rendererName() const;
    /// The 9:16 view in an output of `width` x `height` pixels: the widest that fits, centred.
    static void FitView(int width, int height, int& x, int& y, int& w, int& h);
    /// The view an offscreen backend of these options draws (its screen size).
    static void OffscreenView(const Sdl2Options& options, int& w, int& h);

private:
    struct Rect4 {
        int x = 0, y = 0, w = 0, h = 0;
    };
    enum class PointerOwner { None, Game, Overlay, Pause };

    void UpdateView();
    void UpdateFocus(InputState& input);
    void HandleEvent(const SDL_Event& event, InputState& input);
    void PointerDown(InputState& input, float px, float py);
    void PointerUp(InputState& input, float px, float py);
    void PointerMove(InputState& input, float px, float py);
    void PollScript(InputState& input);
    Vector2 ToGame(float px, float py) const;

    Sdl2Options m_options;
    Engine* m_engine = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<Sdl2Audio> m_audio;
    std::unique_ptr<Sdl2Renderer> m_draw;
    std::unique_ptr<Sdl2ImGuiOverlay> m_imgui;
    Rect4 m_view;           // the game's view inside the output, in output pixels
    float m_pointScale = 1; // output pixels per window point
    bool m_vsync = false;
    bool m_quit = false;
    bool m_drawing = true;
    bool m_keyboardFocus = true;
    bool m_minimised = false;
    bool m_focused = true;
    long long m_primaryFinger = -1;
    PointerOwner m_owner = PointerOwner::None;
    NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int m_reachabilityCountdown = 0;
    std::vector<ScriptedInput> m_script;
    size_t m_nextScripted = 0;
};

} // namespace engine
