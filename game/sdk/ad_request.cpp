/*
 * Holds the open advert request of each kind and decides which SDK answers may reach its caller.
 * Open stores the request under a new number and sets a timer; Take compares an answer with that
 * number and placement, and returns the callback for the caller to run. The timer itself leaves
 * the request open and just runs onTimeOut; a Take with a final code closes it.
 */
#include "game/sdk/ad_request.h"

#include "game/core/singleton.h"
#include "game/sdk/sdk_callbacks.h"
#include "game/sdk/sdk_log.h"
#include "game/sdk/sdk_timeline.h"

#include <fmt/format.h>

namespace game {

namespace {

// The two kinds count their requests separately, so a number has meaning only for the object that
// issued it.
class AdRequests final : public Singleton<AdRequests> {
public:
    AdRequest video{"rewarded video"};
    AdRequest interstitial{"interstitial"};
};

bool IsFinal(int callbackType) {
    return callbackType == kAdNotAvailable || callbackType == kAdShown;
}

} // namespace

AdRequest& AdRequest::Video() {
    return AdRequests::Instance().video;
}

AdRequest& AdRequest::Interstitial() {
    return AdRequests::Instance().interstitial;
}

uint64_t AdRequest::Open(const std::string& placement, Answer callback, double timeoutSeconds,
                         TimeOut onTimeOut) {
    const double now = SdkTimeline::Current().now();
    // The number is raised before use, so the first request is 1 and an id of 0 matches none.
    m_waiting = std::make_shared<Waiting>(Waiting{++m_lastId, placement, std::move(callback), timeoutSeconds,
                                                  now + timeoutSeconds, std::move(onTimeOut)});
    _WatchTimeOut(m_waiting);
    return m_lastId;
}

void AdRequest::_WatchTimeOut(const std::shared_ptr<Waiting>& waiting) {
    // Holds the request weakly: once it is closed (or the game state dropped) nothing happens.
    SdkTimeline::Current().AtRealTime(waiting->deadline, [this, weak = std::weak_ptr<Waiting>(waiting)] {
        const std::shared_ptr<Waiting> w = weak.lock();
        if (!w || w != m_waiting) return;
        // Take moves the deadline but leaves the timer alone, so a timer that fires too early sets
        // itself again. With a 60 s time-out opened at 0 s and a non-final answer at 50 s, the
        // timer at 60 s finds the deadline at 110 s and waits for that. The small tolerance
        // absorbs rounding in the clock.
        if (SdkTimeline::Current().now() + 1e-6 < w->deadline)
            return _WatchTimeOut(w); // an answer came since
        SdkLog::Warn("SDKMgr: the " + m_kind + " \"" + w->placement + "\" has had no answer for " +
                     fmt::format("{:g}", w->timeoutSeconds) + " s: it counts as not available");
        const TimeOut onTimeOut = w->onTimeOut;
        if (onTimeOut) onTimeOut(w->id, w->placement);
    });
}

std::optional<AdRequest::Answer> AdRequest::Take(uint64_t id, const std::string& placement,
                                                 int callbackType) {
    const std::string answer = "(\"" + placement + "\", " + std::to_string(callbackType) + ")";
    // After a final answer nothing is waiting, so a repeat of that answer ends here too.
    if (!m_waiting || m_waiting->id != id) {
        SdkLog::Warn("SDKMgr: a late or repeated " + m_kind + " answer " + answer + " is ignored");
        return std::nullopt;
    }
    if (placement != m_waiting->placement) {
        SdkLog::Warn("SDKMgr: a " + m_kind + " answer " + answer + " for another placement than \"" +
                     m_waiting->placement + "\" is ignored");
        return std::nullopt;
    }
    if (!IsFinal(callbackType)) {
        m_waiting->deadline = SdkTimeline::Current().now() + m_waiting->timeoutSeconds;
        // Returns a copy, because the request stays open and later answers need the callback
        // again.
        return m_waiting->callback;
    }
    // The callback is moved out before the request is dropped. As the request is closed before the
    // caller runs the callback, the callback may open the next one.
    Answer callback = std::move(m_waiting->callback);
    m_waiting.reset();
    return callback;
}

} // namespace game
