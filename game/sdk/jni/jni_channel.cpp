/*
 * Carries calls from the game to methods of a Java activity and turns their results into
 * SdkValues. Open() takes global references to the activity and its class, which later calls
 * depend on. Call() wraps CallInFrame in a local frame; there the method ID is looked up, the
 * arguments are converted and the result is read back. Failures come back as no value, and a slot
 * per method remembers both the ID and whether a failure has been logged.
 */
#include "game/sdk/jni/jni_channel.h"

#include "game/sdk/jni/jni_strings.h"
#include "game/sdk/jni/sdk_messages_native.h"

#include "engine/base/log.h"

#include <vector>

namespace game {

namespace {

// Local references one call makes at most: its string arguments, the result, an exception and
// its text, with room to spare.
constexpr jint kLocalFrame = 16;

// The text of a throwable (its toString()); its own failures are cleared, never thrown on.
std::string Describe(JNIEnv* env, jthrowable error) {
    // No exception may be pending on entry, since JNI forbids most calls in that state;
    // TakeException clears it first.
    const char* unknown = "an exception";
    jclass type = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck() || !toString) {
        env->ExceptionClear();
        return unknown;
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return unknown;
    }
    std::optional<std::string> read = ReadJavaString(env, text);
    // A failed read can leave its own exception behind, which would upset the next JNI call.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return read.value_or(unknown);
}

} // namespace

JniChannel::JniChannel(JniHost host) : m_host(std::move(host)) {}

JniChannel::~JniChannel() {
    // Open() keeps both references or neither, so testing one covers both.
    if (!m_jo) return;
    if (JNIEnv* env = m_host.env ? m_host.env() : nullptr) {
        env->DeleteGlobalRef(m_jo);
        env->DeleteGlobalRef(m_jc);
    }
}

bool JniChannel::Open() {
    if (m_jo) return true;
    JNIEnv* env = m_host.env ? m_host.env() : nullptr;
    if (!env) {
        engine::Log::Error("SDK bridge: no JNI environment on this thread; the JNI channel stays closed");
        return false;
    }
    // The frame frees the local references made below. On a thread that does not return to Java
    // they would otherwise pile up.
    if (env->PushLocalFrame(kLocalFrame) != 0) {
        env->ExceptionClear();
        engine::Log::Error("SDK bridge: the JVM has no room for a local frame; the JNI channel stays closed");
        return false;
    }
    jobject activity = m_host.activity ? m_host.activity(env) : nullptr;
    // The host's callback may have thrown; its result is then discarded and handled like a missing
    // activity.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        activity = nullptr;
    }
    if (activity) {
        jclass type = env->GetObjectClass(activity);
        m_jo = env->NewGlobalRef(activity);
        m_jc = type ? static_cast<jclass>(env->NewGlobalRef(type)) : nullptr;
        // A half-made pair is undone, because IsOpen() looks at the activity reference alone.
        if (!m_jo || !m_jc) {
            if (m_jo) env->DeleteGlobalRef(m_jo);
            if (m_jc) env->DeleteGlobalRef(m_jc);
            m_jo = nullptr, m_jc = nullptr;
        }
    }
    // Nothing needs carrying out of the frame: global references outlive it.
    env->PopLocalFrame(nullptr);
    if (!m_jo) {
        engine::Log::Error("SDK bridge: there is no activity to call; the JNI channel stays closed");
        return false;
    }
    // Answers find the native entry by name where the JVM loaded our library itself (Android);
    // registering it also covers a JVM that was started from here (the JVM tests).
    RegisterSdkMessageNatives(env);
    // A failed registration does not fail Open(), as calls towards Java work without it.
    return true;
}

std::optional<SdkValue> JniChannel::Call(const JavaMethod& method, std::span<const SdkArg> args) {
    if (!m_jo) return std::nullopt;
    JNIEnv* env = m_host.env ? m_host.env() : nullptr;
    if (!env) {
        ReportOnce(method, "had no JNI environment on this thread");
        return std::nullopt;
    }
    if (env->PushLocalFrame(kLocalFrame) != 0) {
        env->ExceptionClear();
        ReportOnce(method, "found no room for a local frame");
        return std::nullopt;
    }
    // The work sits in its own function so that each early return still reaches PopLocalFrame.
    // startPay needs five strings, and a throw adds the throwable, its class and its text: eight
    // references in a frame of 16.
    std::optional<SdkValue> result = CallInFrame(env, method, args);
    env->PopLocalFrame(nullptr);
    return result;
}

