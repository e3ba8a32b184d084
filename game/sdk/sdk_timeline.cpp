/*
 * Holds postponed calls and runs those that are due from a hook the engine calls before its
 * routines. Entries wait either for a real time or for a frame number, and one list serves both,
 * with 0 standing for "no time condition" or "no frame condition". The hook keeps a pointer to
 * this object, which must therefore outlive its use.
 */
#include "game/sdk/sdk_timeline.h"

#include "engine/loop/clock.h"
#include "engine/loop/engine.h"

#include <algorithm>

namespace game {

SdkTimeline::SdkTimeline(engine::Engine& engine) : m_engine(engine) {
    engine.beforeRoutines.push_back([this] { Run(); });
}

SdkTimeline& SdkTimeline::Current() {
    return engine::Engine::Current().Service<SdkTimeline>();
}

double SdkTimeline::now() const {
    return m_engine.clock().unscaledTime();
}

void SdkTimeline::AtRealTime(double when, std::function<void()> fn) {
    m_entries.push_back({when, 0, m_nextOrder++, std::move(fn)});
}

void SdkTimeline::NextFrame(std::function<void()> fn) {
    // Asked for in frame 10, the entry is due from frame 11, even if Run has yet to come in frame
    // 10.
    m_entries.push_back({0, m_engine.clock().frameCount() + 1, m_nextOrder++, std::move(fn)});
}

void SdkTimeline::Run() {
    const double t = now() + engine::Clock::kSlack;
    const int64_t frame = m_engine.clock().frameCount();
    // Due entries leave m_entries before the first one runs, because a call may add new entries
    // and so reallocate that vector.
    std::vector<Entry> due;
    std::erase_if(m_entries, [&](Entry& e) {
        if (e.when > t || e.notBeforeFrame > frame) return false;
        due.push_back(std::move(e));
        return true;
    });
    // The order number settles equal times. Frame entries carry the time 0 and so run ahead of
    // entries with a later time.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.when != b.when ? a.when < b.when : a.order < b.order;
    });
    // Work asked for by these calls waits for the next run.
    for (Entry& e : due) e.fn();
}

} // namespace game
