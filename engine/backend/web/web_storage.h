#pragma once
// The user's data folder in a browser: a folder of emscripten's file system kept in the page's
// IndexedDB, so that the preferences live across visits. Reading it back is asynchronous, so the
// game starts once Mount has called back. Writes land in memory first; they are copied to
// IndexedDB a moment after the folder last changed (several sets in a row make one copy), and at
// once when the page is hidden or left, when a browser may end it without a word.
//
//     WebStorage storage{"/data"};
//     storage.Mount([] { StartGame(); });
//     ... every frame: storage.Tick(now);

#include "engine/backend/web/flush_schedule.h"

#include <filesystem>
#include <functional>

namespace engine {

class WebStorage {
public:
    explicit WebStorage(std::filesystem::path folder);
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    /// Makes the folder, mounts it and reads back what earlier visits stored; `ready` is called
    /// once that is done (also when IndexedDB is unavailable: the folder then lasts one visit).
    void Mount(std::function<void()> ready);
    /// Once a frame: copies the folder to IndexedDB when it changed and has been still for
    /// kQuietSeconds (or changed kMaxDelaySeconds ago, however busy it is).
    void Tick(double nowSeconds);
    /// Copies the folder to IndexedDB now (a copy in flight is followed by another).
    void Flush();

    const std::filesystem::path& folder() const { return m_folder; }
    /// Called by the page once the folder is read back.
    void Mounted();

    static constexpr double kQuietSeconds = 0.5;
    static constexpr double kMaxDelaySeconds = 2.0;
    static constexpr double kCheckSeconds = 0.1;

private:
    // What the folder holds, in one number: any write changes it.
    size_t Fingerprint() const;

    std::filesystem::path m_folder;
    std::function<void()> m_ready;
    FlushSchedule m_schedule{kQuietSeconds, kMaxDelaySeconds};
    double m_nextCheck = 0;
};

} // namespace engine
