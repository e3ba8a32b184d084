/*
 * Hands queued connections to worker threads, adding a thread only when the free ones cannot cover
 * the queue. One mutex guards the queue, the counters and the thread list.
 */
#include "server/connection_pool.h"

namespace game::server {

// A cap of 0 would leave every connection waiting, so it becomes 1.
ConnectionPool::ConnectionPool(size_t maxThreads) : m_maxThreads(maxThreads > 0 ? maxThreads : 1) {}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

void ConnectionPool::enqueue(std::function<void()> connection) {
    std::lock_guard lock(m_mutex);
    m_waiting.push_back(std::move(connection));
    if (m_free < m_waiting.size() && m_threads.size() < m_maxThreads) {
        // Counted before the thread runs, so the next enqueue already includes it.
        ++m_free;
        m_threads.emplace_back([this] { Serve(); });
    }
    m_arrived.notify_one();
}

void ConnectionPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Joining must happen without the lock, which Serve needs to finish. A second call finds
        // an empty list.
        threads.swap(m_threads);
    }
    m_arrived.notify_all();
    for (std::thread& t : threads) t.join();
}

size_t ConnectionPool::threadCount() const {
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void ConnectionPool::Serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_arrived.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty()) return; // stopping, and every accepted connection served
        std::function<void()> connection = std::move(m_waiting.front());
        m_waiting.pop_front();
        --m_free;
        // Released while serving, so other threads can go on.
        lock.unlock();
        connection();
        lock.lock();
        ++m_free;
    }
}

} // namespace game::server
