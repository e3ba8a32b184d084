/*
 * Keeps one text buffer and one on/off switch for the process, shared by the static calls, while a
 * started component switches logging on and measures the frame rate.
 */
#include "game/net/logw.h"

#include "engine/loop/engine.h"

namespace game {

namespace {
std::string g_buffer;
bool g_enabled = false;
} // namespace

void Logw::Log(std::string_view text) {
    if (!g_enabled) return;
    g_buffer += '\n';
    g_buffer.append(text);
}

const std::string& Logw::Buffer() {
    return g_buffer;
}
void Logw::Clear() {
    g_buffer.clear();
}
bool Logw::IsEnabled() {
    return g_enabled;
}
void Logw::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

Logw::Rect Logw::LogArea() {
    engine::Engine& e = engine::Engine::Current();
    return {0, 100, static_cast<float>(e.device().screenWidth()),
            static_cast<float>(e.device().screenHeight())};
}

void Logw::Start() {
    g_enabled = true;
    m_LastUpdateShowTime = engine::Engine::Current().clock().realtimeSinceStartup();
}

void Logw::Update() {
    ++m_FrameUpdate;
    const double now = engine::Engine::Current().clock().realtimeSinceStartup();
    const double elapsed = now - m_LastUpdateShowTime;
    // Frames are counted until the interval has passed, then divided by the time that really
    // elapsed: 2 frames in 0.0125 s give 160.
    if (elapsed >= m_UpdateShowDeltaTime) {
        m_FPS = static_cast<float>(m_FrameUpdate / elapsed);
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
}

} // namespace game
