#pragma once
// The channel to the real Java side over JNI: on Android to SDL's activity, in the JVM tests to
// a stand-in activity. Boring on purpose: a global reference to the activity and its class,
// method IDs looked up once from the table in java_methods.h, a local frame around each call,
// every pending Java exception checked, logged (once per method) and cleared, text as UTF-16.
// Calls are made on the main thread only.

#include "game/sdk/sdk_channel.h"

#include <jni.h>

#include <array>
#include <functional>

namespace game {

/// Where the channel finds Java.
struct JniHost {
    /// The JNI environment of the calling thread.
    std::function<JNIEnv*()> env;
    /// A local reference to the activity every call goes to (null when there is none).
    std::function<jobject(JNIEnv*)> activity;
};

class JniChannel final : public SdkChannel {
public:
    explicit JniChannel(JniHost host);
    ~JniChannel() override;
    JniChannel(const JniChannel&) = delete;
    JniChannel& operator=(const JniChannel&) = delete;

    std::string_view Kind() const override { return "jni"; }
    bool Open() override;
    bool IsOpen() const override { return m_jo != nullptr; }
    std::optional<SdkValue> Call(const JavaMethod& method, std::span<const SdkArg> args) override;

private:
    struct MethodSlot {
        jmethodID id = nullptr;
        bool lookedUp = false;
        bool reported = false; ///< a failure of this method has been logged
    };

    std::optional<SdkValue> CallInFrame(JNIEnv* env, const JavaMethod& method, std::span<const SdkArg> args);
    jmethodID MethodId(JNIEnv* env, const JavaMethod& method);
    /// Clears a pending exception; logs it the first time `method` fails. True when there was one.
    bool TakeException(JNIEnv* env, const JavaMethod& method);
    void ReportOnce(const JavaMethod& method, const std::string& what);

    JniHost m_host;
    jclass m_jc = nullptr;  ///< global reference: the activity's class
    jobject m_jo = nullptr; ///< global reference: the activity
    std::array<MethodSlot, kJavaMethods.size()> m_methods{};
};

} // namespace game
