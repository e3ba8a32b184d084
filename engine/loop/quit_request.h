#pragma once
// The game asking to end the process (Application::Quit). The desktop window closes at the end of
// the frame in which it was asked; the headless runner writes it down and ends its run.

#include <functional>
#include <vector>

namespace engine {

class Engine;

class QuitRequest {
public:
    explicit QuitRequest(Engine&) {}

    /// Asks once; later requests change nothing.
    void Request();
    bool requested() const { return m_requested; }
    /// Called once, when the quit is first asked for.
    std::vector<std::function<void()>> onRequested;

private:
    bool m_requested = false;
};

} // namespace engine
