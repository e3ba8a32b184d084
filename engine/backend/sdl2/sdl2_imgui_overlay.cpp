/*
 * Gives the debug overlay a Dear ImGui context of its own and draws the result with SDL. The
 * backend reports the pointer through PointerMoved, PointerDown and PointerUp, which merely store
 * it; Draw hands that state to ImGui, lets the overlay call Button and Label back on this object,
 * and sends the triangles to the renderer. Button and Label therefore work only inside Draw,
 * between Begin and End. The caller must have set the viewport to the game view, as positions
 * count from its corner.
 */
#include "engine/backend/sdl2/sdl2_imgui_overlay.h"

#include "engine/base/log.h"
#include "engine/ui/debug_overlay.h"

#include <SDL.h>
#include <imgui.h>

#include <cstddef>
#include <string>

namespace engine {

Sdl2ImGuiOverlay::Sdl2ImGuiOverlay(SDL_Renderer* renderer, const std::filesystem::path& fontFile)
    : m_renderer(renderer) {
    IMGUI_CHECKVERSION();
    // Another ImGui context may be current; it is made current again at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings and log files into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Promises that Render adds VtxOffset to the vertex pointer, which lets one list hold more
    // vertices than a 16-bit index can reach.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    // Without padding or border, a cursor position in the window is the same as a pixel of the
    // view.
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;

    std::error_code ec;
    if (std::filesystem::exists(fontFile, ec))
        io.Fonts->AddFontFromFileTTF(fontFile.string().c_str(), kFontPixels);
    else
        Log::Warn("debug overlay: no font {}, using ImGui's own", fontFile.string());
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // ABGR8888 on a little-endian machine is the bytes R, G, B, A in memory, the order ImGui
    // delivers.
    m_fontTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (m_fontTexture) {
        SDL_UpdateTexture(m_fontTexture, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(m_fontTexture, SDL_BLENDMODE_BLEND);
    } else {
        Log::Warn("debug overlay: font texture: {}", SDL_GetError());
    }
    io.Fonts->SetTexID(static_cast<ImTextureID>(m_fontTexture));
    ImGui::SetCurrentContext(previous ? previous : m_context);
}

// The texture belongs to the renderer, so this object has to go before the renderer does.
Sdl2ImGuiOverlay::~Sdl2ImGuiOverlay() {
    ImGui::DestroyContext(m_context);
    if (m_fontTexture) SDL_DestroyTexture(m_fontTexture);
}

void Sdl2ImGuiOverlay::PointerMoved(float x, float y) {
    m_x = x, m_y = y;
}

void Sdl2ImGuiOverlay::PointerDown() {
    m_down = true;
    m_pressedThisFrame = true;
}

void Sdl2ImGuiOverlay::PointerUp() {
    // ImGui's button reacts to a release after it has seen the press. If both come before the next
    // Draw, m_down stays true for that Draw and is cleared at its end, so the Draw after it sees
    // the release.
    if (m_pressedThisFrame)
        m_releaseNextFrame = true;
    else
        m_down = false;
}

void Sdl2ImGuiOverlay::Draw(DebugOverlay& overlay, int width, int height, float dt) {
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    io.DisplayFramebufferScale = {1, 1};
    // ImGui requires a time step above zero, and a frame may have taken none.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
    io.MousePos = {m_x, m_y};
    io.MouseDown[0] = m_down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoMove;
    ImGui::Begin("##debug-overlay", nullptr, flags);
    // Buttons are numbered afresh in each Draw. ImGui matches press and release by this number, so
    // a button keeps its identity while the overlay draws the same buttons before it.
    m_id = 0;
    overlay.Draw(*this);
    ImGui::End();
    ImGui::Render();
    Render();
    // The other half of a press and release that came in one frame.
    m_pressedThisFrame = false;
    if (m_releaseNextFrame) {
        m_down = false;
        m_releaseNextFrame = false;
    }
}

bool Sdl2ImGuiOverlay::Button(std::string_view label, ScreenBox box, float fontSize) {
    // The number keeps two buttons with equal labels apart.
    ImGui::PushID(++m_id);
    // The font is baked at kFontPixels and scaled from there: a size of 20 gives 0.5. The scale
    // stays set on the window, so Label sets its own as well.
    ImGui::SetWindowFontScale(fontSize / kFontPixels);
    ImGui::SetCursorPos({box.x, box.y});
    const bool pressed = ImGui::Button(std::string(label).c_str(), {box.width, box.height});
    ImGui::PopID();
    return pressed;
}

void Sdl2ImGuiOverlay::Label(std::string_view text, ScreenBox box, float fontSize) {
    ImGui::SetWindowFontScale(fontSize / kFontPixels);
    // Clip rectangles are in screen coordinates and the cursor in window ones; they agree because
    // the window sits at 0, 0. Text that wraps beyond the box is cut off.
    ImGui::PushClipRect({box.x, box.y}, {box.x + box.width, box.y + box.height}, true);
    ImGui::SetCursorPos({box.x, box.y});
    ImGui::PushTextWrapPos(box.x + box.width);
    // A string_view need not end in a zero, so the end is passed too.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
}

void Sdl2ImGuiOverlay::Render() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(m_renderer, &oldClip);
    const bool hadClip = SDL_RenderIsClipEnabled(m_renderer);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // ImGui gives left, top, right and bottom, SDL wants a size: 10, 20, 110, 60 becomes
            // 100 x 40 at 10, 20.
            const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                                static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                                static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(m_renderer, &clip);
            const ImDrawVert* base = vertices + cmd.VtxOffset;
            // Indices count from base, so the vertices before it are left out of the count.
            const int count = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
            const auto* bytes = reinterpret_cast<const char*>(base);
            SDL_RenderGeometryRaw(
                m_renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(bytes + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert), count,
                indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // SDL reports an empty rectangle both for no clipping and for an empty clip, hence the
    // separate hadClip.
    SDL_RenderSetClipRect(m_renderer, hadClip ? &oldClip : nullptr);
}

} // namespace engine
