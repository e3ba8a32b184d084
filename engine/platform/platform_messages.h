#pragma once
// Messages from the platform side (on Android, the Java SDK's answers) on their way to the main
// thread. Any thread may post, at any time, even before an engine exists; the frame takes them
// all once (PlatformDelivery) and hands each to the scene object it names.
//
//     PlatformMessages::Post("sdkBridge", "LoginCallBack", json);   // from a Java thread
//
// The queue is bounded, and so is one argument: what does not fit is dropped and counted, and the
// main thread logs the drops, so that posting never blocks, never grows without limit and never
// runs game code.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct PlatformMessage {
    std::string object;   ///< name (or path) of the scene object it is for
    std::string method;   ///< what the receiver is asked to do ("LoginCallBack")
    std::string argument; ///< one text: a status code, a file name, JSON
};

class PlatformMessages {
public:
    /// Messages waiting at most; further posts are dropped until the frame has taken them.
    static constexpr size_t kMaxQueued = 1024;
    /// Bytes of one argument at most (UTF-8).
    static constexpr size_t kMaxArgumentBytes = 1u << 20;

    /// What the frame takes: the messages in arrival order and what was dropped since last time.
    struct Batch {
        std::vector<PlatformMessage> messages;
        size_t droppedFull = 0;
        size_t droppedLong = 0;
        std::string lastDropped; ///< "object.method" of the last message dropped
    };

    /// Queues a message. Thread-safe; returns false when it was dropped (queue full, argument too
    /// long).
    static bool Post(std::string object, std::string method, std::string argument);
    /// Counts a message that the poster found too long to convert at all.
    static void DropTooLong(const std::string& object, const std::string& method);
    /// Takes every message posted so far. Main thread.
    static Batch TakeAll();
    /// Forgets what is waiting (an engine that stops drops what it has not delivered).
    static void Clear();

private:
    static std::mutex& Mutex();
    static Batch& Pending();
};

} // namespace engine
