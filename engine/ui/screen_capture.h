#pragma once
// Screenshots: the next frame the backend draws is written to a PNG file. Backends that draw
// nothing (headless) answer at once that no picture was made.
//
//     engine::ScreenCapture::CaptureScreenshot("share.png", [](bool ok) { ... });

#include <filesystem>
#include <functional>
#include <vector>

namespace engine {

class Engine;

class ScreenCapture {
public:
    using Done = std::function<void(bool written)>;
    struct Request {
        std::filesystem::path file;
        Done done;
    };

    explicit ScreenCapture(Engine& engine);

    /// Asks for the next drawn frame in `file` (a relative path is taken in the user's data
    /// folder); `done` is called on the main thread once it is written or has failed.
    static void CaptureScreenshot(std::filesystem::path file, Done done = {});
    /// The same on this engine.
    void Capture(std::filesystem::path file, Done done = {});

    /// Set by a backend that draws frames.
    void SetSupported(bool supported) { m_supported = supported; }
    bool supported() const { return m_supported; }
    /// The backend takes the requests after drawing a frame and answers each.
    std::vector<Request> TakePending();

private:
    Engine& m_engine;
    bool m_supported = false;
    std::vector<Request> m_pending;
};

} // namespace engine
