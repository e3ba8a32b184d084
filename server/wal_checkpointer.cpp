#include "server/wal_checkpointer.h"

#include "server/server_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <iostream>

namespace game::server {

namespace {

// Copying goes on beside the commits until this little is left for the pass that holds them up;
// commits arriving faster than the copying are still held up after a few passes, rather than
// letting the log grow for as long as the load lasts.
constexpr int kFewFrames = 64;
constexpr int kMostPasses = 8;

} // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, sqlite3* writer, std::mutex& writerLock)
    : m_file(file), m_writerLock(writerLock) {
    // A connection learns that the database has a write-ahead log when it first reads it.
    char* error = nullptr;
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(m_db, "PRAGMA journal_mode", nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string msg = error ? error : m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_free(error);
        sqlite3_close(m_db);
        throw StoreError(m_file.string() + ": cannot open the database for checkpoints: " + msg);
    }
    sqlite3_busy_timeout(m_db, 5000);
    m_thread = std::thread([this] { Run(); });
    sqlite3_wal_hook(writer, &WalCheckpointer::WalHook, this);
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    sqlite3_close(m_db);
}

int WalCheckpointer::WalHook(void* self, sqlite3*, const char*, int frames) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (frames >= checkpointer->m_nextAt.load() && !checkpointer->m_running.exchange(true)) {
        {
            std::lock_guard lock(checkpointer->m_mutex);
            checkpointer->m_requested = true;
        }
        checkpointer->m_wake.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_requested || m_stopping; });
        if (m_stopping) return;
        m_requested = false;
        lock.unlock();
        int logFrames = 0, left = -1;
        for (int pass = 0; pass < kMostPasses; ++pass) {
            left = Checkpoint(logFrames);
            if (left < 0 || left <= kFewFrames) break;
        }
        if (left >= 0) {
            std::lock_guard writer(m_writerLock);
            left = Checkpoint(logFrames);
        }
        // Copied whole, the log starts afresh with the next commit. Otherwise (another process
        // reading an older state, or an error) try again once it has grown as much once more.
        m_nextAt = left == 0 ? kThresholdFrames : std::max(logFrames, m_nextAt.load()) + kThresholdFrames;
        m_running = false;
        lock.lock();
    }
}

int WalCheckpointer::Checkpoint(int& logFrames) {
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc == SQLITE_OK && logFrames >= 0) {
        m_failing = false;
        return logFrames - copied;
    }
    // Busy: another process checkpoints; that does the work as well.
    if (rc != SQLITE_BUSY && !m_failing) {
        std::cerr << "pillarclimb-server: " << m_file.string()
                  << ": checkpointing the write-ahead log failed: "
                  << (rc == SQLITE_OK ? "not in write-ahead log mode" : sqlite3_errmsg(m_db)) << "\n";
        m_failing = true;
    }
    return -1;
}

} // namespace game::server
