#pragma once
// The advert request that waits for the SDK's answer, one per kind (rewarded video, interstitial).
// It makes sure that one request gets one outcome:
// - while a request waits, another of its kind is refused (the caller hears "not available");
// - an answer reaches the caller only when it belongs to the waiting request (its number and
//   placement); a final answer (2 or 3) closes the request, so a late or repeated answer, or one
//   for another placement, is logged and grants nothing;
// - a request the SDK leaves unanswered for the time-out (real seconds, counted again from every
//   answer that is not final) is answered "not available", so the waiting panel and a paused game
//   never stay for ever.
//
//     AdRequest& r = AdRequest::Video();
//     if (r.Busy()) …;                                       // refuse at once
//     const uint64_t id = r.Open("reward_life", callback, 60, [](uint64_t id, auto& placement) {
//         /* answer as not available */ });
//     SDKBridge::ShowRewardedVideo("reward_life", [id](auto& p, int code, bool rewarded) {
//         if (auto caller = AdRequest::Video().Take(id, p, code)) …;
//     });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class AdRequest {
public:
    /// The caller's callback: the placement, the answer code and whether a reward was earned.
    using Answer = std::function<void(const std::string& placementName, int callbackType, bool rewarded)>;

    explicit AdRequest(std::string kind) : m_kind(std::move(kind)) {}

    /// The rewarded videos' and the interstitials' requests of this process.
    static AdRequest& Video();
    static AdRequest& Interstitial();

    /// True while a request waits for its final answer.
    bool Busy() const { return m_waiting != nullptr; }
    /// The placement of the waiting request (empty when none waits).
    std::string placement() const { return m_waiting ? m_waiting->placement : std::string(); }

    /// Runs when a request has had no answer for its time-out, with its number and placement.
    using TimeOut = std::function<void(uint64_t id, const std::string& placement)>;

    /// Opens a request for `placement` (none may be waiting) and returns its number. When no answer
    /// comes for `timeoutSeconds` of real time, `onTimeOut` runs (while it is still open).
    uint64_t Open(const std::string& placement, Answer callback, double timeoutSeconds, TimeOut onTimeOut);
    /// The caller's callback for this answer to request `id`, or nothing (logged) when the answer is
    /// not the waiting request's. A final code (2 or 3) closes the request; any other code starts
    /// the time-out again.
    std::optional<Answer> Take(uint64_t id, const std::string& placement, int callbackType);

private:
    struct Waiting {
        uint64_t id;
        std::string placement;
        Answer callback;
        double timeoutSeconds;
        double deadline;
        TimeOut onTimeOut;
    };
    void _WatchTimeOut(const std::shared_ptr<Waiting>& waiting);

    std::string m_kind;
    std::shared_ptr<Waiting> m_waiting;
    uint64_t m_lastId = 0;
};

} // namespace game
