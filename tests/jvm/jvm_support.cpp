/*
 * Starts one JVM inside the test process and lets tests call Java objects in it. Env() creates the
 * JVM at its first call; JavaObject finds methods by name and descriptor and turns Java exceptions
 * into test failures, and StandIn builds on it. What the JVM prints collects in a mutex-guarded
 * buffer, which JvmTest marks in SetUp and searches for warnings in TearDown. The JNI calls must
 * stay on the thread that first called Env(), since a JNIEnv belongs to one thread.
 */
#include "tests/jvm/jvm_support.h"

#include "game/sdk/android_sdk_bridge.h"
#include "game/sdk/jni/jni_channel.h"
#include "game/sdk/jni/jni_strings.h"
#include "game/sdk/sdk_bridge.h"

#include "engine/object/game_object.h"

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

namespace jvmtest {

namespace {

std::mutex g_outputMutex;
std::string g_output;

// The JVM prints through this hook (its warnings too): kept for the tests, shown as well.
jint JNICALL CaptureOutput(FILE* stream, const char* format, va_list args) {
    // vsnprintf uses up its va_list, and args is needed again for the vfprintf below. Text past
    // 4095 characters is cut in g_output, while the stream gets all of it.
    va_list copy;
    va_copy(copy, args);
    char text[4096];
    const int n = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    {
        std::lock_guard lock(g_outputMutex);
        g_output += text;
    }
    return std::vfprintf(stream ? stream : stderr, format, args) < 0 ? -1 : n;
}

JNIEnv* StartJvm() {
    // options holds a pointer into this string, so it must live until JNI_CreateJavaVM has
    // returned.
    std::string classPath = std::string("-Djava.class.path=") + PILLAR_JVM_CLASS_PATH;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {classPath.data(), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureOutput)},
        // A small, quick JVM: no performance files, no signal handlers beyond what it needs.
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(std::size(options));
    init.options = options;
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK)
        throw std::runtime_error("the JVM did not start");
    return env;
}

// With an exception pending most JNI calls are not allowed, so it is printed and cleared first.
// The failure is non-fatal: the caller goes on and must cope with a null result itself.
void FailOnException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << what << " threw in Java";
}

jstring Text(JNIEnv* env, const std::string& text) {
    return game::NewJavaString(env, text);
}

} // namespace

JNIEnv* Env() {
    static JNIEnv* env = StartJvm();
    return env;
}

std::string Output() {
    std::lock_guard lock(g_outputMutex);
    return g_output;
}

// --- Java objects ---

JavaObject::JavaObject(const char* className) {
    JNIEnv* env = Env();
    jclass type = env->FindClass(className);
    FailOnException(env, std::string("FindClass ") + className);
    if (!type) throw std::runtime_error(std::string("no class ") + className + " on the class path");
    jmethodID make = env->GetMethodID(type, "<init>", "()V");
    FailOnException(env, "the constructor");
    jobject object = env->NewObject(type, make);
    FailOnException(env, std::string("new ") + className);
    // Global references stay valid beyond any local frame. The local ones are dropped by hand
    // because this thread does not return to Java, which would free them.
    m_object = env->NewGlobalRef(object);
    m_class = static_cast<jclass>(env->NewGlobalRef(type));
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(type);
}

JavaObject::~JavaObject() {
    Env()->DeleteGlobalRef(m_object);
    Env()->DeleteGlobalRef(m_class);
}

void JavaObject::UseAsActivity() const {
    game::JniHost host;
    host.env = [] { return Env(); };
    // The lambda copies the global reference's handle but does not own it, so this JavaObject must
    // outlive the calls made through the channel. Each call gets a fresh local reference.
    jobject object = m_object;
    host.activity = [object](JNIEnv* env) { return env->NewLocalRef(object); };
    game::AndroidSDKBridge::UseChannel(std::make_unique<game::JniChannel>(std::move(host)));
}

jmethodID JavaObject::Method(const char* name, const std::string& descriptor) const {
    JNIEnv* env = Env();
    jmethodID id = env->GetMethodID(m_class, name, descriptor.c_str());
    FailOnException(env, std::string("GetMethodID ") + name);
    return id;
}

namespace {
std::string TextsDescriptor(size_t count, const char* result) {
    std::string d = "(";
    for (size_t i = 0; i < count; ++i) d += "Ljava/lang/String;";
    return d + ")" + result;
}
} // namespace

