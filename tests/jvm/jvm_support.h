#pragma once
// The JVM of the JNI tests: one a test process, started at the first use with -Xcheck:jni and the
// jars built from android/, its output captured so that a test fails when the JVM printed a JNI
// warning while it ran. Tests drive the real bridge over a JniChannel to a Java test activity.
//
//     TEST_F(JvmBridge, …) {
//         StandIn java;                      // a new com.pillarclimb.game.StandInActivity
//         java.UseAsActivity();              // the bridge's channel goes to it
//         game::SDKBridge::ShowToast("hi");
//         EXPECT_EQ(java.Calls(), std::vector<std::string>{R"(showToast("hi"))"});
//     }

#include "tests/game/support/game_app.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jvmtest {

/// The JNI environment of the main thread; starts the JVM at the first call.
JNIEnv* Env();
/// Everything the JVM has printed so far.
std::string Output();

/// An instance of a Java class of the test jar, made with its no-argument constructor.
class JavaObject {
public:
    explicit JavaObject(const char* className);
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    jobject get() const { return m_object; }
    /// Puts a JNI channel to this object under the SDK bridge (closed until InitBridge).
    void UseAsActivity() const;

    /// Calls a method of texts that returns nothing.
    void Call(const char* method, const std::vector<std::string>& args) const;
    bool CallBool(const char* method, const std::vector<std::string>& args) const;
    std::string CallText(const char* method) const;

private:
    jmethodID Method(const char* name, const std::string& descriptor) const;

    jobject m_object = nullptr;
    jclass m_class = nullptr;
};

/// com.pillarclimb.game.StandInActivity: records calls, answers as told.
class StandIn : public JavaObject {
public:
    StandIn() : JavaObject("com/pillarclimb/game/StandInActivity") {}

    void AnswerInside(const std::string& method, const std::string& answer, const std::string& arg) const {
        Call("answerInside", {method, answer, arg});
    }
    void AnswerLater(const std::string& method, const std::string& answer, const std::string& arg,
                     long long delayMillis) const;
    void Returns(const std::string& method, const std::string& value) const {
        Call("returns", {method, value});
    }
    void ReturnsSample(const std::string& method) const { Call("returnsSample", {method}); }
    void ReturnsLoneSurrogate(const std::string& method) const { Call("returnsLoneSurrogate", {method}); }
    void ReturnsNull(const std::string& method) const { Call("returnsNull", {method}); }
    void Throws(const std::string& method) const { Call("throwsIn", {method}); }

    /// The calls so far, one an entry: showToast("hi").
    std::vector<std::string> Calls() const;
    void ClearCalls() const { Call("clearCalls", {}); }
    bool SameAsSample(const std::string& method) const { return CallBool("sameAsSample", {method}); }
    /// Waits for the answer threads of every stand-in to finish.
    static void AwaitAllAnswers();
};

/// Fresh game state with the bridge object in its scene; fails the test when the JVM printed a
/// warning during it.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps frames until `done` holds, giving Java's threads real time (at most five seconds).
    bool StepUntil(const std::function<bool()>& done);

    JNIEnv* env = nullptr;
    std::unique_ptr<gametest::GameApp> game;

private:
    size_t m_outputAt = 0;
};

} // namespace jvmtest
