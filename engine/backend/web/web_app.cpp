#include "engine/backend/web/web_app.h"

#include "engine/base/log.h"

#include <emscripten/html5.h>

#include <algorithm>

namespace engine {

namespace {
constexpr double kRateWindowSeconds = 5;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    if (event->hidden) static_cast<WebApp*>(self)->Frame(-1);
    return EM_FALSE;
}
} // namespace

WebApp::WebApp(WebAppOptions options) : m_options(std::move(options)) {
    if (m_options.backend.assetsDir.empty()) m_options.backend.assetsDir = m_options.engine.assetsDir;
    m_options.backend.vsync = false; // animation frames pace the page
    m_backend = std::make_unique<Sdl2Backend>(m_options.backend);
    m_engine = std::make_unique<Engine>(m_options.engine, *m_backend);
    m_backend->Attach(*m_engine);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
}

WebApp::~WebApp() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    m_engine.reset(); // components still see the backend while they are destroyed
    m_backend.reset();
}

void WebApp::Frame(double now) {
    // now < 0: the page is being hidden; the frame takes no time.
    double dt = 0;
    if (now < 0) {
        m_rateSince = -1; // a hidden page's pause is no frame time
        m_rateFrames = 0;
    } else {
        dt = m_last < 0 ? 0 : std::clamp(now - m_last, 0.0, kMaxFrameTime);
        m_last = now;
        if (m_options.fixedDt > 0) dt = m_options.fixedDt;
        if (m_rateSince < 0) m_rateSince = now;
        if (++m_rateFrames, now - m_rateSince >= kRateWindowSeconds) {
            m_fps = m_rateFrames / (now - m_rateSince);
            Log::Debug("{:.1f} frames per second", m_fps);
            m_rateSince = now;
            m_rateFrames = 0;
        }
    }
    if (beforeFrame) beforeFrame(dt);
    m_engine->Frame(dt);
}

} // namespace engine
