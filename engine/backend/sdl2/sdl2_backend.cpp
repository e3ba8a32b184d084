/*
 * Runs the game on SDL2: it makes a window and renderer, or an offscreen surface, and turns SDL
 * events into the game's input. PollInput plays the script first, then drains the event queue
 * through HandleEvent and reports focus. Render draws the frame, the pause veil and the debug
 * overlay, answers screenshot requests and presents. Both sides share m_view, the 9:16 rectangle
 * found by UpdateView: pointer positions are shifted into it and the viewport confines drawing to
 * it. Until Attach has run, the script does not play and presses skip the pause and the overlay.
 */
#include "engine/backend/sdl2/sdl2_backend.h"

#include "engine/backend/sdl2/sdl2_audio.h"
#include "engine/backend/sdl2/sdl2_imgui_overlay.h"
#include "engine/backend/sdl2/sdl2_renderer.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/net/reachability.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/focus_pause.h"
#include "engine/ui/screen_capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kShotWidth = 1080, kShotHeight = 1920;
// Counted in calls of PollInput, not in seconds.
constexpr int kReachabilityFrames = 60;

// The largest 9:16 window of the default size that fits the usable desktop.
void DefaultWindowSize(int& w, int& h) {
    w = kDefaultWidth, h = kDefaultHeight;
    SDL_Rect usable;
    // On failure the default size stands, as w and h are already set.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    // The factors leave a margin for the window's frame. A usable area of 1366 x 728 gives
    // min(2.40, 0.68), so the window becomes 368 x 654.
    const float room = std::min(usable.w * 0.95f / w, usable.h * 0.9f / h);
    if (room < 1) {
        w = std::max(90, static_cast<int>(w * room));
        h = w * 16 / 9;
    }
}

} // namespace

Sdl2Backend::Sdl2Backend(Sdl2Options options) : m_options(std::move(options)) {
    // Textures take their scale quality when they are created, so this hint comes before the first
    // of them; "1" is linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without this hint Android handles the back button itself and no SDLK_AC_BACK key arrives in
    // HandleEvent.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (m_options.offscreen) {
        // Nothing of this mode needs a display; should anything ask for one, it gets none.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Width and height fall back separately here, while a window takes the default size as
        // soon as one of them is missing. OffscreenView repeats this rule and must change with it.
        const int w = m_options.width > 0 ? m_options.width : kShotWidth;
        const int h = m_options.height > 0 ? m_options.height : kShotHeight;
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface)
            throw EngineError(std::string("cannot make the offscreen surface: ") + SDL_GetError());
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_renderer)
            throw EngineError(std::string("cannot make the software renderer: ") + SDL_GetError());
        m_audio = std::make_unique<Sdl2Audio>(false);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw EngineError(std::string("cannot start SDL video: ") + SDL_GetError());
        int w = m_options.width, h = m_options.height;
        // Both sizes must be given; a width of 800 with a height of 0 is replaced along with the
        // height.
        if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
        m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) throw EngineError(std::string("cannot open the window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(m_window, 90, 160);
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (m_options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        m_renderer = SDL_CreateRenderer(m_window, -1, flags);
        if (!m_renderer) {
            Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_renderer) throw EngineError(std::string("cannot make a renderer: ") + SDL_GetError());
        SDL_RendererInfo info;
        // The vsync asked for may not be granted, and the software fallback does not ask for it,
        // so the flag is read back from the renderer that was made.
        if (SDL_GetRendererInfo(m_renderer, &info) == 0)
            m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        m_audio = std::make_unique<Sdl2Audio>(m_options.sound);
        // Probed once here so that reachability() has a real answer before the first PollInput.
        m_reachability = ProbeNetworkReachability(m_options.loopbackReachesServer);
    }
    IMG_Init(IMG_INIT_PNG);
    m_draw = std::make_unique<Sdl2Renderer>(m_renderer, m_options.assetsDir / "Fonts");
    if (!m_draw->text().HasFont())
        Log::Warn("no font in {}: texts are not drawn", (m_options.assetsDir / "Fonts").string());
    m_imgui =
        std::make_unique<Sdl2ImGuiOverlay>(m_renderer, m_options.assetsDir / "Fonts" / "DejaVuSans.ttf");
    // Needs m_renderer, and gives screenWidth() and screenHeight() their values before the engine
    // reads them.
    UpdateView();
    Log::Info("desktop backend: {} renderer, view {}x{}{}", rendererName(), m_view.w, m_view.h,
              m_vsync ? ", vsync" : "");
}

// The order matters. The overlay and the drawing code hold textures of m_renderer, so they go
// first; the software renderer draws into m_surface, so the surface outlives it. The audio is
// reset by hand because members are destroyed after this body, which would be after SDL_Quit.
Sdl2Backend::~Sdl2Backend() {
    m_imgui.reset();
    m_draw.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    m_audio.reset();
    IMG_Quit();
    SDL_Quit();
}

std::string Sdl2Backend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name ? info.name : "unknown";
}

