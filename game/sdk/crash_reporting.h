#pragma once
// The crash-reporting service, as the SDK bridge uses it: a dependency check when the bridge
// starts, the service's default app (which brings crash reporting up) once the check says it is
// available, and non-fatal errors. The desktop and the headless runner use DesktopCrashReporting;
// an Android build puts its own service in place with Use().

#include <functional>
#include <memory>
#include <string_view>

namespace game {

/// Outcome of the dependency check.
enum class CrashDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* CrashDependencyStatusName(CrashDependencyStatus status);

class CrashReporting {
public:
    using CheckDone = std::function<void(CrashDependencyStatus)>;

    virtual ~CrashReporting() = default;

    /// Checks (and where it can, fixes) what the service needs. `done` may run on a worker thread
    /// and must touch nothing but this service and the log.
    virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;
    /// Obtains the service's default app instance, which brings crash reporting up.
    virtual void StartDefaultApp() = 0;
    /// Records an error that did not stop the game (as a non-fatal exception).
    virtual void RecordNonFatal(std::string_view message) = 0;

    /// The process's service (DesktopCrashReporting unless one was put in place).
    static CrashReporting& Current();
    static void Use(std::unique_ptr<CrashReporting> service);
};

/// The desktop's stand-in: the check reports available on the next frame; errors go to the log.
class DesktopCrashReporting final : public CrashReporting {
public:
    DesktopCrashReporting();
    ~DesktopCrashReporting() override;
    void CheckAndFixDependenciesAsync(CheckDone done) override;
    void StartDefaultApp() override;
    void RecordNonFatal(std::string_view message) override;

    bool started() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace game
