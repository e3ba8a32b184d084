/*
 * Keeps the listeners for SDK calls and for delivered answers, and passes each report on with its
 * text run through LoginTokenMask. Both maps sit in one static object and share one id counter, so
 * the number from either Add method is enough for Remove. Masking works on copies, so the caller's
 * own arguments and result stay as they were.
 */
#include "game/sdk/sdk_monitor.h"

#include "game/sdk/login_token_mask.h"

#include <map>
#include <vector>

namespace game {

namespace {
struct Listeners {
    std::map<int, SdkMonitor::CallListener> calls;
    std::map<int, SdkMonitor::AnswerListener> answers;
    int nextId = 1;
};
Listeners& All() {
    static Listeners listeners;
    return listeners;
}
} // namespace

int SdkMonitor::AddCallListener(CallListener listener) {
    const int id = All().nextId++;
    All().calls.emplace(id, std::move(listener));
    return id;
}

int SdkMonitor::AddAnswerListener(AnswerListener listener) {
    const int id = All().nextId++;
    All().answers.emplace(id, std::move(listener));
    return id;
}

void SdkMonitor::Remove(int id) {
    // An id does not tell which map it came from, so both are tried. The shared counter means at
    // most one entry goes, and an unknown id changes nothing.
    All().calls.erase(id);
    All().answers.erase(id);
}

void SdkMonitor::NotifyCall(const JavaMethod& method, std::span<const SdkArg> args, const SdkValue& result) {
    if (All().calls.empty()) return;
    std::vector<SdkArg> masked(args.begin(), args.end());
    for (SdkArg& a : masked)
        if (auto* text = std::get_if<std::string>(&a)) *text = LoginTokenMask::Apply(*text);
    SdkValue shown = result;
    if (auto* text = std::get_if<std::string>(&shown)) *text = LoginTokenMask::Apply(*text);
    const auto listeners = All().calls; // a listener may remove itself
    for (const auto& [id, listener] : listeners) listener(method, masked, shown);
}

void SdkMonitor::NotifyAnswer(std::string_view entryPoint, std::string_view argument) {
    if (All().answers.empty()) return;
    const std::string masked = LoginTokenMask::Apply(argument);
    // The loop runs over a copy, since erasing the current entry of the live map would invalidate
    // the iterator. Listeners added or removed during this round count from the next answer.
    const auto listeners = All().answers;
    for (const auto& [id, listener] : listeners) listener(entryPoint, masked);
}

} // namespace game