std::optional<SdkValue> JniChannel::CallInFrame(JNIEnv* env, const JavaMethod& method,
                                                std::span<const SdkArg> args) {
    jmethodID id = MethodId(env, method);
    if (!id) return std::nullopt;
    // The values are not checked against method.Parameters(). The caller must pass the count and
    // types the descriptor states, because the JVM reads this array by the descriptor.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            values[i].l = NewJavaString(env, *text);
            if (!values[i].l) {
                // Null has two causes: the JVM failed and left an exception, or the text exceeds
                // jsize and none is pending. TakeException tells them apart.
                if (!TakeException(env, method))
                    ReportOnce(method, "got an argument too long for a Java string");
                return std::nullopt;
            }
        } else if (const auto* flag = std::get_if<bool>(&args[i])) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].i = std::get<int>(args[i]);
        }
    }
    switch (method.Result()) {
    case JavaType::Void:
        env->CallVoidMethodA(m_jo, id, values.data());
        if (TakeException(env, method)) return std::nullopt;
        // An empty SdkValue means the call went through, unlike nullopt, which means it did not.
        return SdkValue{};
    case JavaType::Boolean: {
        const jboolean r = env->CallBooleanMethodA(m_jo, id, values.data());
        if (TakeException(env, method)) return std::nullopt;
        return SdkValue{r == JNI_TRUE};
    }
    case JavaType::Int: {
        const jint r = env->CallIntMethodA(m_jo, id, values.data());
        if (TakeException(env, method)) return std::nullopt;
        return SdkValue{static_cast<int>(r)};
    }
    case JavaType::String: {
        auto r = static_cast<jstring>(env->CallObjectMethodA(m_jo, id, values.data()));
        if (TakeException(env, method)) return std::nullopt;
        if (!r) return std::nullopt; // null counts as no answer: the call's default
        std::optional<std::string> text = ReadJavaString(env, r);
        // Clears what the failed read left pending, so that the next call starts without an
        // exception.
        if (!text) TakeException(env, method);
        if (!text) return std::nullopt;
        return SdkValue{std::move(*text)};
    }
    }
    return std::nullopt;
}

jmethodID JniChannel::MethodId(JNIEnv* env, const JavaMethod& method) {
    MethodSlot& slot = m_methods[method.Index()];
    if (slot.lookedUp) return slot.id;
    // Set before the lookup, so a missing method is searched for once and later calls fail
    // straight away.
    slot.lookedUp = true;
    const std::string name(method.name), descriptor(method.descriptor);
    slot.id = env->GetMethodID(m_jc, name.c_str(), descriptor.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear(); // NoSuchMethodError
        slot.id = nullptr;
    }
    if (!slot.id) ReportOnce(method, "is missing on the activity (" + descriptor + ")");
    return slot.id;
}

bool JniChannel::TakeException(JNIEnv* env, const JavaMethod& method) {
    if (!env->ExceptionCheck()) return false;
    auto error = static_cast<jthrowable>(env->ExceptionOccurred());
    // Must come before Describe, which makes JNI calls itself. The reference in error stays valid
    // after the clear.
    env->ExceptionClear();
    // Checked here as well as in ReportOnce to spare a method that keeps throwing the cost of
    // building the text.
    if (!m_methods[method.Index()].reported)
        ReportOnce(method, "threw " + (error ? Describe(env, error) : "?"));
    return true;
}

void JniChannel::ReportOnce(const JavaMethod& method, const std::string& what) {
    MethodSlot& slot = m_methods[method.Index()];
    // The flag covers every kind of failure: after a missing environment has been logged, a later
    // exception from the same method is not.
    if (slot.reported) return;
    slot.reported = true;
    engine::Log::Error("SDK bridge: the Java method {} {}; it returns its default (logged once)", method.name,
                       what);
}

} // namespace game
