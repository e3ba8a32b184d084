#pragma once
// What went wrong in a run of the game, for the last word of the runner and of the screenshot
// command: a scene that could not be loaded (a run without its scene shows nothing, so it stops)
// and the first error the game logged (which names the file, object or step at fault).

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class RunErrors {
public:
    explicit RunErrors(engine::Engine& engine);
    ~RunErrors();
    RunErrors(const RunErrors&) = delete;
    RunErrors& operator=(const RunErrors&) = delete;

    /// "scene 'GameScene' could not be loaded: <file>: <what>", once a scene load failed.
    const std::optional<std::string>& sceneFailure() const { return m_sceneFailure; }
    /// The message that ends a run with `errorCount` errors inside the game (empty for none).
    std::string Summary(int errorCount) const;

private:
    engine::Engine& m_engine;
    int m_log = 0;
    size_t m_sceneHook = 0;
    std::optional<std::string> m_sceneFailure;
    std::optional<std::string> m_firstError;
};

} // namespace app
