/*
 * Listens to the log and to failed scene loads for as long as it lives, keeps the first of each,
 * and makes the closing message from them.
 */
#include "app/run_errors.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"

namespace app {

RunErrors::RunErrors(engine::Engine& engine) : m_engine(engine) {
    // The listener and the hook both hold `this`, which is why the object cannot be copied and its
    // destructor must detach them.
    m_log = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error && !m_firstError) m_firstError = std::string(text);
    });
    // The hook's place in the list is remembered, so entries before it must not be erased.
    m_sceneHook = engine.scenes().onSceneLoadFailed.size();
    engine.scenes().onSceneLoadFailed.push_back([this](const std::string& name, const std::string& error) {
        if (!m_sceneFailure) m_sceneFailure = "scene '" + name + "' could not be loaded: " + error;
    });
}

RunErrors::~RunErrors() {
    engine::Log::RemoveListener(m_log);
    // The engine's hook stays in place but does nothing once this is gone.
    m_engine.scenes().onSceneLoadFailed[m_sceneHook] = [](const std::string&, const std::string&) {};
}

std::string RunErrors::Summary(int errorCount) const {
    // A failed scene load outranks the count and is reported even when that is 0.
    if (m_sceneFailure) return *m_sceneFailure;
    if (errorCount == 0) return {};
    std::string text = std::to_string(errorCount) + " error(s) inside the game";
    return m_firstError ? text + "; the first: " + *m_firstError : text + "; see the log lines above";
}

} // namespace app
