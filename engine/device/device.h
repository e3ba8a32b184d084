#pragma once
// What the game may ask about the device: a unique identifier (made once and kept in the
// preferences), the operating system, the app's version, the screen and the network.

#include "engine/backend/backend.h"

#include <string>

namespace engine {

class PrefsStore;

class DeviceInfo {
public:
    DeviceInfo(PrefsStore& prefs, const Backend& backend) : m_prefs(prefs), m_backend(backend) {}

    /// A random identifier, made at the first call of an installation and read back afterwards.
    std::string uniqueIdentifier();
    std::string operatingSystem() const;
    static std::string appVersion();
    int screenWidth() const { return m_backend.screenWidth(); }
    int screenHeight() const { return m_backend.screenHeight(); }
    NetworkReachability reachability() const { return m_backend.reachability(); }

    static constexpr const char* kIdKey = "engine.deviceUniqueIdentifier";

private:
    PrefsStore& m_prefs;
    const Backend& m_backend;
};

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string operatingSystem();
    static std::string appVersion();
    static NetworkReachability internetReachability();
};

class Screen {
public:
    static int width();
    static int height();
};

} // namespace engine
