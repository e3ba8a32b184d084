#include "engine/backend/web/web_storage.h"

#include "engine/base/log.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// One copy at a time: emscripten's syncfs does not allow two at once. A request while one runs
// makes one more run after it.
EM_JS(void, pillar_storage_mount, (const char* folder, void* self), {
    const path = UTF8ToString(folder);
    const storage = Module.pillarStorage = {busy : false, again : false};
    storage.sync = () = > {
        if (storage.busy) {
            storage.again = true;
            return;
        }
        storage.busy = true;
        FS.syncfs(
            false, (error) = > {
                storage.busy = false;
                if (error) console.error('Pillar Climb: the preferences could not be stored: ' + error);
                if (storage.again) {
                    storage.again = false;
                    storage.sync();
                }
            });
    };
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('Pillar Climb: no stored preferences in this browser: ' + e);
        _pillar_storage_ready(self);
        return;
    }
    // Hidden tabs and closed pages may never run another frame: store at once.
    document.addEventListener(
        'visibilitychange', () = > {
            if (document.visibilityState == = 'hidden') storage.sync();
        });
    window.addEventListener('pagehide', () = > storage.sync());
    FS.syncfs(
        true, (error) = > {
            if (error) console.warn('Pillar Climb: the stored preferences could not be read: ' + error);
            _pillar_storage_ready(self);
        });
});

EM_JS(void, pillar_storage_sync, (), {
    if (Module.pillarStorage) Module.pillarStorage.sync();
});

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pillar_storage_ready(void* self) {
    static_cast<WebStorage*>(self)->Mounted();
}

WebStorage::WebStorage(std::filesystem::path folder) : m_folder(std::move(folder)) {}

WebStorage::~WebStorage() {
    Flush();
}

void WebStorage::Mount(std::function<void()> ready) {
    m_ready = std::move(ready);
    pillar_storage_mount(m_folder.c_str(), this);
}

size_t WebStorage::Fingerprint() const {
    // The contents themselves: time stamps in the browser's file system are too coarse to tell
    // two writes of one second apart. The folder holds a small database.
    size_t sum = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string bytes = it->path().string();
        std::ifstream file(it->path(), std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        sum = sum * 31 + std::hash<std::string>{}(bytes);
    }
    return sum;
}

void WebStorage::Mounted() {
    m_synced = m_seen = Fingerprint(); // what was read back is what IndexedDB holds
    if (auto ready = std::exchange(m_ready, nullptr)) ready();
}

void WebStorage::Tick(double now) {
    if (now < m_nextCheck) return;
    m_nextCheck = now + kCheckSeconds;
    const size_t current = Fingerprint();
    if (current != m_seen) {
        m_seen = current;
        m_lastChange = now;
        if (m_changedAt < 0) m_changedAt = now;
    }
    if (m_changedAt < 0 || current == m_synced) {
        m_changedAt = -1;
        return;
    }
    if (now - m_lastChange >= kQuietSeconds || now - m_changedAt >= kMaxDelaySeconds) Flush();
}

void WebStorage::Flush() {
    m_synced = m_seen = Fingerprint();
    m_changedAt = -1;
    pillar_storage_sync();
}

} // namespace engine