void Sdl2Backend::Attach(Engine& engine) {
    m_engine = &engine;
    engine.Service<ScreenCapture>().SetSupported(true);
    // An offscreen run gets no window focus and no taps from a player, so the pause is turned off
    // there.
    engine.Service<FocusPause>().enabled = !m_options.offscreen;
}

AudioDevice& Sdl2Backend::audio() {
    return *m_audio;
}

// Run at the start and on size events. When the output has no size, as may happen with a minimised
// window, the last view is kept, so the game does not see a screen of zero pixels.
void Sdl2Backend::UpdateView() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (m_window) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(m_window, &pw, &ph);
        // Mouse events come in window points and the view is in pixels: a 540 point window with a
        // 1080 pixel output gives 2.
        m_pointScale = pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1;
    }
    FitView(w, h, m_view.x, m_view.y, m_view.w, m_view.h);
}

void Sdl2Backend::FitView(int width, int height, int& x, int& y, int& w, int& h) {
    // The widest 9:16 view that fits, centred; bars on the other sides.
    if (width * 16 > height * 9) {
        h = height;
        w = std::max(1, (height * 9 + 8) / 16);
    } else {
        w = width;
        // For 600 x 1200 this gives 9604 / 9 = 1067, with y = 66. The min stops rounding from
        // passing the output's height.
        h = std::min(height, std::max(1, (width * 16 + 4) / 9));
    }
    x = (width - w) / 2;
    y = (height - h) / 2;
}

// Static, so the size can be asked for before a backend exists.
void Sdl2Backend::OffscreenView(const Sdl2Options& options, int& w, int& h) {
    int x = 0, y = 0;
    FitView(options.width > 0 ? options.width : kShotWidth, options.height > 0 ? options.height : kShotHeight,
            x, y, w, h);
}

// Output pixels run down from the top, the game's run up from the bottom of the view. With
// m_view.y = 66 and m_view.h = 1067, py = 66 becomes 1067 and py = 1133 becomes 0.
Vector2 Sdl2Backend::ToGame(float px, float py) const {
    return {px - static_cast<float>(m_view.x),
            static_cast<float>(m_view.h) - (py - static_cast<float>(m_view.y))};
}

// Decides who owns the press until its release: the focus pause is asked first, then the debug
// overlay, and the game gets what neither takes. PointerMove and PointerUp follow m_owner, so a
// drag that starts on a panel does not reach the game halfway. A press on the bars is dropped and
// sets no owner.
void Sdl2Backend::PointerDown(InputState& input, float px, float py) {
    const float gx = px - static_cast<float>(m_view.x), gy = py - static_cast<float>(m_view.y);
    if (gx < 0 || gy < 0 || gx >= static_cast<float>(m_view.w) || gy >= static_cast<float>(m_view.h)) return;
    // ImGui must know the position before the press, since a finger lands without having moved
    // there.
    m_imgui->PointerMoved(gx, gy);
    if (m_engine && m_engine->Service<FocusPause>().OnPointerDown()) {
        m_owner = PointerOwner::Pause;
    } else if (m_engine && m_engine->Service<DebugOverlay>().TakesPointerAt(gx, gy)) {
        m_owner = PointerOwner::Overlay;
        m_imgui->PointerDown();
    } else {
        m_owner = PointerOwner::Game;
        input.PointerDown(ToGame(px, py));
    }
}

// The release goes to the owner of the press, wherever the pointer is by now, so a drag that ends
// on the bars still ends for the game.
void Sdl2Backend::PointerUp(InputState& input, float px, float py) {
    m_imgui->PointerMoved(px - static_cast<float>(m_view.x), py - static_cast<float>(m_view.y));
    switch (m_owner) {
    case PointerOwner::Overlay:
        m_imgui->PointerUp();
        break;
    case PointerOwner::Pause:
        // The tap that answers the pause is swallowed whole: the game saw no press, so it gets no
        // release.
        break;
    case PointerOwner::Game:
    case PointerOwner::None:
        input.PointerUp(ToGame(px, py));
        break;
    }
    m_owner = PointerOwner::None;
}

