#pragma once
// Failures a test asks the server for, path by path: the next N requests to a path are answered
// with a refusal (status 0 with that endpoint's error code, as a server that says no), with a
// server fault (status 0, error 1099, as a server that cannot read its store) or with HTTP 503 (as
// a server that is down). Requests of other paths pass. Thread-safe.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace game::server {

class FaultPlan {
public:
    enum class Kind { Refusal, Fault, Unavailable };

    /// The next `count` requests to `path` fail as `kind` (0 ends the plan of that path).
    void FailNext(const std::string& path, int count, Kind kind);
    /// Whether this request to `path` is one that fails, and how; it counts against the plan.
    std::optional<Kind> Take(const std::string& path);

private:
    struct Plan {
        int left;
        Kind kind;
    };
    std::mutex m_mutex;
    std::map<std::string, Plan> m_plans;
};

} // namespace game::server
