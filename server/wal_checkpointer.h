#pragma once
// Checkpoints a database's write-ahead log on a thread and connection of its own, so that copying
// the log into the database (and the two flushes that go with it) never holds up a request: on the
// writing connection, SQLite would do it inside the commit that crosses its threshold.
//
// The writer reports the log's length after each commit (WalHook). Past the threshold the
// checkpointer copies what the log holds while commits go on; the log starts afresh only once it
// is copied whole, so the last few frames are copied with the writer's lock held, which takes a
// moment since the rest is done.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace game::server {

class WalCheckpointer {
public:
    /// SQLite's own threshold: a log of about 4 MiB.
    static constexpr int kThresholdFrames = 1000;

    /// Opens a second connection to `file`, whose writer serialises its commits with `writerLock`,
    /// and installs itself as `writer`'s log hook (replacing SQLite's automatic checkpoints).
    /// Throws StoreError.
    WalCheckpointer(const std::filesystem::path& file, sqlite3* writer, std::mutex& writerLock);
    /// Finishes the checkpoint in progress; the writer's closing does the last one.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int WalHook(void* self, sqlite3* db, const char* name, int frames);
    void Run();
    /// One checkpoint, which finds the log `logFrames` long: the frames it left (-1: it failed).
    int Checkpoint(int& logFrames);

    const std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    std::mutex& m_writerLock;

    std::atomic<int> m_nextAt{kThresholdFrames};
    std::atomic<bool> m_running{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    bool m_failing = false;
    std::thread m_thread;
};

} // namespace game::server