void Sdl2Backend::PointerMove(InputState& input, float px, float py) {
    m_imgui->PointerMoved(px - static_cast<float>(m_view.x), py - static_cast<float>(m_view.y));
    // None counts as the game, so that plain mouse movement without a press reaches it.
    if (m_owner == PointerOwner::Game || m_owner == PointerOwner::None) input.PointerMove(ToGame(px, py));
}

// Merges two sources, keyboard focus and minimising, into one state and reports changes of it.
// PollInput calls this after the queue is empty, so a loss and a gain within one poll cancel out,
// and a minimise that also takes the focus is reported once.
void Sdl2Backend::UpdateFocus(InputState& input) {
    const bool focused = m_keyboardFocus && !m_minimised;
    if (focused == m_focused) return;
    m_focused = focused;
    input.FocusChanged(focused);
    if (m_engine) m_engine->Service<FocusPause>().OnFocusChanged(focused);
}

void Sdl2Backend::HandleEvent(const SDL_Event& e, InputState& input) {
    int outW = 0, outH = 0;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        m_minimised = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        m_minimised = false;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_keyboardFocus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_keyboardFocus = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            m_minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            m_minimised = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateView();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Presses that SDL makes from touches are skipped, as the finger events already bring
        // them; otherwise one tap would count twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerDown(input, static_cast<float>(e.button.x) * m_pointScale,
                        static_cast<float>(e.button.y) * m_pointScale);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            PointerUp(input, static_cast<float>(e.button.x) * m_pointScale,
                      static_cast<float>(e.button.y) * m_pointScale);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            PointerMove(input, static_cast<float>(e.motion.x) * m_pointScale,
                        static_cast<float>(e.motion.y) * m_pointScale);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // made up from the mouse
        SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
        // Finger positions are fractions of the output: 0.5 on an output 1080 pixels wide is 540.
        // They are already in pixels then, so m_pointScale is not applied.
        const float px = e.tfinger.x * static_cast<float>(outW), py = e.tfinger.y * static_cast<float>(outH);
        if (e.type == SDL_FINGERDOWN) {
            // Later fingers are ignored until the first one lifts. A second finger still down at
            // that point does not take over; a new touch has to start.
            if (m_primaryFinger >= 0) break; // only the first finger is the pointer
            m_primaryFinger = static_cast<long long>(e.tfinger.fingerId);
            PointerDown(input, px, py);
        } else if (static_cast<long long>(e.tfinger.fingerId) == m_primaryFinger) {
            if (e.type == SDL_FINGERUP) {
                PointerUp(input, px, py);
                m_primaryFinger = -1;
            } else {
                PointerMove(input, px, py);
            }
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key makes repeated SDL_KEYDOWN events; the game gets one press and one release.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        auto key = [&](KeyCode k) { down ? input.KeyDown(k) : input.KeyUp(k); };
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key(KeyCode::Escape);
            break;
        case SDLK_SPACE:
            key(KeyCode::Space);
            break;
        case SDLK_RETURN:
            key(KeyCode::Return);
            break;
        case SDLK_F1:
            key(KeyCode::F1);
            if (down && m_engine) m_engine->Service<DebugOverlay>().Toggle();
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Keeps the unplayed part of m_script sorted by time. The search starts at m_nextScripted, so an
// event whose time has passed lands there and plays at the next poll. Equal times keep the order
// of the calls: with 1, 2, 2 pending, another 2 goes last.
void Sdl2Backend::Schedule(ScriptedInput event) {
    auto at = std::upper_bound(m_script.begin() + static_cast<std::ptrdiff_t>(m_nextScripted), m_script.end(),
                               event.time, [](double t, const ScriptedInput& s) { return t < s.time; });
    m_script.insert(at, event);
}

void Sdl2Backend::PollScript(InputState& input) {
    if (!m_engine) return;
    const double now = m_engine->clock().unscaledTime() + Clock::kSlack;
    while (m_nextScripted < m_script.size() && m_script[m_nextScripted].time <= now) {
        const ScriptedInput& e = m_script[m_nextScripted++];
        switch (e.kind) {
        case ScriptedInput::Kind::Down:
            // Scripted positions are handed on as they are, without ToGame or m_owner, so they
            // must be in game coordinates.
            input.PointerDown(e.position);
            break;
        case ScriptedInput::Kind::Up:
            input.PointerUp(e.position);
            break;
        case ScriptedInput::Kind::Move:
            input.PointerMove(e.position);
            break;
        case ScriptedInput::Kind::Back:
            input.KeyDown(KeyCode::Escape);
            // Down and up in the same poll: the input state has to register both from one frame.
            input.KeyUp(KeyCode::Escape);
            break;
        case ScriptedInput::Kind::Focus:
            input.FocusChanged(e.value);
            break;
        case ScriptedInput::Kind::Reachable:
            // Lasts offscreen until the script changes it; with a window, the next probe in
            // PollInput overwrites it.
            m_reachability = e.value ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable;
            break;
        }
    }
}

void Sdl2Backend::PollInput(InputState& input) {
    // Runs with a window too, and ahead of the real events of the same frame.
    PollScript(input);
    if (m_options.offscreen) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, input);
    UpdateFocus(input);
    // The countdown starts at 0, so the first poll probes; after that it is every 60th.
    if (--m_reachabilityCountdown <= 0) {
        m_reachability = ProbeNetworkReachability(m_options.loopbackReachesServer);
        m_reachabilityCountdown = kReachabilityFrames;
    }
}

