#pragma once
// The server's connections, each served on a thread of its own. A connection that sits idle or
// trickles its request in holds only its own thread, so a fresh request never queues behind it.
// Threads are made as connections arrive and kept for the next ones, up to a cap; past the cap a
// connection waits for a thread to come free (the read and keep-alive time-outs see that one does).

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace game::server {

class ConnectionPool final : public httplib::TaskQueue {
public:
    explicit ConnectionPool(size_t maxThreads);
    ~ConnectionPool() override;
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void enqueue(std::function<void()> connection) override;
    /// Serves the connections already accepted, then joins every thread.
    void shutdown() override;

    size_t threadCount() const;

private:
    void Serve();

    const size_t m_maxThreads;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_waiting;
    std::vector<std::thread> m_threads;
    size_t m_free = 0; ///< threads waiting for a connection, or about to
    bool m_stopping = false;
};

} // namespace game::server
