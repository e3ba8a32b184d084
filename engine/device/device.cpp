/*
 * Answers the game's questions about the device. DeviceInfo does the work with the preferences and
 * the backend, while the static SystemInfo and Screen functions forward to the current engine's
 * DeviceInfo and throw when no engine is running; appVersion alone needs no engine.
 */
#include "engine/device/device.h"

#include "engine/loop/engine.h"
#include "engine/prefs/prefs.h"

#include <sys/utsname.h>

#include <fstream>
#include <random>

#ifndef PILLAR_VERSION
#define PILLAR_VERSION "0.0.0"
#endif

namespace engine {

std::string DeviceInfo::uniqueIdentifier() {
    std::string id = m_prefs.GetString(kIdKey);
    // An empty string counts as no identifier yet, so a new one is made.
    if (!id.empty()) return id;
    // Not the seeded game generator: identifiers must differ between installations.
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    static const char* kDigits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        // Dashes before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += kDigits[hex(rd)];
    }
    m_prefs.SetString(kIdKey, id);
    return id;
}

std::string DeviceInfo::operatingSystem() const {
    std::string pretty;
    std::ifstream osRelease("/etc/os-release");
    for (std::string line; std::getline(osRelease, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            // A value that opens with a quote loses its first and last character.
            if (pretty.size() >= 2 && pretty.front() == '"') pretty = pretty.substr(1, pretty.size() - 2);
        }
    utsname u{};
    std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "unknown";
    // Without a PRETTY_NAME, as when the file is absent, the kernel name and release stand alone.
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

std::string DeviceInfo::appVersion() { return PILLAR_VERSION; }

std::string SystemInfo::deviceUniqueIdentifier() { return Engine::Current().device().uniqueIdentifier(); }
std::string SystemInfo::operatingSystem() { return Engine::Current().device().operatingSystem(); }
std::string SystemInfo::appVersion() { return DeviceInfo::appVersion(); }
NetworkReachability SystemInfo::internetReachability() { return Engine::Current().device().reachability(); }

int Screen::width() { return Engine::Current().device().screenWidth(); }
int Screen::height() { return Engine::Current().device().screenHeight(); }

} // namespace engine
