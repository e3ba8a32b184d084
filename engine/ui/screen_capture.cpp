/*
 * Queues screenshot requests until a backend collects them with TakePending; without support,
 * `done` is called with false before Capture returns.
 */
#include "engine/ui/screen_capture.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"

namespace engine {

ScreenCapture::ScreenCapture(Engine& engine) : m_engine(engine) {}

void ScreenCapture::CaptureScreenshot(std::filesystem::path file, Done done) {
    Engine::Current().Service<ScreenCapture>().Capture(std::move(file), std::move(done));
}

void ScreenCapture::Capture(std::filesystem::path file, Done done) {
    if (file.is_relative()) file = m_engine.options().dataDir / file;
    if (!m_supported) {
        Log::Warn("no screenshot '{}': this backend draws nothing", file.string());
        if (done) done(false);
        return;
    }
    m_pending.push_back({std::move(file), std::move(done)});
}

std::vector<ScreenCapture::Request> ScreenCapture::TakePending() {
    std::vector<Request> out;
    // The swap leaves the queue empty, so a request made while these are being answered waits for
    // the next call.
    out.swap(m_pending);
    return out;
}

} // namespace engine
