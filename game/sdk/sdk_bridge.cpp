/*
 * Routes the Java side's platform messages by name to the bridge component's members, and starts
 * crash reporting when the component starts. An incoming name is looked up in one constant table,
 * the monitor is told, and the entry point gets the argument unchanged. A new answer therefore
 * needs a row in the table as well as a member of the class.
 */
#include "game/sdk/sdk_bridge.h"

#include "game/sdk/crash_reporting.h"
#include "game/sdk/sdk_monitor.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

#include <string_view>

namespace game {

namespace {

struct Answer {
    // A view is enough because the table's names are string literals, which live as long as the
    // process.
    std::string_view name;
    void (SDKBridge::*entry)(const std::string&);
};

// Every answer the Java side sends, by the name it sends.
constexpr Answer kAnswers[] = {
    {"SdkInitCallBack", &SDKBridge::SdkInitCallBack},
    {"LoginCallBack", &SDKBridge::LoginCallBack},
    {"LogoutCallBack", &SDKBridge::LogoutCallBack},
    {"ShareCallBack", &SDKBridge::ShareCallBack},
    {"AdCallBack", &SDKBridge::AdCallBack},
    {"PayCallBack", &SDKBridge::PayCallBack},
    {"QueryOrderCallBack", &SDKBridge::QueryOrderCallBack},
    {"OnExitCallBack", &SDKBridge::OnExitCallBack},
    {"SdkLife", &SDKBridge::SdkLife},
    {"OnSubsOrderUpdated", &SDKBridge::OnSubsOrderUpdated},
    {"CaptureScreenShots", &SDKBridge::CaptureScreenShots},
};

} // namespace

void SDKBridge::Start() {
    gameObject()->SetName(kObjectName);
    // The check may answer on a worker thread: the answer touches the service and the log only.
    CrashReporting::Current().CheckAndFixDependenciesAsync([](CrashDependencyStatus status) {
        // Any status but Available leaves the default app unstarted and is only logged.
        if (status == CrashDependencyStatus::Available)
            CrashReporting::Current().StartDefaultApp();
        else
            engine::Log::Error("crash reporting is unavailable: {}", CrashDependencyStatusName(status));
    });
}

bool SDKBridge::OnPlatformMessage(const std::string& method, const std::string& argument) {
    for (const Answer& a : kAnswers) {
        if (a.name != method) continue;
        // The monitor hears of the answer before the entry runs, so ahead of whatever that entry
        // sets off.
        SdkMonitor::NotifyAnswer(a.name, argument);
        (this->*a.entry)(argument);
        return true;
    }
    // An unknown name is logged and still reported as handled.
    engine::Log::Warn("SDK bridge: the Java side sent \"{}\", which is no answer of the bridge", method);
    return true;
}

} // namespace game
