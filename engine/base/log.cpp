/*
 * Sends each line to a stderr console through spdlog and to the registered listeners. All calls
 * share one LogState, built on first use, which also takes the console level from the environment.
 * The mutex guards the listener map and the id counter; the level threshold applies to the console
 * alone.
 */
#include "engine/base/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::mutex mutex; // lines may come from background transfer threads
};

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which counts as Info.
    return spdlog::level::info;
}

LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState; // lives to the end of the process: lines may be written from destructors
        // The _mt sink does its own locking, so Write can log to it without holding the mutex.
        s->console = spdlog::stderr_color_mt("pillar");
        s->console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        const char* env = std::getenv("PILLAR_LOG_LEVEL");
        const std::string level = env ? env : "info";
        s->console->set_level(level == "off" ? spdlog::level::off : spdlog::level::from_str(level));
        return s;
    }();
    return *state;
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Copied under the lock and called after it is released, so a listener may itself write a
        // line or add and remove listeners without deadlock.
        listeners = s.listeners;
    }
    s.console->log(ToSpd(level), "{}", text);
    for (auto& [id, listener] : listeners) listener(level, text);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }

} // namespace engine
