/*
 * Keeps a countdown of planned failures per path under one mutex; a new plan replaces the old, and
 * Take spends one per call, erasing the entry at zero.
 */
#include "server/fault_plan.h"

namespace game::server {

void FaultPlan::FailNext(const std::string& path, int count, Kind kind) {
    std::lock_guard lock(m_mutex);
    if (count <= 0)
        m_plans.erase(path);
    else
        m_plans[path] = {count, kind};
}

std::optional<FaultPlan::Kind> FaultPlan::Take(const std::string& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_plans.find(path);
    if (it == m_plans.end()) return std::nullopt;
    const Kind kind = it->second.kind;
    if (--it->second.left == 0) m_plans.erase(it);
    return kind;
}

} // namespace game::server
