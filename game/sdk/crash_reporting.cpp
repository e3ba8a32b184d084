/*
 * Holds the process's one crash-reporting service and supplies a desktop implementation that
 * writes to the log. Current() creates the desktop service on first use, and Use() swaps in
 * another. The desktop dependency check answers through a callback queued on the SDK timeline, so
 * the caller gets control back before the answer comes.
 */
#include "game/sdk/crash_reporting.h"

#include "game/sdk/sdk_timeline.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"

namespace game {

namespace {
std::unique_ptr<CrashReporting>& Service() {
    // A function-local static is built on first call, so code that runs during static
    // initialisation can already use it.
    static std::unique_ptr<CrashReporting> service;
    return service;
}
} // namespace

const char* CrashDependencyStatusName(CrashDependencyStatus status) {
    switch (status) {
    case CrashDependencyStatus::Available:
        return "Available";
    case CrashDependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case CrashDependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case CrashDependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case CrashDependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case CrashDependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case CrashDependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case CrashDependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached by a value outside the enumerators, such as a cast integer. With no default label in
    // the switch, compilers can warn when a new enumerator has no case.
    return "UnavailableOther";
}

CrashReporting& CrashReporting::Current() {
    // This also runs after Use(nullptr), which therefore brings back a fresh desktop service.
    if (!Service()) Service() = std::make_unique<DesktopCrashReporting>();
    return *Service();
}

void CrashReporting::Use(std::unique_ptr<CrashReporting> service) {
    // The previous service is destroyed here, so a reference obtained earlier from Current() must
    // not be kept across this call.
    Service() = std::move(service);
}

DesktopCrashReporting::DesktopCrashReporting() = default;
DesktopCrashReporting::~DesktopCrashReporting() = default;

void DesktopCrashReporting::CheckAndFixDependenciesAsync(CheckDone done) {
    if (!engine::Engine::CurrentOrNull()) {
        engine::Log::Warn("crash reporting: no engine runs, so the dependency check is not answered");
        // The callback is dropped without being called, so a caller must not wait for it.
        return;
    }
    SdkTimeline::Current().NextFrame([done = std::move(done)] {
        // Calling an empty std::function would throw, so a check without a callback is accepted
        // and does nothing.
        if (done) done(CrashDependencyStatus::Available);
    });
}

void DesktopCrashReporting::StartDefaultApp() {
    m_started = true;
    engine::Log::Debug("crash reporting: the desktop stand-in is up");
}

void DesktopCrashReporting::RecordNonFatal(std::string_view message) {
    engine::Log::Error("crash reporting, non-fatal: {}", message);
}

} // namespace game