void Sdl2Backend::Render(Engine& engine) {
    // Taken before the early return, so a screenshot is still drawn and answered while drawing is
    // off.
    auto requests = engine.Service<ScreenCapture>().TakePending();
    if (!m_drawing && requests.empty()) return;
    SDL_RenderSetViewport(m_renderer, nullptr);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // The frame paints every pixel of the view: only the bars beside it need clearing.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 || outW != m_view.w || outH != m_view.h) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    const SDL_Rect view{m_view.x, m_view.y, m_view.w, m_view.h};
    // From here on, coordinates count from the view's corner, which is why the drawing calls below
    // get only its width and height.
    SDL_RenderSetViewport(m_renderer, &view);

    m_draw->DrawFrame(engine, m_view.w, m_view.h);
    if (engine.Service<FocusPause>().waitingForTap())
        m_draw->DrawVeil(FocusPause::kMessage, m_view.w, m_view.h);
    DebugOverlay& overlay = engine.Service<DebugOverlay>();
    // Unscaled time keeps the panels responsive when the game's clock is slowed or stopped.
    if (overlay.visible()) m_imgui->Draw(overlay, m_view.w, m_view.h, engine.clock().unscaledDeltaTime());

    // Done after the veil and the panels, so these appear in the picture, and before
    // SDL_RenderPresent, after which the contents of the back buffer are undefined.
    for (auto& r : requests) {
        const bool ok = WritePng(r.file);
        if (r.done) r.done(ok);
    }
    m_draw->EndFrame();
    // SDL measures touches against the renderer's viewport: leave it on the whole output, so that
    // they arrive in window fractions like the mouse does in window points.
    SDL_RenderSetViewport(m_renderer, nullptr);
    if (m_window) SDL_RenderPresent(m_renderer);
}

bool Sdl2Backend::WritePng(const std::filesystem::path& file) {
    const SDL_Rect view{m_view.x, m_view.y, m_view.w, m_view.h};
    // SDL_RenderReadPixels with a null rectangle reads the viewport, so this picks the view
    // without its bars. The viewport stays there afterwards; Render puts it back on the whole
    // output.
    SDL_RenderSetViewport(m_renderer, &view);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m_view.w, m_view.h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error("screenshot {}: {}", file.string(), SDL_GetError());
        return false;
    }
    // The pitch is passed because rows of a surface can be padded: 1078 pixels take 3234 bytes,
    // but a row takes 3236.
    bool ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::Error("screenshot {}: cannot read the frame: {}", file.string(), SDL_GetError());
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, saving fails below and is
    // logged there.
    if (ok && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ok && IMG_SavePNG(shot, file.string().c_str()) != 0) {
        Log::Error("screenshot {}: cannot write it: {}", file.string(), IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    if (ok) Log::Info("screenshot written: {} ({}x{})", file.string(), m_view.w, m_view.h);
    return ok;
}

} // namespace engine
