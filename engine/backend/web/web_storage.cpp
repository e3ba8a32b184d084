#include "engine/backend/web/web_storage.h"

#include "engine/base/log.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

extern "C" {
// page_library.js
void pillar_storage_mount(const char* folder, void* self);
void pillar_storage_sync();
}

// Called by page_library.js once the folder is read back.
extern "C" EMSCRIPTEN_KEEPALIVE void pillar_storage_ready(void* self) {
    static_cast<engine::WebStorage*>(self)->Mounted();
}

namespace engine {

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
    m_schedule.Copied(Fingerprint()); // what was read back is what IndexedDB holds
    if (auto ready = std::exchange(m_ready, nullptr)) ready();
}

void WebStorage::Tick(double now) {
    if (now < m_nextCheck) return;
    m_nextCheck = now + kCheckSeconds;
    if (m_schedule.Due(now, Fingerprint())) Flush();
}

void WebStorage::Flush() {
    m_schedule.Copied(Fingerprint());
    pillar_storage_sync();
}

} // namespace engine
