#pragma once
// The engine log: one place every subsystem writes to. Lines go to the console (spdlog) and to any
// listeners, so that tests and the headless runner can see them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... Args> static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Adds a listener that sees every line; returns its id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    /// Console threshold; lines below it still reach listeners. Starts from $PILLAR_LOG_LEVEL
    /// ("debug", "info", "warn", "error", "off"), default "info".
    static void SetConsoleLevel(LogLevel level);
};

} // namespace engine