void JavaObject::Call(const char* method, const std::vector<std::string>& args) const {
    JNIEnv* env = Env();
    jmethodID id = Method(method, TextsDescriptor(args.size(), "V"));
    if (!id) return;
    // The frame frees the argument strings together at PopLocalFrame; without it they would pile
    // up on this thread. 16 is the local reference capacity asked for.
    env->PushLocalFrame(16);
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) values[i].l = Text(env, args[i]);
    env->CallVoidMethodA(m_object, id, values.data());
    FailOnException(env, method);
    env->PopLocalFrame(nullptr);
}

bool JavaObject::CallBool(const char* method, const std::vector<std::string>& args) const {
    JNIEnv* env = Env();
    jmethodID id = Method(method, TextsDescriptor(args.size(), "Z"));
    if (!id) return false;
    env->PushLocalFrame(16);
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) values[i].l = Text(env, args[i]);
    const bool result = env->CallBooleanMethodA(m_object, id, values.data()) == JNI_TRUE;
    FailOnException(env, method);
    env->PopLocalFrame(nullptr);
    return result;
}

std::string JavaObject::CallText(const char* method) const {
    JNIEnv* env = Env();
    jmethodID id = Method(method, "()Ljava/lang/String;");
    if (!id) return "";
    env->PushLocalFrame(4);
    auto text = static_cast<jstring>(env->CallObjectMethod(m_object, id));
    FailOnException(env, method);
    // Copied into a std::string before the frame is popped, which invalidates text. A missing
    // value becomes "", just like an empty text.
    const std::string result = game::ReadJavaString(env, text).value_or("");
    FailOnException(env, "reading the text of " + std::string(method));
    env->PopLocalFrame(nullptr);
    return result;
}

// --- the stand-in activity ---

void StandIn::AnswerLater(const std::string& method, const std::string& answer, const std::string& arg,
                          long long delayMillis) const {
    JNIEnv* env = Env();
    jclass type = env->GetObjectClass(get());
    jmethodID id =
        env->GetMethodID(type, "answerLater", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V");
    FailOnException(env, "GetMethodID answerLater");
    env->PushLocalFrame(8);
    // The last parameter is a Java long (J), so this cannot go through Call, which passes only
    // strings.
    jvalue values[4];
    values[0].l = Text(env, method);
    values[1].l = Text(env, answer);
    values[2].l = Text(env, arg);
    values[3].j = delayMillis;
    env->CallVoidMethodA(get(), id, values);
    FailOnException(env, "answerLater");
    env->PopLocalFrame(nullptr);
    env->DeleteLocalRef(type);
}

std::vector<std::string> StandIn::Calls() const {
    const std::string all = CallText("calls");
    std::vector<std::string> lines;
    for (size_t from = 0; from < all.size();) {
        // The last line may lack a newline; npos is then clamped to the size. "a\nb\n" gives "a"
        // and "b" and leaves from at 4, the size, so a trailing newline adds no empty entry.
        const size_t end = std::min(all.find('\n', from), all.size());
        lines.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

void StandIn::AwaitAllAnswers() {
    JNIEnv* env = Env();
    jclass type = env->FindClass("com/pillarclimb/game/StandInActivity");
    FailOnException(env, "FindClass StandInActivity");
    jmethodID id = env->GetStaticMethodID(type, "awaitAllAnswers", "()V");
    FailOnException(env, "GetStaticMethodID awaitAllAnswers");
    env->CallStaticVoidMethod(type, id);
    FailOnException(env, "awaitAllAnswers");
    env->DeleteLocalRef(type);
}

// --- the fixture ---

void JvmTest::SetUp() {
    env = Env();
    // Taken after Env(), so what the JVM prints while starting is not counted against the first
    // test.
    m_outputAt = Output().size();
    game = std::make_unique<gametest::GameApp>();
    engine::GameObject::Create("SDKBridge")->AddComponent<game::SDKBridge>();
    (*game)->Step(); // the bridge takes its name "sdkBridge"
}

void JvmTest::TearDown() {
    // Answer threads must finish while the game still exists, and what they make the JVM print
    // still falls into the text checked below.
    StandIn::AwaitAllAnswers();
    game.reset();
    std::string printed = Output().substr(m_outputAt);
    std::string lower = printed;
    // Lower-cased so that "WARNING" matches too. The cast matters because tolower is undefined for
    // negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("warning"), std::string::npos) << "the JVM warned:\n" << printed;
}

bool JvmTest::StepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the deadline, so one that the last step fulfilled still
    // counts, and one that holds at the start costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        (*game)->Step();
    }
    return true;
}

} // namespace jvmtest
