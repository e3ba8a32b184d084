/*
 * Keeps one process-wide batch behind one mutex: posters append to it or count a drop, and the
 * main thread carries the whole batch off at once.
 */
#include "engine/platform/platform_messages.h"

namespace engine {

std::mutex& PlatformMessages::Mutex() {
    static std::mutex mutex;
    return mutex;
}

PlatformMessages::Batch& PlatformMessages::Pending() {
    static Batch pending;
    return pending;
}

bool PlatformMessages::Post(std::string object, std::string method, std::string argument) {
    std::lock_guard lock(Mutex());
    Batch& pending = Pending();
    const bool tooLong = argument.size() > kMaxArgumentBytes;
    // The length test decides the counter, so an oversized argument posted to a full queue counts
    // as droppedLong, not droppedFull.
    if (tooLong || pending.messages.size() >= kMaxQueued) {
        ++(tooLong ? pending.droppedLong : pending.droppedFull);
        pending.lastDropped = object + "." + method;
        return false;
    }
    pending.messages.push_back({std::move(object), std::move(method), std::move(argument)});
    return true;
}

void PlatformMessages::DropTooLong(const std::string& object, const std::string& method) {
    std::lock_guard lock(Mutex());
    ++Pending().droppedLong;
    Pending().lastDropped = object + "." + method;
}

PlatformMessages::Batch PlatformMessages::TakeAll() {
    std::lock_guard lock(Mutex());
    Batch taken;
    // Swapping in an empty batch also zeroes the drop counters, so each drop is handed over once.
    std::swap(taken, Pending());
    return taken;
}

void PlatformMessages::Clear() {
    std::lock_guard lock(Mutex());
    Pending() = Batch{};
}

} // namespace engine
